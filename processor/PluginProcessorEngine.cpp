// processBlock and the per-sample engine: record the input into the loop, let
// every enabled head read and voice it, feed the heads back into the loop and
// mix, limit and publish the result. Audio thread; no allocation or lock.
//
// The samples run in sub-blocks shorter than the shortest read distance: the
// heads then read only samples recorded before the sub-block, so each head
// runs over the whole sub-block on its own before recording and output walk
// through it sample by sample. The result is the same as sample by sample.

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
    float* const channels[2] = { numChannels > 0 ? buffer.getWritePointer (0) : nullptr,
                                 numChannels > 1 ? buffer.getWritePointer (1) : nullptr };

    for (int k = 0; k < kNumHeads; ++k)
        headAbsSumL[k] = headAbsSumR[k] = 0.0f;

    int numEnabled = 0;
    for (int k = 0; k < kNumHeads; ++k)
        numEnabled += bc.headEnabled[k] ? 1 : 0;

    float phase = bc.loopPhaseStart;
    double globalRun = bc.globalModPhaseStart;
    float level = inputLevel.load (std::memory_order_relaxed);

    const int maxLength = subBlockLength (bc.minSpan);
    const bool recordFirst = bc.minSpan < 2.0f; // a head may read the sample just recorded
    SubBlock sb;
    sb.lineSize = (int) loopLines[0].samples.size();

    for (int start = 0; start < bc.numSamples; start += sb.length)
    {
        sb.start = start;
        sb.length = std::min (maxLength, bc.numSamples - start);
        stepSharedValues (sb, bc, phase, globalRun, numEnabled);

        float recorded0 = 0.0f;
        if (recordFirst)
            recorded0 = recordSample (sb.frames[0], channels, numChannels, start, level);
        for (int c = 0; c < 2; ++c)
        {
            sb.writeIndex[c] = loopLines[c].writeIndex;
            sb.advance[c] = ! recordFirst && c < numChannels ? 1 : 0;
            std::fill (sb.wetSum[c], sb.wetSum[c] + sb.length, 0.0f);
            std::fill (sb.feedbackSum[c], sb.feedbackSum[c] + sb.length, 0.0f);
        }

        for (int k = 0, rank = 0; k < kNumHeads; ++k)
            if (bc.headEnabled[k])
                runHead (k, rank++, numEnabled, bc, sb);

        for (int i = 0; i < sb.length; ++i)
        {
            if (! recordFirst)
                recorded0 = recordSample (sb.frames[i], channels, numChannels, start + i, level);
            mixAndFeedBack (sb, bc, channels, numChannels, i, recorded0);
        }
    }

    loopPhase.store (phase, std::memory_order_relaxed);
    globalModRunPhase = globalRun;
    globalModPhase.store ((float) globalRun, std::memory_order_relaxed);
}

void WendrelixAudioProcessor::stepSharedValues (SubBlock& sb, const BlockControl& bc, float& phase,
                                                double& globalRun, int numEnabled)
{
    const bool globalMode = bc.modPerHead <= 0.5f;
    const bool fixedRate = bc.globalModRateHz >= 0.0f;
    const double fixedStep = phaseIncrement ((double) bc.globalModRateHz, sampleRate);
    for (int i = 0; i < sb.length; ++i)
    {
        auto& f = sb.frames[i];
        f.feedback = feedbackSmooth.getNextValue();
        f.mix = mixSmooth.getNextValue();
        f.wetGain = wetGainSmooth.getNextValue();
        f.geometry.loopLength = loopLengthSmooth.getNextValue();
        f.geometry.spread = spreadSmooth.getNextValue();
        f.geometry.pivot = pivotSmooth.getNextValue();
        f.geometry.skew = skewSmooth.getNextValue();
        f.geometry.minSpan = bc.minSpan;
        f.geometry.loopBufferLength = loopBufferLength;

        // Loop phase and the global modulator run in every sample.
        phase += 1.0f / f.geometry.loopLength;
        if (phase >= 1.0f)
            phase -= 1.0f;
        f.loopPhase = phase;
        const double step = fixedRate ? fixedStep : phaseIncrement ((double) globalModRateSmooth.getNextValue(), sampleRate);
        globalRun = advancePhase (globalRun, step);
        f.globalRunPhase = globalRun;

        // Every enabled head takes its own step of the global depth, in head order.
        if (globalMode)
        {
            const float fine = modFineGlobal.load (std::memory_order_relaxed) ? 0.05f : 1.0f;
            for (int j = 0; j < numEnabled; ++j)
                sb.globalDepth[i * numEnabled + j] = globalModDepthSmooth.getNextValue() * fine;
        }
    }
}

float WendrelixAudioProcessor::recordSample (const SubBlockFrame& f, float* const channels[2], int numChannels,
                                             int sample, float& level)
{
    // Record the input plus last sample's feedback, or repeat the loop while frozen.
    const bool frozen = freezeLoop.load (std::memory_order_relaxed);
    if (frozen && ! freezeWasOn)
        frozenLength = f.geometry.loopLength;
    freezeWasOn = frozen;

    float recorded0 = 0.0f;
    float inputPeak = 0.0f;
    for (int c = 0; c < numChannels; ++c)
    {
        // A non-finite input would live on in every head's filter memory.
        const float raw = channels[c][sample];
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
    return recorded0;
}

void WendrelixAudioProcessor::runHead (int k, int rank, int numEnabled, const BlockControl& bc, SubBlock& sb)
{
    // The head's settings for the block and its state, held locally over the
    // sub-block so that the loop below keeps them in registers.
    const bool globalMode = bc.modPerHead <= 0.5f;
    const int wave = globalMode ? bc.modWaveIndex : bc.headModWave[k];
    const bool jumping = isJumpingWave (wave);
    const float duration = globalMode ? bc.modDuration : bc.headModDuration[k];
    const double phaseOffset = globalMode ? (double) k * 0.125 : (double) bc.headModPhaseOffset[k];
    const double fixedRate = (double) bc.headModRateHz[k];
    const double fixedStep = phaseIncrement (fixedRate, sampleRate);

    const bool stereo = bc.numChannels > 1;
    const int numVoiceChannels = stereo ? 2 : 1;
    const bool swap = bc.headSwapLR[k];
    const int lines[2] = { stereo && swap ? 1 : 0, swap ? 0 : 1 };
    const bool invert[2] = { bc.headPhaseInvertL[k], bc.headPhaseInvertR[k] };
    const float rate = (float) sampleRate;
    const float filterHz = bc.bpfCentreHz[k];
    const float filterQ = bc.bpfQ[k];
    const bool eqOn = bc.eqEnabled[k];
    const float drive = bc.headDrive[k];
    const float tremoloDepth = bc.tremoloDepth[k];
    const float ringMix = bc.ringMix[k];
    const bool resonatorOn = bc.resMode[k] != 0;
    const double tremoloStep = phaseIncrement ((double) bc.tremoloRateHz[k], sampleRate);
    const double ringStep = phaseIncrement ((double) bc.ringFreqHz[k], sampleRate);

    HeadPlaceCache placeCache;
    auto mod = headMods[k];
    auto reader = headReaders[k];
    HeadFilterState filters[2] = { headFilters[k][0], headFilters[k][1] };
    double tremolo = tremPhase[k], ring = ringPhase[k];
    double runPhase = headModRunPhase[k];
    Smoother modRate = headModRateSmooth[k], modDepth = headModDepthSmooth[k];
    Smoother offset = headOffsetSmooth[k], offsetL = headOffsetLSmooth[k], offsetR = headOffsetRSmooth[k];
    Smoother lowCutSmooth = eqLowCutSmooth[k], highCutSmooth = eqHighCutSmooth[k];
    Smoother panL = headPanLSmooth[k], panR = headPanRSmooth[k], gainSmooth = headGainSmooth[k];
    Smoother ringGateSmooth = ringGate[k], resGateSmooth = resGate[k], headGateSmooth = headGate[k];
    float absSum[2] = { 0.0f, 0.0f };

    for (int i = 0; i < sb.length; ++i)
    {
        // Position modulator and duration gate.
        float depth = 0.0f;
        double base = 0.0;
        if (globalMode)
        {
            depth = sb.globalDepth[i * numEnabled + rank];
            base = sb.frames[i].globalRunPhase;
        }
        else
        {
            const double step = fixedRate >= 0.0 ? fixedStep : phaseIncrement ((double) modRate.getNextValue(), sampleRate);
            depth = modDepth.getNextValue() * (modFineHead[k].load (std::memory_order_relaxed) ? 0.05f : 1.0f);
            runPhase = advancePhase (runPhase, step);
            base = runPhase;
        }
        const auto p = (float) wrapTurns (base + phaseOffset + 1.0);
        const float w = stepPositionModulator (mod, wave, p, depth, duration, sampleRate, modRandom);
        const float durationGate = mod.durationGate;

        // Where the head reads, and the fade from where it read before a jump.
        const float o = offset.getNextValue();
        const float oL = offsetL.getNextValue();
        const float oR = offsetR.getNextValue();
        const auto& geometry = sb.frames[i].geometry;
        const auto distances = headReadDistancesAt (placeCache.get (k, geometry), geometry, depth, w, o, oL, oR);
        const auto read = reader.next (distances.left, distances.right, jumping);

        // Oscillators and EQ corners move once per sample for both channels.
        tremolo = advancePhase (tremolo, tremoloStep);
        ring = advancePhase (ring, ringStep);
        const float trem = tremoloGain (tremoloDepth, (float) tremolo);
        const float ringSin = ringMix > 0.001f ? sinLookup ((float) ring) : 0.0f;
        const float lowCut = lowCutSmooth.getNextValue();
        const float highCut = highCutSmooth.getNextValue();

        for (int c = 0; c < numVoiceChannels; ++c)
        {
            const auto& line = loopLines[lines[c]];
            const int writeIndex = sb.writeIndexAt (lines[c], i);
            float v = readLoopLineAt (line, writeIndex, c == 0 ? read.left : read.right);
            if (read.weight < 1.0f)
                v = v * read.weight
                    + readLoopLineAt (line, writeIndex, c == 0 ? read.fromLeft : read.fromRight) * (1.0f - read.weight);
            if (invert[c])
                v = -v;

            v = processHeadFilter (filters[c], v, filterHz, filterQ, rate);
            if (eqOn)
                v = processHeadEq (headEqs[k][c], v, lowCut, highCut, rate);

            // The feedback tap: after the duration gate, before the drive.
            const float tap = v * durationGate;
            float y = driveSample (tap, drive) * trem;

            const float ringGateValue = c == 0 ? ringGateSmooth.getNextValue() : ringGateSmooth.getCurrentValue();
            y = ringModulate (y, ringSin, ringMix * ringGateValue);

            const float resGateValue = c == 0 ? resGateSmooth.getNextValue() : resGateSmooth.getCurrentValue();
            if (resonatorOn)
                y = applyResonatorSlot (k, c, y, bc, resGateValue);

            // The left pan, the gain and the head gate step in channel 0; the
            // right pan steps in channel 1 but is used as it stood before.
            float pan = 0.0f, gain = 0.0f, gate = 0.0f;
            if (c == 0)
            {
                pan = panL.getNextValue();
                gain = gainSmooth.getNextValue();
                gate = headGateSmooth.getNextValue();
            }
            else
            {
                pan = panR.getCurrentValue();
                panR.getNextValue();
                gain = gainSmooth.getCurrentValue();
                gate = headGateSmooth.getCurrentValue();
            }

            const float weight = gain * pan * gate;
            const float out = y * weight;
            sb.wetSum[c][i] += out;
            sb.feedbackSum[c][i] += tap * weight;
            absSum[c] += std::abs (out);
        }
    }

    headMods[k] = mod;
    headReaders[k] = reader;
    headFilters[k][0] = filters[0];
    headFilters[k][1] = filters[1];
    tremPhase[k] = tremolo;
    ringPhase[k] = ring;
    headModRunPhase[k] = runPhase;
    headModRateSmooth[k] = modRate;
    headModDepthSmooth[k] = modDepth;
    headOffsetSmooth[k] = offset;
    headOffsetLSmooth[k] = offsetL;
    headOffsetRSmooth[k] = offsetR;
    eqLowCutSmooth[k] = lowCutSmooth;
    eqHighCutSmooth[k] = highCutSmooth;
    headPanLSmooth[k] = panL;
    headPanRSmooth[k] = panR;
    headGainSmooth[k] = gainSmooth;
    ringGate[k] = ringGateSmooth;
    resGate[k] = resGateSmooth;
    headGate[k] = headGateSmooth;
    headAbsSumL[k] += absSum[0];
    headAbsSumR[k] += absSum[1];
}

void WendrelixAudioProcessor::mixAndFeedBack (const SubBlock& sb, const BlockControl& bc, float* const channels[2],
                                              int numChannels, int i, float recorded0)
{
    const auto& f = sb.frames[i];
    const bool limiterOn = bc.limiterOn > 0.5f;
    const auto gains = equalPowerGains (f.mix);
    const int sample = sb.start + i;

    for (int c = 0; c < numChannels; ++c)
    {
        const float wetIn = sb.wetSum[c][i] / bc.wetNorm;
        recordFeedback[c] = feedbackPaths[c].process (sb.feedbackSum[c][i], bc.wetNorm, bc.fbBoostOn > 0.5f,
                                                      bc.loopFeedbackOn > 0.5f, f.geometry.loopLength, f.feedback, dcCoeff);

        const float dry = channels[c][sample];
        const float limited = limitSample (gains.wet * wetIn * f.wetGain + gains.dry * dry, limiterOn);
        channels[c][sample] = finiteOutput (limited, limiterOn);

        if (c == 0)
        {
            const int deg = (int) (f.loopPhase * 360.0f) % kDiskRingSize;
            if (deg != diskDegree.load (std::memory_order_relaxed))
            {
                diskRing[deg].store (isFiniteSample (recorded0) ? recorded0 : 0.0f, std::memory_order_relaxed);
                diskDegree.store (deg, std::memory_order_relaxed);
            }

            const int idx = (scopeWriteIndex.load (std::memory_order_relaxed) + 1) % kScopeRingSize;
            scopeRing[idx].store (limited, std::memory_order_relaxed);
            scopeWriteIndex.store (idx, std::memory_order_relaxed);
        }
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
