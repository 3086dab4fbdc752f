// processBlock and the per-sample engine: record the input into the loop, let
// every enabled head read and voice it, feed the heads back into the loop and
// mix, limit and publish the result. Audio thread; no allocation or lock.

#include "processor/PluginProcessor.h"

#include "processor/EngineMath.h"
#include "processor/VoiceChain.h"

void WendrelixAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    mtsConnected.store (MTS_HasMaster (mtsClient), std::memory_order_relaxed);

    if (! (sampleRate > 0.0) || loopBufferLength <= 0)
    {
        if (! buffer.hasBeenCleared())
            buffer.clear();
        return;
    }

    BlockControl bc;
    beginBlock (bc, buffer, midi);
    runMidiStage (bc, midi);
    lockStartPhases (bc);
    computeWetNormAndFeedbackLevel (bc);

    runSampleEngine (bc, buffer);
    publishBlockEnd (bc);
}

void WendrelixAudioProcessor::runSampleEngine (const BlockControl& bc, juce::AudioBuffer<float>& buffer)
{
    const int numChannels = std::min (2, bc.numChannels);
    float* channels[2] = { numChannels > 0 ? buffer.getWritePointer (0) : nullptr,
                           numChannels > 1 ? buffer.getWritePointer (1) : nullptr };

    for (int k = 0; k < kNumHeads; ++k)
        headAbsSumL[k] = headAbsSumR[k] = 0.0f;

    const bool boost = bc.fbBoostOn > 0.5f;
    const bool loopFeedbackOn = bc.loopFeedbackOn > 0.5f;
    const bool limiterOn = bc.limiterOn > 0.5f;

    float phase = bc.loopPhaseStart;
    double globalRun = bc.globalModPhaseStart;
    float level = inputLevel.load (std::memory_order_relaxed);
    int degree = diskDegree.load (std::memory_order_relaxed);
    int scopeIndex = scopeWriteIndex.load (std::memory_order_relaxed);

    for (int i = 0; i < bc.numSamples; ++i)
    {
        const float fb = feedbackSmooth.getNextValue();
        const float mix = mixSmooth.getNextValue();
        const float wetGain = wetGainSmooth.getNextValue();
        HeadGeometry geometry;
        geometry.loopLength = loopLengthSmooth.getNextValue();
        geometry.spread = spreadSmooth.getNextValue();
        geometry.pivot = pivotSmooth.getNextValue();
        geometry.skew = skewSmooth.getNextValue();
        geometry.minSpan = bc.minSpan;
        geometry.loopBufferLength = loopBufferLength;

        // Loop phase and the global modulator run in every sample.
        phase += 1.0f / geometry.loopLength;
        if (phase >= 1.0f)
            phase -= 1.0f;
        const double globalRate = bc.globalModRateHz >= 0.0f ? (double) bc.globalModRateHz
                                                              : (double) globalModRateSmooth.getNextValue();
        globalRun = wrapTurns (globalRun + globalRate / sampleRate);

        // Record the input plus last sample's feedback, or repeat the loop while frozen.
        const bool frozen = freezeLoop.load (std::memory_order_relaxed);
        if (frozen && ! freezeWasOn)
            frozenLength = geometry.loopLength;
        freezeWasOn = frozen;

        float inputPeak = 0.0f;
        float recorded0 = 0.0f;
        for (int c = 0; c < numChannels; ++c)
        {
            // A non-finite input would live on in every head's filter memory.
            const float raw = channels[c][i];
            const float in = isFiniteSample (raw) ? raw : 0.0f;
            const float rec = in + recordFeedback[c];
            loopLines[c].write (frozen ? readLoopLine (loopLines[c], frozenLength) : rec);
            recordFeedback[c] = 0.0f;
            if (c == 0)
                recorded0 = rec;
            inputPeak = std::max (inputPeak, std::abs (in));
        }
        level += (inputPeak - level) * (inputPeak > level ? 0.6f : 0.05f);
        inputLevel.store (level, std::memory_order_relaxed);

        float wetSum[2] = { 0.0f, 0.0f };
        float feedbackSum[2] = { 0.0f, 0.0f };
        for (int k = 0; k < kNumHeads; ++k)
            if (bc.headEnabled[k])
                runHead (k, bc, geometry, globalRun, wetSum, feedbackSum);

        const auto gains = equalPowerGains (mix);
        for (int c = 0; c < numChannels; ++c)
        {
            const float wetIn = wetSum[c] / bc.wetNorm;
            recordFeedback[c] = feedbackPaths[c].process (feedbackSum[c], bc.wetNorm, boost, loopFeedbackOn,
                                                          geometry.loopLength, fb, dcCoeff);

            const float dry = channels[c][i];
            const float limited = limitSample (gains.wet * wetIn * wetGain + gains.dry * dry, limiterOn);
            channels[c][i] = finiteOutput (limited, limiterOn);

            if (c == 0)
            {
                const int deg = (int) (phase * 360.0f) % kDiskRingSize;
                if (deg != degree)
                {
                    diskRing[deg].store (isFiniteSample (recorded0) ? recorded0 : 0.0f, std::memory_order_relaxed);
                    degree = deg;
                    diskDegree.store (deg, std::memory_order_relaxed);
                }

                scopeIndex = (scopeIndex + 1) % kScopeRingSize;
                scopeRing[scopeIndex].store (limited, std::memory_order_relaxed);
                scopeWriteIndex.store (scopeIndex, std::memory_order_relaxed);
            }
        }
    }

    loopPhase.store (phase, std::memory_order_relaxed);
    globalModRunPhase = globalRun;
    globalModPhase.store ((float) globalRun, std::memory_order_relaxed);
}

void WendrelixAudioProcessor::runHead (int k, const BlockControl& bc, const HeadGeometry& geometry,
                                       double globalRunPhase, float wetSum[2], float feedbackSum[2])
{
    int wave = 0;
    float depth = 0.0f;
    float duration = 1.0f;
    double phase = 0.0;

    if (bc.modPerHead <= 0.5f)
    {
        depth = globalModDepthSmooth.getNextValue() * (modFineGlobal.load (std::memory_order_relaxed) ? 0.05f : 1.0f);
        wave = bc.modWaveIndex;
        phase = globalRunPhase + (double) k * 0.125;
        duration = bc.modDuration;
    }
    else
    {
        wave = bc.headModWave[k];
        const double rate = bc.headModRateHz[k] >= 0.0f ? (double) bc.headModRateHz[k]
                                                         : (double) headModRateSmooth[k].getNextValue();
        depth = headModDepthSmooth[k].getNextValue() * (modFineHead[k].load (std::memory_order_relaxed) ? 0.05f : 1.0f);
        headModRunPhase[k] = wrapTurns (headModRunPhase[k] + rate / sampleRate);
        phase = headModRunPhase[k] + (double) bc.headModPhaseOffset[k];
        duration = bc.headModDuration[k];
    }
    const auto p = (float) wrapTurns (phase + 1.0);

    auto& mod = headMods[k];
    const float w = stepPositionModulator (mod, wave, p, depth, duration, sampleRate, modRandom);

    const float offset = headOffsetSmooth[k].getNextValue();
    const float offsetL = headOffsetLSmooth[k].getNextValue();
    const float offsetR = headOffsetRSmooth[k].getNextValue();
    const auto distances = headReadDistances (k, geometry, depth, w, offset, offsetL, offsetR);
    const auto read = headReaders[k].next (distances.left, distances.right, isJumpingWave (wave));

    runHeadVoice (k, bc, read, mod.durationGate, wetSum, feedbackSum);
}

void WendrelixAudioProcessor::runHeadVoice (int k, const BlockControl& bc, const HeadRead& read, float durationGate,
                                            float wetSum[2], float feedbackSum[2])
{
    tremPhase[k] = advancePhase (tremPhase[k], (double) bc.tremoloRateHz[k], sampleRate);
    ringPhase[k] = advancePhase (ringPhase[k], (double) bc.ringFreqHz[k], sampleRate);
    const float trem = tremoloGain (bc.tremoloDepth[k], (float) tremPhase[k]);
    const float ringSin = bc.ringMix[k] > 0.001f ? sinLookup ((float) ringPhase[k]) : 0.0f;

    const float lowCut = eqLowCutSmooth[k].getNextValue();
    const float highCut = eqHighCutSmooth[k].getNextValue();
    const auto rate = (float) sampleRate;
    const bool stereo = bc.numChannels > 1;

    for (int c = 0; c < (stereo ? 2 : 1); ++c)
    {
        const bool swap = bc.headSwapLR[k];
        const int line = c == 0 ? (stereo && swap ? 1 : 0) : (swap ? 0 : 1);
        float v = readLoopLine (loopLines[line], c == 0 ? read.left : read.right);
        if (read.weight < 1.0f)
            v = v * read.weight
                + readLoopLine (loopLines[line], c == 0 ? read.fromLeft : read.fromRight) * (1.0f - read.weight);

        if (c == 0 ? bc.headPhaseInvertL[k] : bc.headPhaseInvertR[k])
            v = -v;

        v = processHeadFilter (headFilters[k][c], v, bc.bpfCentreHz[k], bc.bpfQ[k], rate);
        if (bc.eqEnabled[k])
            v = processHeadEq (headEqs[k][c], v, lowCut, highCut, rate);

        // The feedback tap: after the duration gate, before the drive.
        const float tap = v * durationGate;
        float y = driveSample (tap, bc.headDrive[k]) * trem;

        const float ringGateValue = c == 0 ? ringGate[k].getNextValue() : ringGate[k].getCurrentValue();
        y = ringModulate (y, ringSin, bc.ringMix[k] * ringGateValue);

        const float resGateValue = c == 0 ? resGate[k].getNextValue() : resGate[k].getCurrentValue();
        if (bc.resMode[k] != 0)
            y = applyResonatorSlot (k, c, y, bc, resGateValue);

        float pan = 0.0f, gain = 0.0f, gate = 0.0f;
        if (c == 0)
        {
            pan = headPanLSmooth[k].getNextValue();
            gain = headGainSmooth[k].getNextValue();
            gate = headGate[k].getNextValue();
        }
        else
        {
            pan = headPanRSmooth[k].getCurrentValue();
            headPanRSmooth[k].getNextValue();
            gain = headGainSmooth[k].getCurrentValue();
            gate = headGate[k].getCurrentValue();
        }

        const float weight = gain * pan * gate;
        const float out = y * weight;
        wetSum[c] += out;
        feedbackSum[c] += tap * weight;
        (c == 0 ? headAbsSumL[k] : headAbsSumR[k]) += std::abs (out);
    }
}

void WendrelixAudioProcessor::publishBlockEnd (const BlockControl& bc)
{
    for (int k = 0; k < kNumHeads; ++k)
        headModPhase[k].store ((float) std::fmod ((double) bc.headModPhaseOffset[k] + headModRunPhase[k] + 1.0, 1.0),
                               std::memory_order_relaxed);

    const int n = std::max (1, bc.numSamples);
    const auto decay = (float) std::exp (-2.995732 * (double) bc.numSamples / sampleRate);
    for (int k = 0; k < kNumHeads; ++k)
    {
        headLevelL[k].store (updateMeter (meterStateL[k], headAbsSumL[k], n, decay), std::memory_order_relaxed);
        headLevelR[k].store (updateMeter (meterStateR[k], headAbsSumR[k], n, decay), std::memory_order_relaxed);
        headFbLevel[k] += (headAbsSumL[k] / (float) n - headFbLevel[k]) * 0.1f;
    }
}
