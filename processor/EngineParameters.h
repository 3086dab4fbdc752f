#pragma once
// The engine's handles on the parameter tree's raw values, looked up by
// identifier once when the processor is built so that a block reads each value
// with one atomic load. Audio thread reads; values in each parameter's own units.

#include <juce_audio_processors/juce_audio_processors.h>

#include "processor/ParameterIDs.h"

struct EngineParameters
{
    using Value = std::atomic<float>*;

    explicit EngineParameters (juce::AudioProcessorValueTreeState& apvts);

    static float get (Value v) noexcept { return v->load (std::memory_order_relaxed); }
    static bool isOn (Value v) noexcept { return get (v) > 0.5f; }
    static int index (Value v) noexcept { return juce::roundToInt (get (v)); }

    Value loopRate, loopSpeed, loopSync, headSpread, spreadPivot, spreadSkew;
    Value feedback, mix, wetGain, loopFeedback, limiterOn, fbBoost, fbRms;
    Value modWave, modRate, modRateFree, modRateSync, modDepth, modDuration, modMode;
    Value musicalMode, musicalPitch;
    Value midiEnabled, midiMode, midiStopMode;

    struct Head
    {
        Value freq, q, gain, lfoRate, lfoRateFree, lfoRateSync, lfoDepth, lfoWave;
        Value pan, enabled, midiEnabled, phaseL, phaseR, swap;
        Value modWave, modRate, modRateFree, modRateSync, modDepth, modDuration, modPhaseOffset;
        Value drive, tremoloRate, tremoloDepth, ringFreq, ringMix;
        Value resMode, resPitch, resDecay, resMix;
        Value offset, offsetL, offsetR, eqLowCut, eqHighCut, eqEnable;
        Value resMidiTranspose, ringMidiTranspose;
        juce::RangedAudioParameter* resPitchParameter; // written back to the host for a held note
    };

    Head heads[kNumHeads];
};
