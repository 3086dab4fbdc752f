/*
 * Resolves the parameter identifiers to pointers into the value tree's own atomics, once, so that
 * a block never searches by string. The constructor prepares the identifier strings, looks up the
 * global parameters, then the same set for each head; the static readers in the header later load
 * through these pointers. The tree keeps ownership, so it must outlive this object.
 */
#include "processor/EngineParameters.h"

namespace
{
std::atomic<float>* find (juce::AudioProcessorValueTreeState& apvts, const juce::String& id)
{
    auto* v = apvts.getRawParameterValue (id);
    // The tree returns null for an unknown identifier. The assertion stops only debug builds; a
    // release build would store the null, and get() dereferences it unchecked.
    jassert (v != nullptr); // every identifier the engine reads is in the layout
    return v;
}
} // namespace

EngineParameters::EngineParameters (juce::AudioProcessorValueTreeState& apvts)
{
    // Must stay ahead of the lookups, since the loop below reads its identifiers from the per-head
    // string arrays.
    initializeParameterIDStrings();

    loopRate = find (apvts, PARAM_LOOP_RATE);
    loopSpeed = find (apvts, PARAM_LOOP_SPEED);
    loopSync = find (apvts, PARAM_LOOP_SYNC);
    headSpread = find (apvts, PARAM_HEAD_SPREAD);
    // These two identifiers are literals, so their spelling must match the layout's exactly.
    spreadPivot = find (apvts, "spreadPivot");
    spreadSkew = find (apvts, "spreadSkew");
    feedback = find (apvts, PARAM_FEEDBACK);
    mix = find (apvts, PARAM_MIX);
    wetGain = find (apvts, PARAM_WET_GAIN);
    loopFeedback = find (apvts, PARAM_LOOP_FB);
    limiterOn = find (apvts, PARAM_LIMITER);
    fbBoost = find (apvts, PARAM_FB_BOOST);
    fbRms = find (apvts, PARAM_FB_RMS);
    modWave = find (apvts, PARAM_MOD_WAVE);
    midiEnabled = find (apvts, PARAM_MIDI_ENABLED);
    midiMode = find (apvts, PARAM_MIDI_MODE);
    midiStopMode = find (apvts, PARAM_MIDI_STOP_MODE);
    modRate = find (apvts, PARAM_MOD_RATE);
    modRateFree = find (apvts, PARAM_MOD_RATE_FREE);
    modRateSync = find (apvts, PARAM_MOD_RATE_SYNC);
    modDepth = find (apvts, PARAM_MOD_DEPTH);
    modDuration = find (apvts, PARAM_MOD_DURATION);
    modMode = find (apvts, PARAM_MOD_MODE);
    musicalMode = find (apvts, PARAM_MUSICAL_MODE);
    musicalPitch = find (apvts, PARAM_MUSICAL_PITCH);

    // The header gives the pointers no initial value, so a Value added to Head stays indeterminate
    // until it is assigned here. Index k pairs heads[k] with entry k of each identifier array.
    for (int k = 0; k < kNumHeads; ++k)
    {
        auto& h = heads[k];
        h.freq = find (apvts, headFreqIDStr[k]);
        h.q = find (apvts, headQIDStr[k]);
        h.gain = find (apvts, headGainIDStr[k]);
        h.lfoRate = find (apvts, headLfoRateIDStr[k]);
        h.lfoRateFree = find (apvts, headLfoRateFreeIDStr[k]);
        h.lfoRateSync = find (apvts, headLfoRateSyncIDStr[k]);
        h.lfoDepth = find (apvts, headLfoDepthIDStr[k]);
        h.lfoWave = find (apvts, headLfoWaveIDStr[k]);
        h.pan = find (apvts, headPanIDStr[k]);
        h.enabled = find (apvts, headEnabledIDStr[k]);
        h.midiEnabled = find (apvts, headMidiEnIDStr[k]);
        h.phaseL = find (apvts, headPhaseLIDStr[k]);
        h.phaseR = find (apvts, headPhaseRIDStr[k]);
        h.swap = find (apvts, headSwapIDStr[k]);
        h.modWave = find (apvts, headModWaveIDStr[k]);
        h.modRate = find (apvts, headModRateIDStr[k]);
        h.modRateFree = find (apvts, headModRateFreeIDStr[k]);
        h.modRateSync = find (apvts, headModRateSyncIDStr[k]);
        h.modDepth = find (apvts, headModDepthIDStr[k]);
        h.modDuration = find (apvts, headModDurationIDStr[k]);
        h.modPhaseOffset = find (apvts, headModPhaseOffIDStr[k]);
        h.drive = find (apvts, headDriveIDStr[k]);
        h.tremoloRate = find (apvts, headTremoRateIDStr[k]);
        h.tremoloDepth = find (apvts, headTremoDepIDStr[k]);
        h.ringFreq = find (apvts, headRingFreqIDStr[k]);
        h.ringMix = find (apvts, headRingMixIDStr[k]);
        h.resMode = find (apvts, headResModeIDStr[k]);
        h.resPitch = find (apvts, headResPitchIDStr[k]);
        h.resDecay = find (apvts, headResDecayIDStr[k]);
        h.resMix = find (apvts, headResMixIDStr[k]);
        h.offset = find (apvts, headOffsetIDStr[k]);
        h.offsetL = find (apvts, headOffsetLIDStr[k]);
        h.offsetR = find (apvts, headOffsetRIDStr[k]);
        h.eqLowCut = find (apvts, headEQLowCutIDStr[k]);
        h.eqHighCut = find (apvts, headEQHighCutIDStr[k]);
        h.eqEnable = find (apvts, headEQEnableIDStr[k]);
        h.resMidiTranspose = find (apvts, headResMidiTransposeIDStr[k]);
        h.ringMidiTranspose = find (apvts, headRingMidiTransposeIDStr[k]);
        // The same identifier as resPitch, but as the parameter object: the raw atomic serves for
        // reading the value, while a change the host should see has to go through the parameter.
        h.resPitchParameter = apvts.getParameter (headResPitchIDStr[k]);
        jassert (h.resPitchParameter != nullptr);
    }
}
