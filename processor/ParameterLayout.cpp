/*
 * Builds the complete parameter set that the processor's value tree state is constructed from.
 * Small helpers wrap each ID, range and default into a parameter object and add it to the layout,
 * which owns it. Per-head ID strings are filled first, then the global parameters are added, then
 * the same block for each head, and the MIDI parameters last. The order of the calls is the order
 * of the parameters, and the totals must agree with the counts declared beside the IDs.
 */
#include "processor/FiniteParameter.h"
#include "processor/GainText.h"
#include "processor/PluginProcessor.h"

namespace
{
using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;

// The 1 is JUCE's version hint, which Audio Unit builds use when ordering parameters; one added in
// a later release should carry a higher hint.
juce::ParameterID pid (const juce::String& id) { return { id, 1 }; }

// Skew bends the control's travel: mid-travel is start + (end - start) x 0.5^(1 / skew). Below 1
// it gives more travel to low values, above 1 to high ones, and 1 is linear. An interval of 0
// means no snapping.
void addFloat (Layout& layout, const juce::String& id, const juce::String& name,
               float start, float end, float interval, float skew, float def)
{
    layout.add (std::make_unique<FiniteFloatParameter> (pid (id), name,
                                                             juce::NormalisableRange<float> (start, end, interval, skew), def));
}

// A switch is a float parameter whose step of 1 leaves only the values 0 and 1, so readers get a
// float and not a bool.
void addSwitch (Layout& layout, const juce::String& id, const juce::String& name, float def)
{
    addFloat (layout, id, name, 0.0f, 1.0f, 1.0f, 1.0f, def);
}

// The default is an index into choices, not a value, so reordering a list silently changes the
// defaults given below.
void addChoice (Layout& layout, const juce::String& id, const juce::String& name,
                const juce::StringArray& choices, int def)
{
    layout.add (std::make_unique<FiniteChoiceParameter> (pid (id), name, choices, def));
}

// Mirrored around the middle: heads 0 and 7 start at 18000 Hz, heads 3 and 4 at 318 Hz.
constexpr float kDefaultHeadFreq[kNumHeads] = { 18000.0f, 6460.0f, 1760.0f, 318.0f, 318.0f, 1760.0f, 6460.0f, 18000.0f };
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout WendrelixAudioProcessor::createParameterLayout()
{
    // Must come before any headXxxIDStr is read; otherwise the per-head parameters would all be
    // created with the same empty ID.
    initializeParameterIDStrings();

    Layout layout;

    // Index 4 is "2n", two beats.
    addChoice (layout, PARAM_LOOP_RATE, "Loop Rate", kNoteUnits, 4);
    addFloat (layout, PARAM_LOOP_SPEED, "Loop Speed", 0.05f, 4.0f, 0.001f, 0.4f, 1.0f);
    addChoice (layout, PARAM_LOOP_SYNC, "Loop Sync", kSyncModeNames, 1);
    addFloat (layout, PARAM_HEAD_SPREAD, "Head Spread", 0.0f, 1.0f, 0.001f, 1.0f, 1.0f);
    // This ID and the next are literals without a shared constant, so code that looks them up has
    // to repeat the exact spelling.
    addFloat (layout, "spreadPivot", "Spread Pivot", 0.0f, 1.0f, 0.001f, 1.0f, 0.0f);
    addFloat (layout, "spreadSkew", "Spread Skew", -1.0f, 1.0f, 0.001f, 1.0f, 0.0f);
    // The top of 0.99 keeps the feedback amount itself below unity.
    addFloat (layout, PARAM_FEEDBACK, "Feedback", 0.0f, 0.99f, 0.001f, 1.0f, 0.3f);
    addFloat (layout, PARAM_MIX, "Mix", 0.0f, 1.0f, 0.001f, 1.0f, 0.7f);
    // Skew 0.5 puts the default at mid-travel: 4 x 0.5^2 = 1.
    addFloat (layout, PARAM_WET_GAIN, "Wet Gain", 0.0f, 4.0f, 0.001f, 0.5f, 1.0f);
    addSwitch (layout, PARAM_LOOP_FB, "Loop Feedback", 0.0f);
    addSwitch (layout, PARAM_LIMITER, "Limiter", 1.0f);
    addSwitch (layout, PARAM_FB_BOOST, "FB Boost", 0.0f);
    addSwitch (layout, PARAM_FB_RMS, "FB RMS", 0.0f);
    addChoice (layout, PARAM_MOD_WAVE, "Mod Wave", kWaveShapeNames, 0);
    // Index 7 is "4n", one beat; the per-head LFO and mod rates use the same default.
    addChoice (layout, PARAM_MOD_RATE, "Mod Rate", kNoteUnits, 7);
    addFloat (layout, PARAM_MOD_RATE_FREE, "Mod Rate (Free)", 0.05f, 20.0f, 0.001f, 0.35f, 0.5f);
    addChoice (layout, PARAM_MOD_RATE_SYNC, "Mod Rate Sync", kSyncModeNames, 1);
    addFloat (layout, PARAM_MOD_DEPTH, "Mod Depth", 0.0f, 1.0f, 0.001f, 1.0f, 0.0f);
    addFloat (layout, PARAM_MOD_DURATION, "Mod Duration", 0.0f, 1.0f, 0.001f, 1.0f, 1.0f);
    addChoice (layout, PARAM_MOD_MODE, "Mod Mode Per-Head", kModModeNames, 0);
    addSwitch (layout, PARAM_MUSICAL_MODE, "Musical Mode", 0.0f);
    addFloat (layout, PARAM_MUSICAL_PITCH, "Musical Pitch", -12.0f, 12.0f, 1.0f, 1.0f, 0.0f);

    // Adds kNumParamsPerHead (38) parameters per pass. After the 22 globals, head k starts at
    // position 22 + 38k, so k = 2 starts at 98.
    for (int k = 0; k < kNumHeads; ++k)
    {
        // Display names count from 1 but IDs from 0: "Head 1 Pan" has the ID "headPan_0".
        const juce::String head = "Head " + juce::String (k + 1);

        addFloat (layout, headFreqIDStr[k], head + " Freq", 20.0f, 18000.0f, 1.0f, 0.3f, kDefaultHeadFreq[k]);
        addFloat (layout, headQIDStr[k], head + " Q", 0.5f, 12.0f, 0.01f, 0.5f, 2.0f);
        // Built directly because addFloat has no way to pass the text conversions. Skew 3 gives
        // most of the travel to the upper range: mid-travel is about -16 dB and 0 dB sits near 91
        // %.
        layout.add (std::make_unique<FiniteFloatParameter> (
            pid (headGainIDStr[k]), head + " Gain", juce::NormalisableRange<float> (-90.0f, 3.0f, 0.1f, 3.0f), 0.0f,
            juce::AudioParameterFloatAttributes().withStringFromValueFunction (headGainToText)
                                                 .withValueFromStringFunction (headGainFromText)));
        addChoice (layout, headLfoRateIDStr[k], head + " LFO Rate", kNoteUnits, 7);
        addFloat (layout, headLfoRateFreeIDStr[k], head + " LFO Rate (Free)", 0.05f, 20.0f, 0.001f, 0.22f, 0.5f);
        addChoice (layout, headLfoRateSyncIDStr[k], head + " LFO Rate Sync", kSyncModeNames, 1);
        addFloat (layout, headLfoDepthIDStr[k], head + " LFO Depth", 0.0f, 1.0f, 0.001f, 1.0f, 0.0f);
        // Index 5 is "S&H", unlike the mod waves, which start at 0, "Sine".
        addChoice (layout, headLfoWaveIDStr[k], head + " LFO Wave", kWaveShapeNames, 5);
        addFloat (layout, headPanIDStr[k], head + " Pan", -1.0f, 1.0f, 0.001f, 1.0f, 0.0f);
        // A two-entry choice, not a switch like its neighbours; index 1 is "On".
        addChoice (layout, headEnabledIDStr[k], head + " Enabled", kOnOffNames, 1);
        addSwitch (layout, headMidiEnIDStr[k], head + " MIDI Enable", 1.0f);
        addFloat (layout, headResMidiTransposeIDStr[k], head + " Res MIDI Transpose", -96.0f, 96.0f, 1.0f, 1.0f, 0.0f);
        addFloat (layout, headRingMidiTransposeIDStr[k], head + " Ring MIDI Transpose", -96.0f, 96.0f, 1.0f, 1.0f, 0.0f);
        addSwitch (layout, headPhaseLIDStr[k], head + " Phase L", 0.0f);
        addSwitch (layout, headPhaseRIDStr[k], head + " Phase R", 0.0f);
        addSwitch (layout, headSwapIDStr[k], head + " Swap LR", 0.0f);
        addChoice (layout, headModWaveIDStr[k], head + " Mod Wave", kWaveShapeNames, 0);
        addChoice (layout, headModRateIDStr[k], head + " Mod Rate", kNoteUnits, 7);
        addFloat (layout, headModRateFreeIDStr[k], head + " Mod Rate (Free)", 0.05f, 20.0f, 0.001f, 0.35f, 0.5f);
        addChoice (layout, headModRateSyncIDStr[k], head + " Mod Rate Sync", kSyncModeNames, 1);
        addFloat (layout, headModDepthIDStr[k], head + " Mod Depth", 0.0f, 1.0f, 0.001f, 1.0f, 0.0f);
        addFloat (layout, headModDurationIDStr[k], head + " Mod Duration", 0.0f, 1.0f, 0.001f, 1.0f, 1.0f);
        // Shown as an LFO setting, but its ID belongs to the headMod group.
        addFloat (layout, headModPhaseOffIDStr[k], head + " LFO Phase Offset", -180.0f, 180.0f, 0.1f, 1.0f, 0.0f);
        addFloat (layout, headDriveIDStr[k], head + " Drive", 0.0f, 1.0f, 0.001f, 1.0f, 0.0f);
        addFloat (layout, headTremoRateIDStr[k], head + " Tremolo Rate", 0.1f, 20.0f, 0.01f, 0.4f, 4.0f);
        addFloat (layout, headTremoDepIDStr[k], head + " Tremolo Depth", 0.0f, 1.0f, 0.001f, 1.0f, 0.0f);
        addFloat (layout, headRingFreqIDStr[k], head + " Ring Freq", 10.0f, 5000.0f, 0.1f, 0.35f, 100.0f);
        addFloat (layout, headRingMixIDStr[k], head + " Ring Mix", 0.0f, 1.0f, 0.001f, 1.0f, 0.0f);
        addChoice (layout, headResModeIDStr[k], head + " Res Mode", kResonatorModeNames, 0);
        addFloat (layout, headResPitchIDStr[k], head + " Res Pitch", 20.0f, 4000.0f, 0.1f, 0.35f, 220.0f);
        addFloat (layout, headResDecayIDStr[k], head + " Res Decay", 0.125f, 8.0f, 0.001f, 0.4f, 1.0f);
        addFloat (layout, headResMixIDStr[k], head + " Res Mix", 0.0f, 1.0f, 0.001f, 1.0f, 1.0f);
        addFloat (layout, headOffsetIDStr[k], head + " Offset", -1.0f, 1.0f, 0.001f, 1.0f, 0.0f);
        addFloat (layout, headOffsetLIDStr[k], head + " Offset L", -1.0f, 1.0f, 0.001f, 1.0f, 0.0f);
        addFloat (layout, headOffsetRIDStr[k], head + " Offset R", -1.0f, 1.0f, 0.001f, 1.0f, 0.0f);
        // Interval 0 leaves the cut frequencies continuous, and skew 0.25 puts mid-travel near
        // 1269 Hz. The defaults sit at opposite ends, 20 Hz here and 20000 Hz for the high cut, so
        // the band starts fully open.
        addFloat (layout, headEQLowCutIDStr[k], head + " EQ Low Cut", 20.0f, 20000.0f, 0.0f, 0.25f, 20.0f);
        addFloat (layout, headEQHighCutIDStr[k], head + " EQ High Cut", 20.0f, 20000.0f, 0.0f, 0.25f, 20000.0f);
        addSwitch (layout, headEQEnableIDStr[k], head + " EQ Enable", 0.0f);
    }

    // The three parameters that kNumParameters counts separately, at positions 326 to 328: 22 + 8
    // x 38 + 3 = 329.
    addSwitch (layout, PARAM_MIDI_ENABLED, "MIDI Enable", 0.0f);
    addChoice (layout, PARAM_MIDI_MODE, "MIDI Mode", kMidiModeNames, 0);
    addChoice (layout, PARAM_MIDI_STOP_MODE, "MIDI Stop Mode", kMidiStopModeNames, 0);

    return layout;
}
