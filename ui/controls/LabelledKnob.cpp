/*
 * Joins a caption and a rotary slider and turns mouse gestures on the slider into callbacks and
 * clipboard actions. The slider handles its own left-button drag; the knob also listens to the
 * slider's mouse events and there handles randomise, Shift copy and the menu. Value changes come
 * back through the slider listener, which decides whether to show a bubble or call onShiftDrag.
 * The owner sets the callbacks, and for pasting also apvts, paramPrefix and headIndex.
 */
#include "ui/controls/LabelledKnob.h"

#include "processor/ParameterIDs.h"
#include "ui/controls/ComponentColours.h"
#include "ui/heads/PluginClipboard.h"

#include <cmath>

namespace
{
juce::String fmt3 (double v)
{
    // The zeros go first and the point second, so 0.500 gives 0.5 and 10.000 gives 10; the point
    // stops the trim before it reaches the whole part.
    return juce::String (v, 3).trimCharactersAtEnd ("0").trimCharactersAtEnd (".");
}

juce::ModifierKeys modifiersNow() { return juce::ModifierKeys::currentModifiers; }
} // namespace

void LabelledKnob::KnobSlider::mouseDown (const juce::MouseEvent& e)
{
    pressed = true;

    // The base class doesn't see a right press, so it can't start a value drag. The drag and
    // release handlers filter the same way, which keeps the base class's press and release paired.
    if (! e.mods.isRightButtonDown())
        Slider::mouseDown (e);
}

void LabelledKnob::KnobSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown())
        Slider::mouseDrag (e);
}

void LabelledKnob::KnobSlider::mouseUp (const juce::MouseEvent& e)
{
    pressed = false;

    // On release the framework still reports the button that was held, so this test works here as
    // well.
    if (! e.mods.isRightButtonDown())
        Slider::mouseUp (e);
}

LabelledKnob::Caption::Caption()
{
    // The text may use the whole box; a pixel stays free at every edge.
    setBorderSize ({ 1, 1, 1, 1 });
    setFont (juce::Font (kFontHeight, juce::Font::bold));
}

juce::Font LabelledKnob::Caption::fittedFont (const juce::String& text, float width)
{
    const juce::Font font (kFontHeight, juce::Font::bold);
    const float natural = font.getStringWidthFloat (text);

    // Half a pixel to spare, so the framework's own fitting never steps in.
    const float room = width - 0.5f;
    // With no room the plain font is returned, as a zero or negative scale would make no usable
    // font.
    if (natural <= room || room <= 0.0f)
        return font;

    // For a width of 40, room is 39.5. A text 50 wide gets scale 0.79 at full height. One 80 wide
    // would need 0.494, so it gets scale 0.7 and height 10 * 0.494 / 0.7, about 7.1, which again
    // fills 39.5.
    const float squeeze = room / natural;
    if (squeeze >= kNarrowest)
        return font.withHorizontalScale (squeeze);

    return font.withHeight (kFontHeight * squeeze / kNarrowest).withHorizontalScale (kNarrowest);
}

void LabelledKnob::Caption::resized()
{
    juce::Label::resized();
    fit();
}

void LabelledKnob::Caption::textWasChanged()
{
    fit();
}

void LabelledKnob::Caption::fit()
{
    const auto width = getBorderSize().subtractedFrom (getLocalBounds()).getWidth();
    // The constructor sets the text before there are any bounds; the fit is then left to the first
    // resized().
    if (width > 0)
        setFont (fittedFont (getText(), (float) width));
}

void LabelledKnob::KnobSlider::valueChanged()
{
    if (std::isfinite (getValue()))
        lastFiniteValue = getValue();
    else
        setValue (lastFiniteValue, juce::dontSendNotification);
}

LabelledKnob::LabelledKnob (const juce::String& caption)
{
    slider.setLookAndFeel (&style.get());
    // Ctrl only refines the bubble's text; it must not switch the drag to velocity mode.
    slider.setVelocityModeParameters (1.0, 1, 0.0, false);

    label.setText (caption, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centred);
    ComponentColours::set (label, juce::Label::textColourId, labelColour);

    addAndMakeVisible (slider);
    addAndMakeVisible (label);

    slider.addListener (this);
    // Presses land on the slider child, so the knob listens there to have its own mouse handlers
    // called; false leaves out the slider's children.
    slider.addMouseListener (this, false);
}

LabelledKnob::~LabelledKnob()
{
    // Undoes the constructor's links while the slider, the style and this listener all still
    // exist.
    slider.removeMouseListener (this);
    slider.removeListener (this);
    slider.setLookAndFeel (nullptr);
}

void LabelledKnob::setAccent (juce::Colour c)
{
    labelColour = c;
    ComponentColours::set (label, juce::Label::textColourId, c);
    slider.accent = c;
    slider.repaint();
}

juce::String LabelledKnob::valueText (const juce::String& sliderText, double value, int decimals)
{
    // An empty slider text passes this test too and is replaced by the number.
    if (! sliderText.containsOnly ("0123456789 +-."))
        return sliderText;

    return juce::String (value, decimals).trimCharactersAtEnd ("0").trimCharactersAtEnd (".");
}

void LabelledKnob::triggerOverlay()
{
    if (onValueBubble == nullptr)
        return;

    // Unlike sliderValueChanged this needs no press, so a caller can show the bubble when the
    // value hasn't changed.
    const double v = slider.getValue();
    onValueBubble (this, valueText (slider.getTextFromValue (v), v, 2), slider.accent);
}

void LabelledKnob::sliderValueChanged (juce::Slider*)
{
    const double v = slider.getValue();
    const auto mods = modifiersNow();

    // Changes that arrive while no button is held, such as host automation, show no bubble. With
    // Ctrl down 0.12344 reads 0.1234 instead of 0.12.
    if (onValueBubble != nullptr && slider.isPressed())
        onValueBubble (this, valueText (slider.getTextFromValue (v), v, mods.isCtrlDown() ? 4 : 2), slider.accent);

    // Shift alone isn't enough: the change must fall between the slider's drag start and drag end.
    if (onShiftDrag != nullptr && dragging && mods.isShiftDown())
        onShiftDrag (v);
}

void LabelledKnob::sliderDragStarted (juce::Slider*) { dragging = true; }
void LabelledKnob::sliderDragEnded (juce::Slider*) { dragging = false; }

void LabelledKnob::resized()
{
    // In a box 8 pixels high the caption takes all 8 and the slider gets height 0, not a negative
    // one.
    const int c = juce::jmin (11, getHeight());
    label.setBounds (0, 0, getWidth(), c);
    slider.setBounds (0, c, getWidth(), getHeight() - c);
}

void LabelledKnob::enablementChanged()
{
    // The alpha is applied to the stored labelColour, not to the label's current colour, so
    // enabling again brings back the full caption.
    ComponentColours::set (label, juce::Label::textColourId, labelColour.withAlpha (isEnabled() ? 1.0f : 0.25f));
    slider.setEnabled (isEnabled());
    repaint();
}

bool LabelledKnob::isRandomiseKeyDown() const
{
    return juce::KeyPress::isKeyCurrentlyDown ('r') || juce::KeyPress::isKeyCurrentlyDown ('R');
}

void LabelledKnob::copyToOtherHeads()
{
    // Both callers check that onShiftRightClick is set; calling an empty function would throw. The
    // right button leaves the slider's value alone, so the bubble is asked for explicitly.
    onShiftRightClick (slider.getValue());
    triggerOverlay();
}

void LabelledKnob::mouseDown (const juce::MouseEvent& e)
{
    const bool shiftCopy = e.mods.isShiftDown() && onShiftRightClick != nullptr;
    // Cleared on each press, so that mouseUp judges only the press it ends.
    randomisedOnPress = false;

    if (e.mods.isRightButtonDown())
    {
        // Shift copy wins over R when both are held.
        if (shiftCopy)
            copyToOtherHeads();
        else if (isRandomiseKeyDown() && onRandomise != nullptr)
        {
            onRandomise();
            randomisedOnPress = true;
        }
    }
    else if (isRandomiseKeyDown() && onRandomise != nullptr)
    {
        // No flag is needed here, because mouseUp ignores presses other than the right button's.
        onRandomise();
    }
}

void LabelledKnob::mouseDrag (const juce::MouseEvent& e)
{
    // Runs for each drag event, so the copy callback has to bear being called repeatedly with the
    // same value.
    if (e.mods.isRightButtonDown() && e.mods.isShiftDown() && onShiftRightClick != nullptr)
        copyToOtherHeads();
}

bool LabelledKnob::canPaste() const
{
    return apvts != nullptr && PluginClipboard::canPasteParam (paramPrefix);
}

juce::PopupMenu LabelledKnob::buildMenu() const
{
    return PluginClipboard::buildParamMenu (label.getText(), slider.getValue(), canPaste(), fmt3);
}

void LabelledKnob::mouseUp (const juce::MouseEvent& e)
{
    // The menu belongs to a plain right click; Shift, a drag or an R press has already used the
    // gesture for something else.
    if (! e.mods.isRightButtonDown() || e.mods.isShiftDown() || e.mouseWasDraggedSinceMouseDown() || randomisedOnPress)
        return;

    juce::Component::SafePointer<LabelledKnob> safeThis (this);

    // Caption and paste state are taken when the menu opens, so the result is handled by what the
    // menu offered.
    showMenu (buildMenu(), [safeThis, caption = label.getText(), paste = canPaste()] (int result)
    {
        // The editor may have closed while the menu was open.
        if (auto* self = safeThis.getComponent())
            self->handleMenuResult (result, caption, paste);
    });
}

void LabelledKnob::handleMenuResult (int result, const juce::String& caption, bool paste)
{
    if (result == PluginClipboard::copyItem)
    {
        PluginClipboard::copyParam (slider.getValue(), caption, paramPrefix, headIndex);
        return;
    }

    if (! paste || apvts == nullptr)
        return;

    // The target ID is prefix plus head number, for example "gain" and 2 give "gain2". headIndex
    // starts at -1 and must be set before a single paste.
    if (result == PluginClipboard::pasteItem)
        PluginClipboard::writeParam (*apvts, paramPrefix + juce::String (headIndex), PluginClipboard::sParamValue);
    else if (result == PluginClipboard::pasteAllItem)
        for (int head = 0; head < kNumHeads; ++head)
            PluginClipboard::writeParam (*apvts, paramPrefix + juce::String (head), PluginClipboard::sParamValue);
}

void LabelledKnob::showMenu (juce::PopupMenu menu, std::function<void (int)> onResult)
{
    PluginClipboard::showMenu (std::move (menu), std::move (onResult));
}
