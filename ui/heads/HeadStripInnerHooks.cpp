// Head strip: which handler each control's hooks get (the handlers themselves
// are in HeadStripInnerGestures.cpp), installed after the attachments, and the
// EQ curve of a head brought in line with its parameters. Message thread only.
#include "ui/heads/HeadStripInner.h"

#include "processor/PluginProcessor.h"

void HeadStripInner::wireHeadKnob (LabelledKnob& knob, const juce::String& prefix, int head)
{
    knob.apvts = &processor.apvts;
    knob.paramPrefix = prefix;
    knob.headIndex = head;
    knob.onShiftRightClick = [this, prefix, head] (double v) { broadcastExactValue (v, prefix, head); };
    knob.onRandomise = [this, prefix, head] { randomiseOtherHeads (prefix, head); };
}

void HeadStripInner::wireBroadcastDrag (LabelledKnob& knob, const juce::String& prefix, int head,
                                        std::function<LabelledKnob* (int)> getter)
{
    // Taken at every drag start, read by the Shift-drag of the same knob.
    auto snapshot = std::make_shared<Snapshot>();
    knob.slider.onDragStart = [this, prefix, head, snapshot] { snapshotOffsets (prefix, head, *snapshot); };
    knob.onShiftDrag = [this, prefix, head, snapshot, getter] (double v)
    {
        broadcastKeepOffsets (v, prefix, head, *snapshot, getter);
    };
}

void HeadStripInner::installHandlers (int i)
{
    const auto k = (size_t) i;

    // Made after the attachments, so it hears of each change before them.
    for (const auto& row : kAttachmentRows)
    {
        if (row.buttons != nullptr)
            userEdits.watch ((this->*row.buttons)[k], juce::String (row.prefix) + juce::String (i));
        else if (row.combos != nullptr)
            userEdits.watch ((this->*row.combos)[k], juce::String (row.prefix) + juce::String (i));
    }

    userEdits.watch (offsetLKnobs[k].slider, "headOffsetL_" + juce::String (i));
    userEdits.watch (offsetRKnobs[k].slider, "headOffsetR_" + juce::String (i));

    for (const auto& family : kKnobFamilies)
    {
        auto& knob = (this->*family.knobs)[k];
        wireHeadKnob (knob, family.prefix, i);

        if (family.keepOffsetsDrag)
        {
            const auto knobs = family.knobs;
            wireBroadcastDrag (knob, family.prefix, i, [this, knobs] (int j) { return &(this->*knobs)[(size_t) j]; });
        }
    }

    // The EQ knobs move the curves with their values, whoever moves them.
    for (const bool lowCut : { true, false })
    {
        auto& knob = lowCut ? eqLowCutKnobs[k] : eqHighCutKnobs[k];
        const juce::String prefix (lowCut ? "eqLowCut_" : "eqHighCut_");
        auto snapshot = std::make_shared<Snapshot>();

        knob.slider.onDragStart = [this, prefix, i, snapshot] { snapshotOffsets (prefix, i, *snapshot); };
        knob.onShiftDrag = [this, lowCut, i, snapshot] (double v) { broadcastEqKeepOffsets (v, lowCut, i, *snapshot); };
        knob.onShiftRightClick = [this, lowCut, i] (double v) { broadcastEqExactValue (v, lowCut, i); };
        knob.slider.onValueChange = [this, i] { syncEqDisplay (i); };
    }

    for (const auto& family : kComboFamilies)
    {
        auto& box = (this->*family.combos)[k];
        box.onChange = [this, &box, prefix = juce::String (family.prefix), i] { broadcastChoice (box, prefix, i); };
    }

    wireButtonHandlers (i);
    wireSpinner (ringTransposeSpinners, "ringMidiTranspose_", i);
    wireSpinner (resTransposeSpinners, "resMidiTranspose_", i);
    syncEqDisplay (i);
}

void HeadStripInner::wireButtonHandlers (int i)
{
    const auto k = (size_t) i;

    lfoSyncButtons[k].onClick = [this, i] { syncClicked (i, true); };
    modSyncButtons[k].onClick = [this, i] { syncClicked (i, false); };
    fineDepthButtons[k].onClick = [this, i] { fineDepthClicked (i); };
    eqOnButtons[k].onClick = [this, i] { eqOnClicked (i); };
    offsetLinkButtons[k].onClick = [this, i] { linkClicked (i); };

    // In place of the plain recolouring that the phase switches had while their
    // attachments were made.
    phaseLButtons[k].onClick = [this, i] { broadcastToggle (phaseLButtons[(size_t) i], "headPhaseL_", i); };
    phaseRButtons[k].onClick = [this, i] { broadcastToggle (phaseRButtons[(size_t) i], "headPhaseR_", i); };
    swapButtons[k].onClick = [this, i] { broadcastToggle (swapButtons[(size_t) i], "headSwap_", i); };

    offsetLKnobs[k].slider.onValueChange = [this, i] { followOffsetLink (i, true); };
    offsetRKnobs[k].slider.onValueChange = [this, i] { followOffsetLink (i, false); };
}

void HeadStripInner::syncEqDisplay (int i)
{
    auto& d = eqDisplays[(size_t) i];
    const float lowCut = rawValue ("eqLowCut_", i), highCut = rawValue ("eqHighCut_", i);
    const bool enabled = isOn ("eqEnable_", i);

    if (d.lowCut != lowCut || d.highCut != highCut || d.enabled != enabled)
    {
        d.lowCut = lowCut;
        d.highCut = highCut;
        d.enabled = enabled;
        d.repaint();
    }
}
