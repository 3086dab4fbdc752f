/*
 * Turns mouse gestures into a clamped integer value and calls to the owner's hooks. A press
 * records the base of the gesture, a drag works out the value from that base, and a release either
 * ends the gesture or opens the copy/paste menu, whose result comes back later through
 * handleMenuResult. Drags and double clicks report through onValueChange, while pastes are written
 * straight to apvts and do not call it. Each hook may be left empty.
 */
#include "ui/controls/TransposeSpinner.h"

#include "processor/ParameterIDs.h"
#include "ui/heads/PluginClipboard.h"

#include <cmath>

namespace
{
// The integer part, as the menu shows it; a value no int can hold is printed as it is.
juce::String integerText (double v)
{
    // NaN fails this comparison as well, so it never reaches the cast.
    return std::abs (v) < 1.0e9 ? juce::String ((int) std::trunc (v)) : juce::String (v);
}
} // namespace

TransposeSpinner::TransposeSpinner (const juce::String& captionText)
    : caption (captionText)
{
    setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
}

int TransposeSpinner::pasteValueFrom (double clipboardValue)
{
    // Clamped while still a double, so the cast always gets a value an int can hold: -3.7 becomes
    // -3 and 120.9 becomes 96.
    return (int) juce::jlimit ((double) kMinValue, (double) kMaxValue, std::trunc (clipboardValue));
}

bool TransposeSpinner::isRandomiseKeyDown() const
{
    return juce::KeyPress::isKeyCurrentlyDown ('r') || juce::KeyPress::isKeyCurrentlyDown ('R');
}

void TransposeSpinner::mouseDown (const juce::MouseEvent& e)
{
    // Every press sets the base of its gesture, the randomising one too: a drag
    // that follows it must not be measured from an older press.
    dragStartY = e.getScreenY();
    dragStartValue = value;
    shiftDragActive = false;

    if (e.mods.isLeftButtonDown() && onRandomise != nullptr && isRandomiseKeyDown())
    {
        onRandomise();
        return;
    }

    if (e.mods.isLeftButtonDown() && e.mods.isShiftDown() && snapshotAllHeads != nullptr)
    {
        // Taken once per press, so that onShiftDrag gets the whole delta together with the values
        // the drag began from, and the owner need not add up small steps.
        snapshot = snapshotAllHeads();
        shiftDragActive = true;
    }

    if (e.mods.isRightButtonDown() && e.mods.isShiftDown() && onShiftRightClick != nullptr)
        onShiftRightClick (value);
}

void TransposeSpinner::mouseDrag (const juce::MouseEvent& e)
{
    // Screen y grows downwards, so an upward drag counts as positive: 10 px up is 3.33, rounded to
    // 3 steps.
    const int delta = juce::roundToInt ((double) (dragStartY - e.getScreenY()) / kPixelsPerStep);

    if (e.mods.isLeftButtonDown())
    {
        // Measured from the value at the press, not the current one. From 90, a delta of 20 stops
        // at 96, and coming back to a delta of 2 gives 92.
        const int v = juce::jlimit (kMinValue, kMaxValue, dragStartValue + delta);

        if (v != value)
        {
            value = v;
            repaint();

            if (onValueChange != nullptr)
                onValueChange (value);
        }

        // The delta goes out unclamped, even when this spinner stands at its limit. Shift must
        // have been down at the press, because only then was a snapshot taken.
        if (e.mods.isShiftDown() && onShiftDrag != nullptr && shiftDragActive)
            onShiftDrag (delta, snapshot);
    }
    else if (e.mods.isRightButtonDown() && e.mods.isShiftDown() && onShiftRightClick != nullptr)
    {
        onShiftRightClick (value);
    }
}

void TransposeSpinner::mouseDoubleClick (const juce::MouseEvent&)
{
    if (value != 0)
    {
        value = 0;
        repaint();

        if (onValueChange != nullptr)
            onValueChange (0);
    }

    dragStartValue = 0;
}

void TransposeSpinner::mouseUp (const juce::MouseEvent& e)
{
    shiftDragActive = false;
    dragStartValue = value;

    // In a mouseUp the modifiers still include the button being released. Only a plain right click
    // without a drag goes on to the menu; shift with the right button belongs to
    // onShiftRightClick.
    if (! e.mods.isRightButtonDown() || e.mods.isShiftDown() || e.mouseWasDraggedSinceMouseDown() || apvts == nullptr)
        return;

    // Read as the menu opens and handed on with the result, so the choice is judged by what was on
    // offer then.
    const bool canPaste = PluginClipboard::canPasteParam (paramPrefix);
    juce::Component::SafePointer<TransposeSpinner> safeThis (this);

    showMenu (buildMenu(), [safeThis, canPaste] (int result)
    {
        // The editor may have closed while the menu was open.
        if (auto* self = safeThis.getComponent())
            self->handleMenuResult (result, canPaste);
    });
}

juce::PopupMenu TransposeSpinner::buildMenu() const
{
    return PluginClipboard::buildParamMenu (caption, value, PluginClipboard::canPasteParam (paramPrefix), integerText);
}

void TransposeSpinner::handleMenuResult (int result, bool canPaste)
{
    // Copying comes before the paste checks, as it needs neither a parameter tree nor a usable
    // clipboard value.
    if (result == PluginClipboard::copyItem)
    {
        PluginClipboard::copyParam (value, caption, paramPrefix, headIndex);
        return;
    }

    // A clipboard value that is not finite has no integer part to paste.
    if (! canPaste || apvts == nullptr || ! std::isfinite (PluginClipboard::sParamValue))
        return;

    const int v = pasteValueFrom (PluginClipboard::sParamValue);

    if (result == PluginClipboard::pasteItem)
    {
        // The shown value follows only when writeParam reports success, so a refused write leaves
        // the spinner as it was.
        if (PluginClipboard::writeParam (*apvts, paramPrefix + juce::String (headIndex), v) && v != value)
        {
            value = v;
            repaint();
        }
    }
    else if (result == PluginClipboard::pasteAllItem)
    {
        // Writes the parameter of every head, this one included, but leaves this spinner's own
        // value for the owner to bring up to date.
        for (int head = 0; head < kNumHeads; ++head)
            PluginClipboard::writeParam (*apvts, paramPrefix + juce::String (head), v);
    }
}

void TransposeSpinner::showMenu (juce::PopupMenu menu, std::function<void (int)> onResult)
{
    PluginClipboard::showMenu (std::move (menu), std::move (onResult));
}

void TransposeSpinner::paint (juce::Graphics& g)
{
    const bool active = value != 0;
    const float w = (float) getWidth();
    const float h = (float) getHeight();

    g.setColour (accent.withAlpha (active ? 0.14f : 0.06f));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 3.0f);

    g.setColour (accent.withAlpha (active ? 0.8f : 0.4f));
    g.drawRoundedRectangle (0.5f, 0.5f, w - 1.0f, h - 1.0f, 3.0f, 1.0f);

    g.setFont (juce::Font (0.44f * h, juce::Font::bold));
    g.setColour (active ? accent.brighter (0.25f) : accent.withAlpha (0.75f));
    g.drawText (value > 0 ? "+" + juce::String (value) : juce::String (value),
                juce::Rectangle<float> (2.0f, 1.0f, w - 4.0f, 0.62f * h), juce::Justification::centred);

    g.setFont (juce::Font (7.5f));
    g.setColour (accent.withAlpha (active ? 0.55f : 0.35f));
    g.drawText (caption, juce::Rectangle<float> (1.0f, 0.64f * h, w - 2.0f, 0.36f * h), juce::Justification::centred);
}
