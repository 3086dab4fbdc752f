// Head strip: the binding tables (knob families, the 33 attachment rows, the
// combo families), the attachments and switch states made from them, the value
// texts, and the routing of the knobs' value bubbles. Message thread only.
#include "ui/heads/HeadStripInner.h"

#include "processor/PluginProcessor.h"

#include <cmath>

namespace
{
using H = HeadStripInner;

// Fully opaque. It is the background of a switch that is off, the same shade setUpTabSwitch starts
// from, so recolouring an unlit switch changes nothing visible.
constexpr juce::uint32 kBlack = 0xff000000u;

// The index is not range-checked, so pass one of the tab constants.
juce::Colour tabColour (int tab) { return H::kTabDefs[tab].colour; }

// The builders below each fill one pair of member pointers and leave the other two pairs null. The
// non-null pair is what marks a row as slider, combo or button, so readButtonStatesFromParameters
// and attachHead need no separate kind field.
H::AttachmentRow sliderRow (const char* prefix, H::KnobColumn H::* knobs,
                            decltype (H::AttachmentRow::sliderAttachments) attachments)
{
    // The values are positional: prefix, then controls and attachments for sliders, combos and
    // buttons in turn. Reordering the fields of AttachmentRow means changing all three builders.
    return { prefix, knobs, attachments, nullptr, nullptr, nullptr, nullptr };
}

H::AttachmentRow comboRow (const char* prefix, H::ComboColumn H::* combos,
                           decltype (H::AttachmentRow::comboAttachments) attachments)
{
    return { prefix, nullptr, nullptr, combos, attachments, nullptr, nullptr };
}

H::AttachmentRow buttonRow (const char* prefix, H::ButtonColumn H::* buttons,
                            decltype (H::AttachmentRow::buttonAttachments) attachments)
{
    return { prefix, nullptr, nullptr, nullptr, nullptr, buttons, attachments };
}

// Value texts of DURATION (a fraction shown in percent) and PHASE (degrees).
// Halves round to even; a value no integer can hold prints as it is.
juce::String wholeNumber (double v)
{
    // With the default rounding mode 12.5 becomes 12 and 13.5 becomes 14.
    const double r = std::nearbyint (v);
    // NaN and infinity fail this comparison too, so they take the plain text path and never reach
    // the integer cast, which would be undefined for them. Going through an integer also turns
    // -0.4 into "0" rather than "-0".
    return std::abs (r) < 1.0e15 ? juce::String ((juce::int64) r) : juce::String (v);
}

juce::String percentText (double v) { return wholeNumber (v * 100.0) + "%"; }
// Reverses percentText: "37%" gives 0.37. The sign is optional, so a typed 37 also means 0.37, and
// text without a leading number gives 0. Decimals typed by hand are kept, although percentText
// shows whole percents.
double percentValue (const juce::String& t) { return t.trimCharactersAtEnd ("%").getDoubleValue() / 100.0; }
juce::String degreeText (double v) { return wholeNumber (v) + juce::String::fromUTF8 ("\xc2\xb0"); }
// The trim set holds the degree sign and a space, so "90", "90°" and "90 °" all give 90.
double degreeValue (const juce::String& t) { return t.trimCharactersAtEnd (juce::String::fromUTF8 ("\xc2\xb0 ")).getDoubleValue(); }
} // namespace

// Entries hold pointers to members, not controls, so one table serves every strip; a head index
// then picks the knob from the column. Keep the array size equal to the number of entries, because
// a spare one would hold a null member pointer that wireOverlayToAllKnobs would follow.
const HeadStripInner::KnobFamily HeadStripInner::kKnobFamilies[22] = {
    { "BPF FREQ", "bpfFreq_", &H::bpfFreqKnobs, true },
    { "BPF Q", "bpfQ_", &H::bpfQKnobs, true },
    { "DRIVE", "headDrive_", &H::driveKnobs, true },
    { "LFO DEPTH", "lfoDepth_", &H::lfoDepthKnobs, true },
    { "LFO RATE", "lfoRateFree_", &H::lfoRateKnobs, true },
    { "MOD RATE", "headModRateFree_", &H::modRateKnobs, true },
    { "MOD DEPTH", "headModDepth_", &H::modDepthKnobs, true },
    { "DURATION", "headModDuration_", &H::modDurationKnobs, true },
    { "PHASE", "headModPhaseOff_", &H::modPhaseKnobs, true },
    { "TREMO RATE", "tremoRate_", &H::tremoRateKnobs, true },
    { "TREMO DEPTH", "tremoDep_", &H::tremoDepthKnobs, true },
    { "RING FREQ", "ringFreq_", &H::ringFreqKnobs, true },
    { "RING MIX", "ringMix_", &H::ringMixKnobs, true },
    { "RES PITCH", "resPitch_", &H::resPitchKnobs, true },
    { "RES DECAY", "resDecay_", &H::resDecayKnobs, true },
    { "RES MIX", "resMix_", &H::resMixKnobs, true },
    { "GAIN", "headGain_", &H::gainKnobs, false },
    { "PAN", "headPan_", &H::panKnobs, false },
    { "L OFS", "headOffsetL_", &H::offsetLKnobs, true },
    { "R OFS", "headOffsetR_", &H::offsetRKnobs, true },
    { "LOW CUT", "eqLowCut_", &H::eqLowCutKnobs, false },
    { "HIGH CUT", "eqHighCut_", &H::eqHighCutKnobs, false },
};

// Each knob and combo family of the other two tables has a row here with the same prefix, and the
// rest are buttons. The rate controls take two value rows and a switch: "lfoRate_" binds the note
// combo, "lfoRateFree_" the knob and "lfoRateSync_" the button. The FINE DEPTH and offset link
// buttons have no row, so attachHead binds them to no parameter.
const HeadStripInner::AttachmentRow HeadStripInner::kAttachmentRows[33] = {
    sliderRow ("bpfFreq_", &H::bpfFreqKnobs, &H::bpfFreqAttachments),
    sliderRow ("bpfQ_", &H::bpfQKnobs, &H::bpfQAttachments),
    sliderRow ("headDrive_", &H::driveKnobs, &H::driveAttachments),
    sliderRow ("lfoDepth_", &H::lfoDepthKnobs, &H::lfoDepthAttachments),
    comboRow ("lfoRate_", &H::lfoRateCombos, &H::lfoRateAttachments),
    sliderRow ("lfoRateFree_", &H::lfoRateKnobs, &H::lfoRateFreeAttachments),
    buttonRow ("lfoRateSync_", &H::lfoSyncButtons, &H::lfoSyncAttachments),
    comboRow ("lfoWave_", &H::lfoWaveCombos, &H::lfoWaveAttachments),
    comboRow ("headModWave_", &H::modWaveCombos, &H::modWaveAttachments),
    comboRow ("headModRate_", &H::modRateCombos, &H::modRateAttachments),
    sliderRow ("headModRateFree_", &H::modRateKnobs, &H::modRateFreeAttachments),
    sliderRow ("headModDepth_", &H::modDepthKnobs, &H::modDepthAttachments),
    sliderRow ("headModDuration_", &H::modDurationKnobs, &H::modDurationAttachments),
    sliderRow ("headModPhaseOff_", &H::modPhaseKnobs, &H::modPhaseAttachments),
    buttonRow ("headModRateSync_", &H::modSyncButtons, &H::modSyncAttachments),
    sliderRow ("tremoRate_", &H::tremoRateKnobs, &H::tremoRateAttachments),
    sliderRow ("tremoDep_", &H::tremoDepthKnobs, &H::tremoDepthAttachments),
    sliderRow ("ringFreq_", &H::ringFreqKnobs, &H::ringFreqAttachments),
    sliderRow ("ringMix_", &H::ringMixKnobs, &H::ringMixAttachments),
    comboRow ("resMode_", &H::resModeCombos, &H::resModeAttachments),
    sliderRow ("resPitch_", &H::resPitchKnobs, &H::resPitchAttachments),
    sliderRow ("resDecay_", &H::resDecayKnobs, &H::resDecayAttachments),
    sliderRow ("resMix_", &H::resMixKnobs, &H::resMixAttachments),
    sliderRow ("eqLowCut_", &H::eqLowCutKnobs, &H::eqLowCutAttachments),
    sliderRow ("eqHighCut_", &H::eqHighCutKnobs, &H::eqHighCutAttachments),
    buttonRow ("headPhaseL_", &H::phaseLButtons, &H::phaseLAttachments),
    buttonRow ("headPhaseR_", &H::phaseRButtons, &H::phaseRAttachments),
    buttonRow ("headSwap_", &H::swapButtons, &H::swapAttachments),
    buttonRow ("eqEnable_", &H::eqOnButtons, &H::eqOnAttachments),
    sliderRow ("headGain_", &H::gainKnobs, &H::gainAttachments),
    sliderRow ("headPan_", &H::panKnobs, &H::panAttachments),
    sliderRow ("headOffsetL_", &H::offsetLKnobs, &H::offsetLAttachments),
    sliderRow ("headOffsetR_", &H::offsetRKnobs, &H::offsetRAttachments),
};

// The destructor walks this table to detach the combo style, so a combo column styled through
// fillCombo must be listed here.
const HeadStripInner::ComboFamily HeadStripInner::kComboFamilies[5] = {
    { "lfoRate_", &H::lfoRateCombos },
    { "lfoWave_", &H::lfoWaveCombos },
    { "headModWave_", &H::modWaveCombos },
    { "headModRate_", &H::modRateCombos },
    { "resMode_", &H::resModeCombos },
};

// Works without attachments, which lets the constructor call it before attachHead. The states are
// set silently, so no onClick runs and the colours have to be set by hand below.
void HeadStripInner::readButtonStatesFromParameters (int i)
{
    for (const auto& row : kAttachmentRows)
        if (row.buttons != nullptr)
            (this->*row.buttons)[(size_t) i].setToggleState (isOn (row.prefix, i), juce::dontSendNotification);

    // The switches light in their tab's colour when on; EQ ON is lit by
    // updateTabVisibility once its column shows EQ.
    const auto light = [] (juce::TextButton& b, juce::Colour c)
    {
        // This is a snapshot of the current state. A later toggle needs the colour set again, as
        // the onClick from setupPhaseToggle does for the phase and swap switches.
        b.setColour (juce::TextButton::buttonColourId, b.getToggleState() ? c : juce::Colour (kBlack));
    };
    const auto k = (size_t) i;
    light (lfoSyncButtons[k], tabColour (filterTab));
    light (modSyncButtons[k], tabColour (modTab));
    for (auto* b : { &phaseLButtons[k], &phaseRButtons[k], &swapButtons[k] })
        light (*b, tabColour (phaseTab));
}

// Creates the head's attachments, which the strip owns through its unique_ptr columns. The combos
// must already hold their items, since an attachment selects the parameter's current choice as
// soon as it is made.
void HeadStripInner::attachHead (int i)
{
    auto& tree = processor.apvts;
    const auto k = (size_t) i;

    for (const auto& row : kAttachmentRows)
    {
        // Head numbers in the ids count from 0: the "lfoWave_" row for the third head gives
        // "lfoWave_2".
        const auto id = juce::String (row.prefix) + juce::String (i);

        // The last branch takes whatever is neither slider nor combo to be a button, so every row
        // must have one pair set.
        if (row.knobs != nullptr)
            (this->*row.sliderAttachments)[k] = std::make_unique<APVTS::SliderAttachment> (tree, id, (this->*row.knobs)[k].slider);
        else if (row.combos != nullptr)
            (this->*row.comboAttachments)[k] = std::make_unique<APVTS::ComboBoxAttachment> (tree, id, (this->*row.combos)[k]);
        else
            (this->*row.buttonAttachments)[k] = std::make_unique<APVTS::ButtonAttachment> (tree, id, (this->*row.buttons)[k]);
    }
}

void HeadStripInner::installValueTexts (int i)
{
    // The parameter stays a fraction and only its text is scaled: 0.25 reads "25%", and typing
    // "25%" sets 0.25 again.
    auto& duration = modDurationKnobs[(size_t) i].slider;
    duration.textFromValueFunction = percentText;
    duration.valueFromTextFunction = percentValue;

    // No scaling here, as the value is already in degrees: -90 reads "-90°".
    auto& phase = modPhaseKnobs[(size_t) i].slider;
    phase.textFromValueFunction = degreeText;
    phase.valueFromTextFunction = degreeValue;
}

// Covers every knob family of every head, including the gain and pan knobs that buildPhaseControls
// hides. A second call replaces the earlier routing, and passing nullptr removes it.
void HeadStripInner::wireOverlayToAllKnobs (std::function<void (juce::Component*, const juce::String&, juce::Colour)> callback)
{
    for (int i = 0; i < kNumHeads; ++i)
    {
        for (const auto& family : kKnobFamilies)
        {
            // Each knob keeps its own copy of the callback, so the caller's function object may go
            // away afterwards. Anything it captured by reference or pointer must stay alive until
            // the knobs are gone or rewired.
            auto& knob = (this->*family.knobs)[(size_t) i];

            // Without a callback the knobs raise no bubble rather than call nothing.
            if (callback == nullptr)
                knob.onValueBubble = nullptr;
            else
                knob.onValueBubble = [callback] (juce::Component* source, const juce::String& text, juce::Colour accent)
                {
                    callback (source, text, accent);
                };
        }
    }
}
