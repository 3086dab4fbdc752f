// Where each moving head reads and what it reads there: its position
// modulator, duration gate and read distances over a sub-block, then its
// loop reads with the crossfades of jumping waves. Audio thread; no
// allocation or lock.

#include "processor/PluginProcessor.h"

#include "processor/EngineMath.h"
#include "processor/PhaseRuns.h"
#include "processor/SmootherRun.h"
#include "processor/VoiceChain.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
// Whether every value lies in [0, 1) (false for NaN), two at a time.
bool allInTurn (const double* x, int n) noexcept
{
    int i = 0;
    bool inTurn = true;
#if defined(__SSE2__)
    const __m128d zero = _mm_setzero_pd(), one = _mm_set1_pd (1.0);
    __m128d all = _mm_castsi128_pd (_mm_set1_epi32 (-1));
    for (; i + 2 <= n; i += 2)
    {
        const __m128d v = _mm_loadu_pd (x + i);
        all = _mm_and_pd (all, _mm_and_pd (_mm_cmpge_pd (v, zero), _mm_cmplt_pd (v, one)));
    }
    inTurn = _mm_movemask_pd (all) == 3;
#endif
    for (; i < n; ++i)
        inTurn = inTurn && x[i] >= 0.0 && x[i] < 1.0;
    return inTurn;
}
} // namespace

bool WendrelixAudioProcessor::moveHead (int k, int rank, int numEnabled, const BlockControl& bc, SubBlock& sb,
                                        bool offsetHolds, bool offsetLHolds, bool offsetRHolds)
{
    static_assert (SubBlock::kMaxSamples <= HeadReader::kCrossfadeSamples, "a reader run takes a sub-block at once");
    const int n = sb.length;
    const bool globalMode = bc.modPerHead <= 0.5f;
    const int wave = globalMode ? bc.modWaveIndex : bc.headModWave[k];
    const float duration = globalMode ? bc.modDuration : bc.headModDuration[k];
    const bool gateAlwaysOpen = duration >= 0.9999f;
    HeadRun& r = headRuns[k];
    r.durationGateOpen = gateAlwaysOpen; // then every gate value is 1
    r.readFading = false;

    // A head whose loop shape, offsets and read place hold and whose
    // modulator is too shallow to move it reads one place over the whole
    // sub-block: only its phase and duration gate step. Its reader would
    // give back that place unchanged, and no random value is drawn.
    const auto& reader = headReaders[k];
    const bool mayHold = sb.geometryHolds && offsetHolds && offsetLHolds && offsetRHolds && reader.xfadeCount == 0
                         && ! reader.readL.isSmoothing() && ! reader.readR.isSmoothing();
    const auto holdsPlace = [&] (float depth)
    {
        const auto& geometry = sb.frames[0].geometry;
        const auto distances = headReadDistancesAt (headPlace (k, geometry), geometry, depth, 0.0f, r.offset[0],
                                                    r.offsetL[0], r.offsetR[0]);
        r.readDistance[0][0] = distances.left;
        r.readDistance[1][0] = distances.right;
        return distances.left == reader.readL.getTargetValue() && distances.right == reader.readR.getTargetValue();
    };

    // Nothing moves per sample: a steady global depth and an open gate.
    if (mayHold && globalMode && sb.globalDepthHolds && gateAlwaysOpen && sb.globalDepth[rank] <= 0.001f
        && holdsPlace (sb.globalDepth[rank]))
    {
        headMods[k].durationGate = 1.0f;
        return true;
    }

    // The modulator stage by stage over the sub-block: phases and depths,
    // the duration gate, then whether the head holds its place.
    float phases[SubBlock::kMaxSamples], depths[SubBlock::kMaxSamples];
    double runPhase = headModRunPhase[k];
    modulatorPhases (k, rank, numEnabled, bc, sb, runPhase, phases, depths);
    auto mod = headMods[k];
    durationGateRun (mod, phases, duration, sampleRate, r.durationGate, n);

    bool depthsHold = mayHold;
    for (int i = 0; i < n && depthsHold; ++i)
        depthsHold = depths[i] == depths[0] && depths[i] <= 0.001f;
    if (depthsHold && holdsPlace (depths[0]))
    {
        headMods[k] = mod;
        headModRunPhase[k] = runPhase;
        return true;
    }

    // The wave, the distances it asks for and what the reader makes of them.
    spreadHeldValue (r.offset, n, offsetHolds);
    spreadHeldValue (r.offsetL, n, offsetLHolds);
    spreadHeldValue (r.offsetR, n, offsetRHolds);
    float waves[SubBlock::kMaxSamples];
    positionWaveRun (mod, wave, phases, depths, r.durationGate, waves, n, modRandom);

    float wantedL[SubBlock::kMaxSamples], wantedR[SubBlock::kMaxSamples];
    if (sb.geometryHolds)
    {
        const auto& geometry = sb.frames[0].geometry;
        headReadDistancesRun (headPlace (k, geometry), geometry, depths, waves, r.offset, r.offsetL, r.offsetR,
                              wantedL, wantedR, n);
    }
    else
    {
        // A moving loop shape: each sample has its own place.
        HeadPlaceCache placeCache;
        for (int i = 0; i < n; ++i)
        {
            const auto& geometry = sb.frames[i].geometry;
            const auto distances = headReadDistancesAt (placeCache.get (k, geometry), geometry, depths[i], waves[i],
                                                        r.offset[i], r.offsetL[i], r.offsetR[i]);
            wantedL[i] = distances.left;
            wantedR[i] = distances.right;
        }
    }

    float* const read[2] = { r.readDistance[0], r.readDistance[1] };
    float* const from[2] = { r.fromDistance[0], r.fromDistance[1] };
    const bool fading = headReaders[k].nextRun (wantedL, wantedR, isJumpingWave (wave), read, from, r.readWeight, n);
    r.readFading = fading;
    headMods[k] = mod;
    headModRunPhase[k] = runPhase;

    bool steadyRead = ! fading;
    for (int i = 1; i < n && steadyRead; ++i)
        steadyRead = read[0][i] == read[0][0] && read[1][i] == read[1][0];
    if (fading)
    {
        steadyRead = true;
        for (int i = 0; i < n && steadyRead; ++i)
            steadyRead = r.readWeight[i] >= 1.0f && read[0][i] == read[0][0] && read[1][i] == read[1][0];
    }
    return steadyRead;
}

void WendrelixAudioProcessor::modulatorPhases (int k, int rank, int numEnabled, const BlockControl& bc,
                                               const SubBlock& sb, double& runPhase, float* phases,
                                               float* depths) noexcept
{
    // In global mode every head reads the shared run phase and its own step
    // of the global depth; in per-head mode the head's run phase steps here.
    const int n = sb.length;
    double runs[SubBlock::kMaxSamples];
    double phaseOffset = 0.0;
    bool runsInTurn = true; // every run phase in [0, 1)
    if (bc.modPerHead <= 0.5f)
    {
        phaseOffset = (double) k * 0.125;
        for (int i = 0; i < n; ++i)
        {
            depths[i] = sb.globalDepth[i * numEnabled + rank];
            runs[i] = sb.globalRunPhase[i];
        }
        runsInTurn = allInTurn (runs, n);
    }
    else
    {
        const HeadRun& r = headRuns[k];
        phaseOffset = (double) bc.headModPhaseOffset[k];
        // The fine switch is read once per sub-block.
        const float fine = modFineHead[k].load (std::memory_order_relaxed) ? 0.05f : 1.0f;
        for (int i = 0; i < n; ++i)
            depths[i] = r.modDepth[i] * fine;

        const double fixedRate = (double) bc.headModRateHz[k];
        double phase = runPhase;
        if (fixedRate >= 0.0)
        {
            const double step = phaseIncrement (fixedRate, sampleRate);
            runsInTurn = phase_runs::isPlainPhase (phase, step);
            runPhase = advancePhaseRun (phase, step, runs, n);
        }
        else
        {
            double steps[SubBlock::kMaxSamples];
            for (int i = 0; i < n; ++i)
                steps[i] = phaseIncrement ((double) r.modRate[i], sampleRate);
            runsInTurn = phase >= 0.0 && phase < 1.0 && allInTurn (steps, n);
            if (runsInTurn)
            {
                // A phase and a step in [0, 1) wrap with one subtraction, which
                // is the value advancePhase gives; the phase stays in [0, 1).
                for (int i = 0; i < n; ++i)
                {
                    phase += steps[i];
                    phase -= phase >= 1.0 ? 1.0 : 0.0;
                    runs[i] = phase;
                }
            }
            else
            {
                for (int i = 0; i < n; ++i)
                    runs[i] = phase = advancePhase (phase, steps[i]);
            }
            runPhase = phase;
        }
    }

    // With the run phase and the offset in [0, 1), run + offset + 1 lies in
    // [1, 3), where wrapTurns subtracts its whole part, 1 or 2.
    if (runsInTurn && phaseOffset >= 0.0 && phaseOffset < 1.0)
        for (int i = 0; i < n; ++i)
        {
            const double x = runs[i] + phaseOffset + 1.0;
            phases[i] = (float) (x - (x >= 2.0 ? 2.0 : 1.0));
        }
    else
        for (int i = 0; i < n; ++i)
            phases[i] = (float) wrapTurns (runs[i] + phaseOffset + 1.0);
}

void WendrelixAudioProcessor::readHead (int k, const BlockControl& bc, const SubBlock& sb, bool steadyRead)
{
    const int n = sb.length;
    const bool stereo = bc.numChannels > 1;
    const int numVoiceChannels = stereo ? 2 : 1;
    const bool swap = bc.headSwapLR[k];
    const int lines[2] = { stereo && swap ? 1 : 0, swap ? 0 : 1 };
    const bool invert[2] = { bc.headPhaseInvertL[k], bc.headPhaseInvertR[k] };
    HeadRun& r = headRuns[k];

    for (int c = 0; c < numVoiceChannels; ++c)
    {
        float* const v = r.voice[c];
        const auto& line = loopLines[lines[c]];
        if (! (steadyRead && readLoopLineRun (line, sb.writeIndexAt (lines[c], 0), sb.advance[lines[c]],
                                              r.readDistance[c][0], v, n)))
        {
            // A steady read that crosses the end of the line: a held head
            // has only its first distance.
            if (steadyRead)
                std::fill (r.readDistance[c] + 1, r.readDistance[c] + n, r.readDistance[c][0]);
            readLoopLineEach (line, sb.writeIndex[lines[c]], sb.advance[lines[c]], r.readDistance[c], v, n);
            if (! steadyRead && r.readFading)
            {
                float from[SubBlock::kMaxSamples];
                readLoopLineEach (line, sb.writeIndex[lines[c]], sb.advance[lines[c]], r.fromDistance[c], from, n);
                for (int i = 0; i < n; ++i)
                    if (r.readWeight[i] < 1.0f)
                        v[i] = v[i] * r.readWeight[i] + from[i] * (1.0f - r.readWeight[i]);
            }
        }
        if (invert[c])
            for (int i = 0; i < n; ++i)
                v[i] = -v[i];
    }
}
