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
#include "processor/PhaseRuns.h"
#include "processor/SinLookupRun.h"
#include "processor/SmootherRun.h"
#include "processor/SoftClipRuns.h"
#include "processor/HeadFilterLanesWide.h"
#include "processor/VoiceChain.h"

namespace
{
// n samples written into the line from its write position on, in stretches
// up to its end.
void writeLoopRun (LoopLine& line, const float* x, int n) noexcept
{
    const int size = (int) line.samples.size();
    float* const s = line.samples.data();
    int w = line.writeIndex;
    for (int i = 0; i < n;)
    {
        const int m = std::min (n - i, size - w);
        std::copy (x + i, x + i + m, s + w);
        i += m;
        w += m;
        if (w >= size)
            w = 0;
    }
    line.writeIndex = w;
}
} // namespace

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
    healNonFiniteState();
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
    SubBlock& sb = subBlock;
    sb.lineSize = (int) loopLines[0].samples.size();

    for (int start = 0; start < bc.numSamples; start += sb.length)
    {
        sb.start = start;
        sb.length = std::min (maxLength, bc.numSamples - start);
        stepSharedValues (sb, bc, phase, globalRun, numEnabled);

        float recordedFirst = 0.0f;
        if (recordFirst)
            recordedFirst = recordSample (sb.loopLength[0], channels, numChannels, start, level);
        for (int c = 0; c < 2; ++c)
        {
            sb.writeIndex[c] = loopLines[c].writeIndex;
            sb.advance[c] = ! recordFirst && c < numChannels ? 1 : 0;
            fillRun (sb.wetSum[c], sb.length, 0.0f);
            fillRun (sb.feedbackSum[c], sb.length, 0.0f);
        }

        for (int k = 0, rank = 0; k < kNumHeads; ++k)
            if (bc.headEnabled[k])
                runHeadFront (k, rank++, numEnabled, bc, sb);
        filterHeads (bc, sb);
        for (int k = 0; k < kNumHeads; ++k)
            if (bc.headEnabled[k])
                runHeadBack (k, bc, sb);

        finishSubBlock (sb, bc, channels, numChannels, recordFirst, recordedFirst, level);
    }

    loopPhase.store (phase, std::memory_order_relaxed);
    globalModRunPhase = globalRun;
    globalModPhase.store ((float) globalRun, std::memory_order_relaxed);
}

void WendrelixAudioProcessor::stepSharedValues (SubBlock& sb, const BlockControl& bc, float& phase,
                                                double& globalRun, int numEnabled)
{
    const int n = sb.length;
    nextSmoothedValues (feedbackSmooth, sb.feedback, n);
    nextSmoothedValues (wetGainSmooth, sb.wetGain, n);
    float mix[SubBlock::kMaxSamples];
    if (nextSmoothedValues (mixSmooth, mix, n))
    {
        const auto gains = equalPowerGains (mix[0]);
        fillRun (sb.mixWet, n, gains.wet);
        fillRun (sb.mixDry, n, gains.dry);
    }
    else
    {
        for (int i = 0; i < n; ++i)
        {
            const auto gains = equalPowerGains (mix[i]);
            sb.mixWet[i] = gains.wet;
            sb.mixDry[i] = gains.dry;
        }
    }

    float spread[SubBlock::kMaxSamples], pivot[SubBlock::kMaxSamples], skew[SubBlock::kMaxSamples];
    const bool lengthHolds = nextSmoothedValues (loopLengthSmooth, sb.loopLength, n);
    const bool spreadHolds = takeSmoothedValues (spreadSmooth, spread, n);
    const bool pivotHolds = takeSmoothedValues (pivotSmooth, pivot, n);
    const bool skewHolds = takeSmoothedValues (skewSmooth, skew, n);
    const bool holds = lengthHolds && spreadHolds && pivotHolds && skewHolds;
    sb.geometryHolds = holds;
    if (! holds)
    {
        spreadHeldValue (spread, n, spreadHolds);
        spreadHeldValue (pivot, n, pivotHolds);
        spreadHeldValue (skew, n, skewHolds);
    }
    for (int i = 0; i < (holds ? 1 : n); ++i)
        sb.frames[i].geometry = { sb.loopLength[i], spread[i], pivot[i], skew[i], bc.minSpan, loopBufferLength };

    // The loop phase and the global modulator run in every sample.
    if (lengthHolds)
    {
        phase = advanceLoopPhaseRun (phase, 1.0f / sb.loopLength[0], sb.loopPhase, n);
    }
    else
    {
        for (int i = 0; i < n; ++i)
        {
            phase += 1.0f / sb.loopLength[i];
            if (phase >= 1.0f)
                phase -= 1.0f;
            sb.loopPhase[i] = phase;
        }
    }

    const bool fixedRate = bc.globalModRateHz >= 0.0f;
    if (fixedRate || ! globalModRateSmooth.isSmoothing())
    {
        // A smoother at rest gives its target at every step.
        const double rate = fixedRate ? (double) bc.globalModRateHz : (double) globalModRateSmooth.getTargetValue();
        globalRun = advancePhaseRun (globalRun, phaseIncrement (rate, sampleRate), sb.globalRunPhase, n);
    }
    else
    {
        for (int i = 0; i < n; ++i)
        {
            globalRun = advancePhase (globalRun, phaseIncrement ((double) globalModRateSmooth.getNextValue(), sampleRate));
            sb.globalRunPhase[i] = globalRun;
        }
    }

    // Every enabled head takes its own step of the global depth, in head
    // order. The fine switch is taken once per sub-block.
    sb.globalDepthHolds = false;
    if (bc.modPerHead <= 0.5f && numEnabled > 0)
    {
        sb.globalDepthHolds = nextSmoothedValues (globalModDepthSmooth, sb.globalDepth, n * numEnabled);
        if (modFineGlobal.load (std::memory_order_relaxed))
            for (int j = 0; j < n * numEnabled; ++j)
                sb.globalDepth[j] *= 0.05f;
    }
}

float WendrelixAudioProcessor::recordSample (float loopLength, float* const channels[2], int numChannels, int sample,
                                             float& level)
{
    // Record the input plus last sample's feedback, or repeat the loop while frozen.
    const bool frozen = freezeLoop.load (std::memory_order_relaxed);
    if (frozen && ! freezeWasOn)
        frozenLength = loopLength;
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

void WendrelixAudioProcessor::recordSubBlock (const SubBlock& sb, float* const channels[2], int numChannels,
                                              const float (&feedbackOut)[2][SubBlock::kMaxSamples], float* recorded0,
                                              float& level)
{
    // As recordSample over the sub-block; each sample takes the feedback of
    // the one before it, the first what the last sub-block left. The freeze
    // switch is taken once per sub-block.
    const int n = sb.length;
    const bool frozen = freezeLoop.load (std::memory_order_relaxed);
    if (frozen && ! freezeWasOn)
        frozenLength = sb.loopLength[0];
    freezeWasOn = frozen;

    float in[2][SubBlock::kMaxSamples];
    float recorded1[SubBlock::kMaxSamples];
    for (int c = 0; c < numChannels; ++c)
    {
        // A non-finite input would live on in every head's filter memory.
        const float* const raw = channels[c] + sb.start;
        for (int i = 0; i < n; ++i)
            in[c][i] = isFiniteSample (raw[i]) ? raw[i] : 0.0f;

        float* const rec = c == 0 ? recorded0 : recorded1;
        rec[0] = in[c][0] + recordFeedback[c];
        for (int i = 1; i < n; ++i)
            rec[i] = in[c][i] + feedbackOut[c][i - 1];

        auto& line = loopLines[c];
        if (frozen)
            for (int i = 0; i < n; ++i)
                line.write (readLoopLine (line, frozenLength));
        else
            writeLoopRun (line, rec, n);
    }
    if (numChannels == 0)
        fillRun (recorded0, n, 0.0f);

    float peak[SubBlock::kMaxSamples];
    if (numChannels > 1)
        for (int i = 0; i < n; ++i)
            peak[i] = std::max (std::abs (in[0][i]), std::abs (in[1][i]));
    else if (numChannels == 1)
        for (int i = 0; i < n; ++i)
            peak[i] = std::abs (in[0][i]);
    else
        fillRun (peak, n, 0.0f);

    for (int i = 0; i < n; ++i)
        level += (peak[i] - level) * (peak[i] > level ? 0.6f : 0.05f);
    inputLevel.store (level, std::memory_order_relaxed);
}

namespace
{
// A head whose EQ corners move in the sub-block: its sections follow them
// sample by sample, so each channel runs alone.
void filterVoicesMovingEq (HeadFilterState* filters, HeadEqState* eqs, HeadRun& r, int n, int numChannels,
                           float centreHz, float q, float rate) noexcept
{
    for (int c = 0; c < numChannels; ++c)
        updateHeadFilter (filters[c], centreHz, q, rate);
    for (int i = 0; i < n; ++i)
        for (int c = 0; c < numChannels; ++c)
            r.voice[c][i] = processHeadEq (eqs[c], stepHeadFilter (filters[c], r.voice[c][i]), r.lowCut[i],
                                           r.highCut[i], rate);
}
} // namespace

void WendrelixAudioProcessor::runHeadFront (int k, int rank, int numEnabled, const BlockControl& bc, SubBlock& sb)
{
    const int n = sb.length;
    const bool globalMode = bc.modPerHead <= 0.5f;
    const bool stereo = bc.numChannels > 1;
    const float tremoloDepth = bc.tremoloDepth[k];
    const float ringMix = bc.ringMix[k];
    const bool resonatorOn = bc.resMode[k] != 0;

    HeadRun& r = headRuns[k];

    // The smoothers step independently of each other, so each gives its
    // values for the whole sub-block at once.
    const bool offsetHolds = takeSmoothedValues (headOffsetSmooth[k], r.offset, n);
    const bool offsetLHolds = takeSmoothedValues (headOffsetLSmooth[k], r.offsetL, n);
    const bool offsetRHolds = takeSmoothedValues (headOffsetRSmooth[k], r.offsetR, n);
    const bool eqOn = bc.eqEnabled[k];
    const bool lowCutHolds = eqOn ? takeSmoothedValues (eqLowCutSmooth[k], r.lowCut, n)
                                  : skipSmoothedValues (eqLowCutSmooth[k], n);
    const bool highCutHolds = eqOn ? takeSmoothedValues (eqHighCutSmooth[k], r.highCut, n)
                                   : skipSmoothedValues (eqHighCutSmooth[k], n);
    if (eqOn && ! (lowCutHolds && highCutHolds))
    {
        spreadHeldValue (r.lowCut, n, lowCutHolds);
        spreadHeldValue (r.highCut, n, highCutHolds);
    }
    const bool ringGateHolds = takeSmoothedValues (ringGate[k], r.ringGate, n);
    // A held gate gives every sample the same mix: unless it is above the
    // threshold the ring modulator passes the signal as it is.
    const bool ringOn = ! ringGateHolds || ringMix * r.ringGate[0] > 0.001f;
    if (ringOn)
        spreadHeldValue (r.ringGate, n, ringGateHolds);
    const bool tremoloOn = tremoloDepth > 0.001f;
    if (resonatorOn)
        nextSmoothedValues (resGate[k], r.resGate, n);
    else
        skipSmoothedValues (resGate[k], n);

    // Pan, gain and head gate; the right pan is used as it stood before its
    // step, and only steps when there is a right channel.
    const bool panLHolds = takeSmoothedValues (headPanLSmooth[k], r.pan[0], n);
    const bool gainHolds = takeSmoothedValues (headGainSmooth[k], r.gain, n);
    const bool gateHolds = takeSmoothedValues (headGate[k], r.gate, n);
    const bool panRHolds = ! stereo || ! headPanRSmooth[k].isSmoothing();
    if (stereo)
        currentSmoothedValues (headPanRSmooth[k], r.pan[1], n);
    const bool weightsHold = panLHolds && panRHolds && gainHolds && gateHolds;
    if (! weightsHold)
    {
        spreadHeldValue (r.pan[0], n, panLHolds);
        spreadHeldValue (r.gain, n, gainHolds);
        spreadHeldValue (r.gate, n, gateHolds);
    }
    if (! globalMode)
    {
        if (bc.headModRateHz[k] < 0.0f)
            nextSmoothedValues (headModRateSmooth[k], r.modRate, n);
        nextSmoothedValues (headModDepthSmooth[k], r.modDepth, n);
    }

    const bool steadyRead = moveHead (k, rank, numEnabled, bc, sb, offsetHolds, offsetLHolds, offsetRHolds);

    // Tremolo and ring oscillators.
    {
        const double tremoloStep = phaseIncrement ((double) bc.tremoloRateHz[k], sampleRate);
        const double ringStep = phaseIncrement ((double) bc.ringFreqHz[k], sampleRate);
        double tremolo = tremPhase[k], ring = ringPhase[k];
        if (tremoloOn || ringOn)
        {
            // The phases step one by one; their sines are looked up four at a time.
            float tremoloPhases[SubBlock::kMaxSamples], ringPhases[SubBlock::kMaxSamples];
            advancePhasePair (tremolo, tremoloStep, ring, ringStep, tremoloPhases, ringPhases, n);
            if (tremoloOn)
            {
                sinLookupRun (tremoloPhases, r.trem, n);
                for (int i = 0; i < n; ++i)
                    r.trem[i] = 1.0f - 0.5f * tremoloDepth * (1.0f - r.trem[i]);
            }
            else
            {
                fillRun (r.trem, n, 1.0f);
            }
            if (ringMix > 0.001f)
                sinLookupRun (ringPhases, r.ringSin, n);
            else
                fillRun (r.ringSin, n, 0.0f);
        }
        else
        {
            // Silent oscillators still run, so that they stand where they would.
            advancePhasePair (tremolo, tremoloStep, ring, ringStep, nullptr, nullptr, n);
        }
        tremPhase[k] = tremolo;
        ringPhase[k] = ring;
    }

    readHead (k, bc, sb, steadyRead);

    r.eqOn = eqOn;
    r.eqCornersHold = lowCutHolds && highCutHolds;
    r.tremoloOn = tremoloOn;
    r.ringOn = ringOn;
    r.weightsHold = weightsHold;
}

void WendrelixAudioProcessor::filterHeads (const BlockControl& bc, const SubBlock& sb)
{
    const int n = sb.length;
    const int numChannels = bc.numChannels > 1 ? 2 : 1;
    const float rate = (float) sampleRate;

    // Eight lanes per register where the processor has AVX, else four.
    const bool wide = wideLanesAvailable();
    const int width = wide ? 8 : 4;
    FilterLane lanes[8];
    int used = 0;
    const auto runLanes = [&]
    {
        if (used > 0 && wide)
            processWideFilterLanes (lanes, n);
        else if (used > 0)
        {
            const FilterLane four[4] = { lanes[0], lanes[1], lanes[2], lanes[3] };
            processFilterLanes (four, n);
        }
        for (auto& lane : lanes)
            lane = {};
        used = 0;
    };

    // The heads with held EQ share registers first, then those without, so
    // that a register runs the EQ only where a lane needs it.
    for (const bool withEq : { true, false })
    {
        for (int k = 0; k < kNumHeads; ++k)
        {
            if (! bc.headEnabled[k])
                continue;
            auto& r = headRuns[k];
            if (r.eqOn && ! r.eqCornersHold)
            {
                if (withEq)
                    filterVoicesMovingEq (headFilters[k], headEqs[k], r, n, numChannels, bc.bpfCentreHz[k], bc.bpfQ[k],
                                          rate);
                continue;
            }
            if (r.eqOn != withEq)
                continue;
            for (int c = 0; c < numChannels; ++c)
            {
                updateHeadFilter (headFilters[k][c], bc.bpfCentreHz[k], bc.bpfQ[k], rate);
                Biquad* sections = nullptr;
                if (withEq)
                {
                    auto& eq = headEqs[k][c];
                    if (r.lowCut[0] != eq.cachedLowCut || r.highCut[0] != eq.cachedHighCut || rate != eq.cachedRate)
                        updateHeadEqCoefficients (eq, r.lowCut[0], r.highCut[0], rate);
                    sections = eq.sections;
                }
                lanes[used++] = { &headFilters[k][c], sections, r.voice[c] };
                if (used == width)
                    runLanes();
            }
        }
        runLanes();
    }
}

void WendrelixAudioProcessor::finishSubBlock (const SubBlock& sb, const BlockControl& bc, float* const channels[2],
                                              int numChannels, bool recordedFirst, float recordedFirstSample,
                                              float& level)
{
    const int n = sb.length;

    // The feedback of each sample comes from the heads' sums alone, so each
    // channel's path runs through the sub-block before the recording takes
    // it, one sample later.
    float feedbackOut[2][SubBlock::kMaxSamples];
    const bool boost = bc.fbBoostOn > 0.5f;
    const bool loopFeedbackOn = bc.loopFeedbackOn > 0.5f;
    for (int c = 0; c < numChannels; ++c)
        feedbackPaths[c].processRun (sb.feedbackSum[c], sb.loopLength, sb.feedback, feedbackOut[c], n, bc.wetNorm,
                                     boost, loopFeedbackOn, dcCoeff);

    float recorded0[SubBlock::kMaxSamples];
    if (recordedFirst)
        recorded0[0] = recordedFirstSample;
    else
        recordSubBlock (sb, channels, numChannels, feedbackOut, recorded0, level);
    for (int c = 0; c < numChannels; ++c)
        recordFeedback[c] = feedbackOut[c][n - 1];

    // The mix reads the input before it is replaced by the output.
    const bool limiterOn = bc.limiterOn > 0.5f;
    for (int c = 0; c < numChannels; ++c)
    {
        float* const io = channels[c] + sb.start;
        const float* const wet = sb.wetSum[c];
        float mixed[SubBlock::kMaxSamples];
        for (int i = 0; i < n; ++i)
            mixed[i] = sb.mixWet[i] * (wet[i] / bc.wetNorm) * sb.wetGain[i] + sb.mixDry[i] * io[i];
        if (limiterOn)
            limitRun (mixed, n);

        if (c == 0)
            publishDiskAndScope (sb, recorded0, mixed);

        if (limiterOn)
            for (int i = 0; i < n; ++i)
                io[i] = finiteOutput (mixed[i], true);
        else
            for (int i = 0; i < n; ++i)
                io[i] = finiteOutput (mixed[i], false);
    }
}

void WendrelixAudioProcessor::publishDiskAndScope (const SubBlock& sb, const float* recorded0, const float* output)
{
    // Each degree of the turning loop keeps the sample recorded as the loop
    // entered it; the scope gets every output sample, non-finite ones too.
    const int n = sb.length;
    const float* const phases = sb.loopPhase;
    int degree = diskDegree.load (std::memory_order_relaxed);
    const auto degreeAt = [phases] (int i) { return (int) (phases[i] * 360.0f); };
    const auto enter = [&] (int i, int deg)
    {
        deg %= kDiskRingSize;
        if (deg == degree)
            return;
        diskRing[deg].store (isFiniteSample (recorded0[i]) ? recorded0[i] : 0.0f, std::memory_order_relaxed);
        degree = deg;
    };
    if (phases[n - 1] >= phases[0])
    {
        // The phase rises through the sub-block without wrapping, so the
        // degrees rise too: each one the loop enters is found by halving.
        int i = 0;
        int deg = degreeAt (0);
        enter (0, deg);
        const int last = degreeAt (n - 1);
        while (deg < last)
        {
            int lo = i + 1, hi = n - 1; // the first sample past degree deg lies in [lo, hi]
            while (lo < hi)
            {
                const int mid = (lo + hi) / 2;
                if (degreeAt (mid) > deg)
                    hi = mid;
                else
                    lo = mid + 1;
            }
            i = lo;
            deg = degreeAt (i);
            enter (i, deg);
        }
    }
    else
    {
        for (int i = 0; i < n; ++i)
            enter (i, degreeAt (i));
    }
    diskDegree.store (degree, std::memory_order_relaxed);

    // The entries first, then the index of the last.
    static_assert ((kScopeRingSize & (kScopeRingSize - 1)) == 0);
    int index = scopeWriteIndex.load (std::memory_order_relaxed);
    for (int i = 0; i < n; ++i)
    {
        index = (index + 1) & (kScopeRingSize - 1);
        scopeRing[index].store (output[i], std::memory_order_relaxed);
    }
    scopeWriteIndex.store (index, std::memory_order_relaxed);
}

void WendrelixAudioProcessor::publishBlockEnd (const BlockControl& bc)
{
    for (int k = 0; k < kNumHeads; ++k)
        headModPhase[k].store ((float) wrapTurns ((double) bc.headModPhaseOffset[k] + headModRunPhase[k] + 1.0),
                               std::memory_order_relaxed);

    const int n = std::max (1, bc.numSamples);
    // The meters' fall per block changes only with the block length or the rate.
    if (bc.numSamples != meterDecayBlock || sampleRate != meterDecayRate)
    {
        meterDecay = (float) std::exp (-2.995732 * (double) bc.numSamples / sampleRate);
        meterDecayBlock = bc.numSamples;
        meterDecayRate = sampleRate;
    }
    const float decay = meterDecay;
    for (int k = 0; k < kNumHeads; ++k)
    {
        headLevelL[k].store (updateMeter (meterStateL[k], headAbsSumL[k], n, decay), std::memory_order_relaxed);
        headLevelR[k].store (updateMeter (meterStateR[k], headAbsSumR[k], n, decay), std::memory_order_relaxed);
        headFbLevel[k] += (headAbsSumL[k] / (float) n - headFbLevel[k]) * 0.1f;
    }
}
