/*
 * Defines the strings that identify parameters, the texts of the choice lists and the conversion
 * from a note unit to beats. Global IDs are complete after static initialisation, but the per-head
 * arrays hold empty strings until initializeParameterIDStrings has run, so that call must come
 * before any per-head ID is used. The choice lists are positional: a parameter's value is an index
 * into them, and noteUnitToBeats depends on the exact order of kNoteUnits.
 */
#include "processor/ParameterIDs.h"

// The text in braces, not the C++ name, is what saved parameter state is keyed by, so changing it
// cuts the link to values stored earlier. The two can differ, as PARAM_LOOP_FB and "loopFeedback"
// do. Static initialisers in other source files must not read these, because initialisation order
// across files is unspecified.
const juce::String PARAM_LOOP_RATE { "loopRate" };
const juce::String PARAM_LOOP_SPEED { "loopSpeed" };
const juce::String PARAM_LOOP_SYNC { "loopSync" };
const juce::String PARAM_HEAD_SPREAD { "headSpread" };
const juce::String PARAM_FEEDBACK { "feedback" };
const juce::String PARAM_MIX { "mix" };
const juce::String PARAM_MOD_WAVE { "modWave" };
const juce::String PARAM_MOD_RATE { "modRate" };
const juce::String PARAM_MOD_RATE_FREE { "modRateFree" };
const juce::String PARAM_MOD_RATE_SYNC { "modRateSync" };
const juce::String PARAM_MOD_DEPTH { "modDepth" };
const juce::String PARAM_MOD_DURATION { "modDuration" };
const juce::String PARAM_MOD_MODE { "modMode" };
const juce::String PARAM_WET_GAIN { "wetGain" };
const juce::String PARAM_LOOP_FB { "loopFeedback" };
const juce::String PARAM_LIMITER { "limiterOn" };
const juce::String PARAM_FB_BOOST { "fbBoost" };
const juce::String PARAM_FB_RMS { "fbRMS" };
const juce::String PARAM_MUSICAL_MODE { "musicalMode" };
const juce::String PARAM_MUSICAL_PITCH { "musicalPitch" };
const juce::String PARAM_MIDI_ENABLED { "midiEnabled" };
const juce::String PARAM_MIDI_MODE { "midiMode" };
const juce::String PARAM_MIDI_STOP_MODE { "midiStopMode" };

// Not const, because they are filled at run time; treat them as read-only after that.
juce::String headModWaveIDStr[kNumHeads];
juce::String headModRateIDStr[kNumHeads];
juce::String headModRateFreeIDStr[kNumHeads];
juce::String headModRateSyncIDStr[kNumHeads];
juce::String headModDepthIDStr[kNumHeads];
juce::String headModDurationIDStr[kNumHeads];
juce::String headModPhaseOffIDStr[kNumHeads];
juce::String headFreqIDStr[kNumHeads];
juce::String headQIDStr[kNumHeads];
juce::String headGainIDStr[kNumHeads];
juce::String headLfoRateIDStr[kNumHeads];
juce::String headLfoRateFreeIDStr[kNumHeads];
juce::String headLfoRateSyncIDStr[kNumHeads];
juce::String headLfoDepthIDStr[kNumHeads];
juce::String headLfoWaveIDStr[kNumHeads];
juce::String headPanIDStr[kNumHeads];
juce::String headEnabledIDStr[kNumHeads];
juce::String headDriveIDStr[kNumHeads];
juce::String headTremoRateIDStr[kNumHeads];
juce::String headTremoDepIDStr[kNumHeads];
juce::String headRingFreqIDStr[kNumHeads];
juce::String headRingMixIDStr[kNumHeads];
juce::String headResModeIDStr[kNumHeads];
juce::String headResPitchIDStr[kNumHeads];
juce::String headResDecayIDStr[kNumHeads];
juce::String headResMixIDStr[kNumHeads];
juce::String headOffsetIDStr[kNumHeads];
juce::String headMidiEnIDStr[kNumHeads];
juce::String headPhaseLIDStr[kNumHeads];
juce::String headPhaseRIDStr[kNumHeads];
juce::String headSwapIDStr[kNumHeads];
juce::String headOffsetLIDStr[kNumHeads];
juce::String headOffsetRIDStr[kNumHeads];
juce::String headEQLowCutIDStr[kNumHeads];
juce::String headEQHighCutIDStr[kNumHeads];
juce::String headEQEnableIDStr[kNumHeads];
juce::String headResMidiTransposeIDStr[kNumHeads];
juce::String headRingMidiTransposeIDStr[kNumHeads];

void initializeParameterIDStrings()
{
    static bool initialized = false;
    if (initialized)
        return;
    initialized = true;

    // Holds a pointer to an array's first element. The length is lost, so each array listed must
    // have kNumHeads elements for the fill loop to stay in bounds.
    struct Entry { juce::String* array; const char* prefix; };
    // Pairs each array with its ID prefix. Some prefixes do not follow the array's name, for
    // example "bpfFreq_" for headFreqIDStr and "lfoRate_" for headLfoRateIDStr. Prefixes must stay
    // distinct or two parameters would share an ID, and an array left out here would keep empty
    // IDs.
    const Entry entries[] = {
        { headModWaveIDStr, "headModWave_" },
        { headModRateIDStr, "headModRate_" },
        { headModRateFreeIDStr, "headModRateFree_" },
        { headModRateSyncIDStr, "headModRateSync_" },
        { headModDepthIDStr, "headModDepth_" },
        { headModDurationIDStr, "headModDuration_" },
        { headModPhaseOffIDStr, "headModPhaseOff_" },
        { headFreqIDStr, "bpfFreq_" },
        { headQIDStr, "bpfQ_" },
        { headGainIDStr, "headGain_" },
        { headLfoRateIDStr, "lfoRate_" },
        { headLfoRateFreeIDStr, "lfoRateFree_" },
        { headLfoRateSyncIDStr, "lfoRateSync_" },
        { headLfoDepthIDStr, "lfoDepth_" },
        { headLfoWaveIDStr, "lfoWave_" },
        { headPanIDStr, "headPan_" },
        { headEnabledIDStr, "headEnabled_" },
        { headDriveIDStr, "headDrive_" },
        { headTremoRateIDStr, "tremoRate_" },
        { headTremoDepIDStr, "tremoDep_" },
        { headRingFreqIDStr, "ringFreq_" },
        { headRingMixIDStr, "ringMix_" },
        { headResModeIDStr, "resMode_" },
        { headResPitchIDStr, "resPitch_" },
        { headResDecayIDStr, "resDecay_" },
        { headResMixIDStr, "resMix_" },
        { headOffsetIDStr, "headOffset_" },
        { headMidiEnIDStr, "headMidiEn_" },
        { headPhaseLIDStr, "headPhaseL_" },
        { headPhaseRIDStr, "headPhaseR_" },
        { headSwapIDStr, "headSwap_" },
        { headOffsetLIDStr, "headOffsetL_" },
        { headOffsetRIDStr, "headOffsetR_" },
        { headEQLowCutIDStr, "eqLowCut_" },
        { headEQHighCutIDStr, "eqHighCut_" },
        { headEQEnableIDStr, "eqEnable_" },
        { headResMidiTransposeIDStr, "resMidiTranspose_" },
        { headRingMidiTransposeIDStr, "ringMidiTranspose_" },
    };

    // The suffix counts from zero: headPanIDStr[0] becomes "headPan_0" and headPanIDStr[7] becomes
    // "headPan_7".
    for (int k = 0; k < kNumHeads; ++k)
        for (const auto& e : entries)
            e.array[k] = juce::String (e.prefix) + juce::String (k);
}

// Groups of three from the whole note down to the 128th, each ordered dotted, plain, triplet.
// noteUnitToBeats decodes the index from this layout, so entries cannot be reordered or inserted
// without changing it too.
const juce::StringArray kNoteUnits { "1nd", "1n", "1nt", "2nd", "2n", "2nt", "4nd", "4n", "4nt",
                                     "8nd", "8n", "8nt", "16nd", "16n", "16nt", "32nd", "32n", "32nt",
                                     "64nd", "64n", "64nt", "128nd", "128n", "128nt" };
const juce::StringArray kSyncModeNames { "Free", "Sync" };
// Defaults in the parameter layout refer to these by position, for example 5 for "S&H", so a new
// shape belongs at the end.
const juce::StringArray kWaveShapeNames { "Sine", "Sawtooth", "Triangle", "Square", "Rev. Saw", "S&H", "Smooth Rnd" };
const juce::StringArray kModModeNames { "Global", "Per-Head" };
const juce::StringArray kOnOffNames { "Off", "On" };
const juce::StringArray kResonatorModeNames { "Off", "K-S", "Comb", "Bell", "Pipe", "Marimb", "Beam", "Membr" };
const juce::StringArray kMidiModeNames { "Round Robin", "Pitch-Sorted Poly", "Polyphonic RR", "Poly-Alloc" };
const juce::StringArray kMidiStopModeNames { "Stop No", "Stop Res Ring", "Stop All" };

// Splits the index into a note length and a variant. Index 4 ("2n") is group 1, kind 1 and gives 2
// beats; index 6 ("4nd") is group 2, kind 0 and gives 1.5; index 8 ("4nt") is group 2, kind 2 and
// gives about 0.667.
float noteUnitToBeats (int index)
{
    static constexpr float baseBeats[] = { 4.0f, 2.0f, 1.0f, 0.5f, 0.25f, 0.125f, 0.0625f, 0.03125f };
    const int group = juce::jlimit (0, 7, index / 3);
    // Uses the clamped group, so an index outside 0..23 never yields kind 0 or 2 and ends as a
    // plain note: 24 gives kind 3 and 0.03125 beats, -1 gives kind -1 and 4 beats.
    const int kind = index - 3 * group;
    const float base = baseBeats[group];
    if (kind == 0)
        return base * 1.5f;
    if (kind == 2)
        return (base + base) / 3.0f;
    return base;
}
