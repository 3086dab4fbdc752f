#pragma once
// Parameter identifiers, choice lists and note units shared by engine and editor.
// Built at static initialisation; the per-head arrays are filled on first use
// (message thread, before any audio runs).

#include <juce_core/juce_core.h>

constexpr int kNumHeads = 8;
constexpr int kNumGlobalParams = 22;
constexpr int kNumParamsPerHead = 38;
constexpr int kNumParameters = kNumGlobalParams + kNumHeads * kNumParamsPerHead + 3; // 329

extern const juce::String PARAM_LOOP_RATE;
extern const juce::String PARAM_LOOP_SPEED;
extern const juce::String PARAM_LOOP_SYNC;
extern const juce::String PARAM_HEAD_SPREAD;
extern const juce::String PARAM_FEEDBACK;
extern const juce::String PARAM_MIX;
extern const juce::String PARAM_MOD_WAVE;
extern const juce::String PARAM_MOD_RATE;
extern const juce::String PARAM_MOD_RATE_FREE;
extern const juce::String PARAM_MOD_RATE_SYNC;
extern const juce::String PARAM_MOD_DEPTH;
extern const juce::String PARAM_MOD_DURATION;
extern const juce::String PARAM_MOD_MODE;
extern const juce::String PARAM_WET_GAIN;
extern const juce::String PARAM_LOOP_FB;
extern const juce::String PARAM_LIMITER;
extern const juce::String PARAM_FB_BOOST;
extern const juce::String PARAM_FB_RMS;
extern const juce::String PARAM_MUSICAL_MODE;
extern const juce::String PARAM_MUSICAL_PITCH;
extern const juce::String PARAM_MIDI_ENABLED;
extern const juce::String PARAM_MIDI_MODE;
extern const juce::String PARAM_MIDI_STOP_MODE;

// Per-head identifiers: prefix + head index 0..7.
extern juce::String headModWaveIDStr[kNumHeads];
extern juce::String headModRateIDStr[kNumHeads];
extern juce::String headModRateFreeIDStr[kNumHeads];
extern juce::String headModRateSyncIDStr[kNumHeads];
extern juce::String headModDepthIDStr[kNumHeads];
extern juce::String headModDurationIDStr[kNumHeads];
extern juce::String headModPhaseOffIDStr[kNumHeads];
extern juce::String headFreqIDStr[kNumHeads];
extern juce::String headQIDStr[kNumHeads];
extern juce::String headGainIDStr[kNumHeads];
extern juce::String headLfoRateIDStr[kNumHeads];
extern juce::String headLfoRateFreeIDStr[kNumHeads];
extern juce::String headLfoRateSyncIDStr[kNumHeads];
extern juce::String headLfoDepthIDStr[kNumHeads];
extern juce::String headLfoWaveIDStr[kNumHeads];
extern juce::String headPanIDStr[kNumHeads];
extern juce::String headEnabledIDStr[kNumHeads];
extern juce::String headDriveIDStr[kNumHeads];
extern juce::String headTremoRateIDStr[kNumHeads];
extern juce::String headTremoDepIDStr[kNumHeads];
extern juce::String headRingFreqIDStr[kNumHeads];
extern juce::String headRingMixIDStr[kNumHeads];
extern juce::String headResModeIDStr[kNumHeads];
extern juce::String headResPitchIDStr[kNumHeads];
extern juce::String headResDecayIDStr[kNumHeads];
extern juce::String headResMixIDStr[kNumHeads];
extern juce::String headOffsetIDStr[kNumHeads];
extern juce::String headMidiEnIDStr[kNumHeads];
extern juce::String headPhaseLIDStr[kNumHeads];
extern juce::String headPhaseRIDStr[kNumHeads];
extern juce::String headSwapIDStr[kNumHeads];
extern juce::String headOffsetLIDStr[kNumHeads];
extern juce::String headOffsetRIDStr[kNumHeads];
extern juce::String headEQLowCutIDStr[kNumHeads];
extern juce::String headEQHighCutIDStr[kNumHeads];
extern juce::String headEQEnableIDStr[kNumHeads];
extern juce::String headResMidiTransposeIDStr[kNumHeads];
extern juce::String headRingMidiTransposeIDStr[kNumHeads];

// Fills the per-head arrays once; later calls do nothing. Not thread-safe by
// itself: its first call comes from the first parameter layout, on the message
// thread.
void initializeParameterIDStrings();

// Choice lists.
extern const juce::StringArray kNoteUnits;          // 24 entries, "1nd" .. "128nt"
extern const juce::StringArray kSyncModeNames;      // "Free", "Sync"
extern const juce::StringArray kWaveShapeNames;     // 7 shapes
extern const juce::StringArray kModModeNames;       // "Global", "Per-Head"
extern const juce::StringArray kOnOffNames;         // "Off", "On"
extern const juce::StringArray kResonatorModeNames; // 8 modes
extern const juce::StringArray kMidiModeNames;      // 4 allocation modes
extern const juce::StringArray kMidiStopModeNames;  // "Stop No", "Stop Res Ring", "Stop All"

// Length in beats (quarter notes) of a kNoteUnits entry; the group is clamped.
float noteUnitToBeats(int index);
