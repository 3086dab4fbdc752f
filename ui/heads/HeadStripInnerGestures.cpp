// Head strip: what one gesture on a head's control does to the other heads
// (Shift-drag keeping distances, Shift + right click exact value, R + click
// random values, Shift with a choice or a switch), the EQ curves, the L/R
// offset link, FINE DEPTH and the transpose spinners' hooks. Message thread
// only; values in the parameters' own units unless said otherwise.
#include "ui/heads/HeadStripInner.h"

#include "processor/PluginProcessor.h"
#include "processor/RandomSeeds.h"

#include <cmath>

namespace
{
constexpr juce::uint32 kBlack = 0xff000000u;
constexpr juce::uint32 kLinkOffColour = 0xff202020u;

juce::String id (const juce::String& prefix, int head) { return prefix + juce::String (head); }

bool shiftHeld() { return juce::ModifierKeys::currentModifiers.isShiftDown(); }

void light (juce::Button& b, juce::Colour c, bool on)
{
    b.setColour (juce::TextButton::buttonColourId, on ? c : juce::Colour (kBlack));
}
} // namespace

void HeadStripInner::writeParam (const juce::String& prefix, int head, float value)
{
    // Nothing that is not a number reaches a parameter.
    if (! std::isfinite (value))
        return;

    if (auto* p = processor.apvts.getParameter (id (prefix, head)))
        p->setValueNotifyingHost (p->convertTo0to1 (value));
}

//==============================================================================
void HeadStripInner::snapshotOffsets (const juce::String& prefix, int head, Snapshot& snapshot) const
{
    const float own = rawValue (prefix.toRawUTF8(), head);

    for (int j = 0; j < kNumHeads; ++j)
    {
        const float distance = own - rawValue (prefix.toRawUTF8(), j);
        // A head whose value is not a number takes the dragged value itself.
        snapshot[(size_t) j] = std::isfinite (distance) ? distance : 0.0f;
    }
}

void HeadStripInner::broadcastKeepOffsets (double value, const juce::String& prefix, int head, const Snapshot& snapshot,
                                           const std::function<LabelledKnob* (int)>& getter)
{
    if (broadcasting || ! std::isfinite (value))
        return;

    const juce::ScopedValueSetter<bool> guard (broadcasting, true);
    const float x = (float) value;

    for (int j = 0; j < kNumHeads; ++j)
    {
        if (j == head || processor.apvts.getParameter (id (prefix, j)) == nullptr)
            continue;

        const auto range = processor.apvts.getParameterRange (id (prefix, j));
        writeParam (prefix, j, juce::jlimit (range.start, range.end, x - snapshot[(size_t) j]));

        if (getter != nullptr)
            if (auto* knob = getter (j); knob != nullptr && knob->isVisible())
                knob->triggerOverlay();
    }
}

void HeadStripInner::broadcastEqKeepOffsets (double value, bool lowCut, int head, const Snapshot& snapshot)
{
    if (broadcasting || ! std::isfinite (value))
        return;

    auto& knobs = lowCut ? eqLowCutKnobs : eqHighCutKnobs;
    broadcastKeepOffsets (value, lowCut ? "eqLowCut_" : "eqHighCut_", head, snapshot,
                          [&knobs] (int j) { return &knobs[(size_t) j]; });
    refreshEqCurves (head, lowCut, (float) value);
}

void HeadStripInner::refreshEqCurves (int head, bool lowCut, float value)
{
    // The dragged head's own parameter may not have been read back yet.
    for (int l = 0; l < kNumHeads; ++l)
    {
        auto& d = eqDisplays[(size_t) l];
        d.lowCut = lowCut && l == head ? value : rawValue ("eqLowCut_", l);
        d.highCut = ! lowCut && l == head ? value : rawValue ("eqHighCut_", l);
        d.enabled = isOn ("eqEnable_", l);
        d.repaint();
    }
}

void HeadStripInner::broadcastExactValue (double value, const juce::String& prefix, int head)
{
    if (! std::isfinite (value))
        return;

    for (int j = 0; j < kNumHeads; ++j)
    {
        if (j == head || processor.apvts.getParameter (id (prefix, j)) == nullptr)
            continue;

        const auto range = processor.apvts.getParameterRange (id (prefix, j));
        writeParam (prefix, j, juce::jlimit (range.start, range.end, (float) value));
    }
}

void HeadStripInner::broadcastEqExactValue (double value, bool lowCut, int head)
{
    broadcastExactValue (value, lowCut ? "eqLowCut_" : "eqHighCut_", head);

    if (std::isfinite (value))
        refreshEqCurves (head, lowCut, (float) value);
}

void HeadStripInner::randomiseOtherHeads (const juce::String& prefix, int head)
{
    auto random = random_seeds::make();

    // Uniform over each knob's travel, not over its values.
    for (int j = 0; j < kNumHeads; ++j)
        if (j != head)
            if (auto* p = processor.apvts.getParameter (id (prefix, j)))
                p->setValueNotifyingHost (random.nextFloat());
}

//==============================================================================
void HeadStripInner::broadcastChoice (juce::ComboBox& box, const juce::String& prefix, int head)
{
    // The box's own head follows through its attachment. Only the user's own
    // choice goes to the other heads: a host or preset change of one head's
    // box must stay with that head, Shift or not.
    if (! userEdits.takeUserEdit (box) || ! shiftHeld())
        return;

    const int selected = box.getSelectedId();

    if (selected < 1)
        return;

    for (int j = 0; j < kNumHeads; ++j)
        if (j != head)
            writeParam (prefix, j, (float) (selected - 1));
}

void HeadStripInner::broadcastToggle (juce::TextButton& button, const juce::String& prefix, int head)
{
    const bool userClick = userEdits.takeUserEdit (button);
    const bool on = button.getToggleState();
    light (button, kTabDefs[phaseTab].colour, on);

    if (! userClick || ! shiftHeld())
        return;

    for (int j = 0; j < kNumHeads; ++j)
        if (j != head)
            writeParam (prefix, j, on ? 1.0f : 0.0f);
}

void HeadStripInner::eqOnClicked (int head)
{
    const bool userClick = userEdits.takeUserEdit (eqOnButtons[(size_t) head]);
    syncEqDisplay (head);

    const bool on = eqOnButtons[(size_t) head].getToggleState();
    const auto c = kTabDefs[eqTab].colour;
    light (eqOnButtons[(size_t) head], c, on);

    if (! userClick || ! shiftHeld())
        return;

    for (int j = 0; j < kNumHeads; ++j)
    {
        if (j == head || processor.apvts.getParameter (id ("eqEnable_", j)) == nullptr)
            continue;

        writeParam ("eqEnable_", j, on ? 1.0f : 0.0f);
        light (eqOnButtons[(size_t) j], c, on);
        auto& d = eqDisplays[(size_t) j];
        d.enabled = on;
        d.lowCut = rawValue ("eqLowCut_", j);
        d.highCut = rawValue ("eqHighCut_", j);
        d.repaint();
    }
}

void HeadStripInner::fineDepthClicked (int head)
{
    // No attachment: only the user's click (or the editor's resync, which
    // sends none) changes this switch.
    const bool on = fineDepthButtons[(size_t) head].getToggleState();
    const auto c = kTabDefs[modTab].colour;
    light (fineDepthButtons[(size_t) head], c, on);
    processor.modFineHead[head].store (on, std::memory_order_relaxed);

    if (! shiftHeld())
        return;

    for (int j = 0; j < kNumHeads; ++j)
    {
        auto& other = fineDepthButtons[(size_t) j];

        // Disabled while modulation is global: those heads keep their state.
        if (j == head || ! other.isEnabled())
            continue;

        other.setToggleState (on, juce::dontSendNotification);
        light (other, c, on);
        processor.modFineHead[j].store (on, std::memory_order_relaxed);
    }
}

void HeadStripInner::syncClicked (int head, bool lfo)
{
    auto& buttons = lfo ? lfoSyncButtons : modSyncButtons;
    const juce::String prefix (lfo ? "lfoRateSync_" : "headModRateSync_");
    const auto c = kTabDefs[lfo ? filterTab : modTab].colour;

    const bool userClick = userEdits.takeUserEdit (buttons[(size_t) head]);
    const bool on = buttons[(size_t) head].getToggleState();

    // The attachment has written a user click already; a push came from the parameter.
    if (isOn (prefix.toRawUTF8(), head) != on)
        writeParam (prefix, head, on ? 1.0f : 0.0f);

    light (buttons[(size_t) head], c, on);

    if (userClick && shiftHeld())
    {
        for (int j = 0; j < kNumHeads; ++j)
        {
            if (j == head)
                continue;

            writeParam (prefix, j, on ? 1.0f : 0.0f);
            light (buttons[(size_t) j], c, on);
            updateTabVisibility (j);
        }
    }

    // Through the column's visibility, so a column on another tab never shows
    // the rate controls of the one that changed.
    updateTabVisibility (head);
    resized();
    repaint();
}

//==============================================================================
void HeadStripInner::linkClicked (int head)
{
    const auto k = (size_t) head;
    const bool on = offsetLinkButtons[k].getToggleState();
    offsetLinked[head] = on;

    if (on)
    {
        offsetLinkButtons[k].setColour (juce::TextButton::buttonColourId, kTabDefs[phaseTab].colour);
        const double delta = offsetRKnobs[k].slider.getValue() - offsetLKnobs[k].slider.getValue();
        offsetLinkDelta[head] = std::isfinite (delta) ? (float) delta : 0.0f;
    }
    else
    {
        offsetLinkButtons[k].setColour (juce::TextButton::buttonColourId, juce::Colour (kLinkOffColour));
    }
}

void HeadStripInner::followOffsetLink (int head, bool fromLeft)
{
    const auto k = (size_t) head;
    auto& moved = fromLeft ? offsetLKnobs[k].slider : offsetRKnobs[k].slider;

    // Only the user's own edits carry the partner along: a restored or
    // automated offset keeps its value.
    if (! userEdits.takeUserEdit (moved) || ! offsetLinked[head] || offsetSyncing[head] || broadcasting)
        return;

    const juce::ScopedValueSetter<bool> guard (offsetSyncing[head], true);
    const float delta = fromLeft ? offsetLinkDelta[head] : -offsetLinkDelta[head];
    writeParam (fromLeft ? "headOffsetR_" : "headOffsetL_", head,
                juce::jlimit (-1.0f, 1.0f, (float) moved.getValue() + delta));
}

//==============================================================================
void HeadStripInner::showOnSpinner (TransposeSpinner& spinner, int value)
{
    const int v = juce::jlimit (TransposeSpinner::kMinValue, TransposeSpinner::kMaxValue, value);

    if (v != spinner.value)
    {
        spinner.value = v;
        spinner.repaint();
    }
}

void HeadStripInner::wireSpinner (SpinnerColumn& family, const juce::String& prefix, int head)
{
    auto& spinner = family[(size_t) head];
    const auto limit = [] (int v) { return juce::jlimit (TransposeSpinner::kMinValue, TransposeSpinner::kMaxValue, v); };

    spinner.onValueChange = [this, prefix, head, limit] (int n) { writeParam (prefix, head, (float) limit (n)); };

    spinner.onShiftRightClick = [this, &family, prefix, head, limit] (int n)
    {
        for (int j = 0; j < kNumHeads; ++j)
        {
            if (j == head)
                continue;

            writeParam (prefix, j, (float) limit (n));
            showOnSpinner (family[(size_t) j], n);
        }
    };

    spinner.snapshotAllHeads = [&family]
    {
        std::array<int, 8> values {};
        for (int j = 0; j < kNumHeads; ++j)
            values[(size_t) j] = family[(size_t) j].value;
        return values;
    };

    spinner.onShiftDrag = [this, &family, prefix, head, limit] (int delta, const std::array<int, 8>& snapshot)
    {
        for (int j = 0; j < kNumHeads; ++j)
        {
            if (j == head)
                continue;

            const int a = limit (juce::jlimit (-1000, 1000, delta) + snapshot[(size_t) j]);
            writeParam (prefix, j, (float) a);
            showOnSpinner (family[(size_t) j], a);
        }
    };

    spinner.onRandomise = [this, &family, prefix, head]
    {
        auto random = random_seeds::make();

        for (int j = 0; j < kNumHeads; ++j)
        {
            if (j == head)
                continue;

            const int r = random.nextInt (193) - 96;
            writeParam (prefix, j, (float) r);
            showOnSpinner (family[(size_t) j], r);
        }
    };
}
