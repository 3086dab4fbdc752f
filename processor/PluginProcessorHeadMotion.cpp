// Where each moving head reads and what it reads there: its position
// modulator, duration gate and read distances over a sub-block, then its
// loop reads with the crossfades of jumping waves. Audio thread; no
// allocation or lock.

#include "processor/PluginProcessor.h"

#include "processor/EngineMath.h"
#include "processor/SmootherRun.h"
#include "processor/VoiceChain.h"

bool WendrelixAudioProcessor::moveHead (int k, int rank, int numEnabled, const BlockControl& bc, SubBlock& sb,
                                        bool offsetHolds, bool offsetLHolds, bool offsetRHolds)
{
    const int n = sb.length;
    const bool globalMode = bc.modPerHead <= 0.5f;
    const int wave = globalMode ? bc.modWaveIndex : bc.headModWave[k];
    const bool jumping = isJumpingWave (wave);
    const float duration = globalMode ? bc.modDuration : bc.headModDuration[k];
    const double phaseOffset = globalMode ? (double) k * 0.125 : (double) bc.headModPhaseOffset[k];
    const double fixedRate = (double) bc.headModRateHz[k];
    const double fixedStep = phaseIncrement (fixedRate, sampleRate);
    const bool offsetsHold = offsetHolds && offsetLHolds && offsetRHolds;

    HeadRun& r = headRuns[k];

    // The modulator's depth and phase at sample i; the head's own run phase
    // steps here in per-head mode.
    const auto modulatorAt = [&] (int i, double& runPhase, float& depth) -> double
    {
        if (globalMode)
        {
            depth = sb.globalDepth[i * numEnabled + rank];
            return sb.globalRunPhase[i];
        }
        const double step = fixedRate >= 0.0 ? fixedStep : phaseIncrement ((double) r.modRate[i], sampleRate);
        depth = r.modDepth[i] * (modFineHead[k].load (std::memory_order_relaxed) ? 0.05f : 1.0f);
        runPhase = advancePhase (runPhase, step);
        return runPhase;
    };

    // A head whose loop shape, offsets and read place hold and whose
    // modulator is too shallow to move it reads one place over the whole
    // sub-block: only its phase and duration gate step. Its reader would
    // give back that place unchanged, and no random value is drawn.
    bool durationGateOpen = false; // the gate stands at 1 for the whole sub-block
    const auto holdHead = [&]() -> bool
    {
        const auto& reader = headReaders[k];
        if (! sb.geometryHolds || ! offsetsHold || reader.xfadeCount != 0 || reader.readL.isSmoothing()
            || reader.readR.isSmoothing())
            return false;

        auto mod = headMods[k];
        double runPhase = headModRunPhase[k];
        float firstDepth = 0.0f;
        const bool gateAlwaysOpen = duration >= 0.9999f;
        if (globalMode && sb.globalDepthHolds && gateAlwaysOpen)
        {
            // Nothing moves per sample.
            firstDepth = sb.globalDepth[rank];
            if (! (firstDepth <= 0.001f))
                return false;
            mod.durationGate = 1.0f;
        }
        else
        {
            for (int i = 0; i < n; ++i)
            {
                float depth = 0.0f;
                const double base = modulatorAt (i, runPhase, depth);
                if (i == 0)
                    firstDepth = depth;
                if (! (depth == firstDepth && depth <= 0.001f))
                    return false;
                if (gateAlwaysOpen)
                    mod.durationGate = 1.0f;
                else
                    stepDurationGate (mod, (float) wrapTurns (base + phaseOffset + 1.0), duration, sampleRate);
                r.durationGate[i] = mod.durationGate;
            }
        }

        const auto& geometry = sb.frames[0].geometry;
        const auto distances = headReadDistancesAt (headPlace (k, geometry), geometry, firstDepth, 0.0f, r.offset[0],
                                                    r.offsetL[0], r.offsetR[0]);
        if (distances.left != reader.readL.getTargetValue() || distances.right != reader.readR.getTargetValue())
            return false;
        r.readDistance[0][0] = distances.left;
        r.readDistance[1][0] = distances.right;
        headMods[k] = mod;
        headModRunPhase[k] = runPhase;
        durationGateOpen = globalMode && sb.globalDepthHolds && gateAlwaysOpen;
        return true;
    };

    // Position modulator, duration gate and where the head reads. A steady
    // loop shape gives the head one place and one spacing for the sub-block.
    bool steadyRead = true;
    const auto trackHead = [&] (auto geometryHolds)
    {
        const HeadGeometry steadyGeometry = sb.frames[0].geometry;
        HeadPlaceCache placeCache;
        const float steadyPlace = geometryHolds ? headPlace (k, steadyGeometry) : 0.0f;
        auto mod = headMods[k];
        auto reader = headReaders[k];
        double runPhase = headModRunPhase[k];
        for (int i = 0; i < n; ++i)
        {
            float depth = 0.0f;
            const double base = modulatorAt (i, runPhase, depth);
            const auto p = (float) wrapTurns (base + phaseOffset + 1.0);
            const float w = stepPositionModulator (mod, wave, p, depth, duration, sampleRate, modRandom);
            r.durationGate[i] = mod.durationGate;

            const auto& geometry = geometryHolds ? steadyGeometry : sb.frames[i].geometry;
            const float place = geometryHolds ? steadyPlace : placeCache.get (k, geometry);
            const auto distances = headReadDistancesAt (place, geometry, depth, w, r.offset[i], r.offsetL[i], r.offsetR[i]);
            const auto read = reader.next (distances.left, distances.right, jumping);
            r.readDistance[0][i] = read.left;
            r.readDistance[1][i] = read.right;
            r.fromDistance[0][i] = read.fromLeft;
            r.fromDistance[1][i] = read.fromRight;
            r.readWeight[i] = read.weight;
            steadyRead = steadyRead && read.weight >= 1.0f && read.left == r.readDistance[0][0]
                         && read.right == r.readDistance[1][0];
        }
        headMods[k] = mod;
        headReaders[k] = reader;
        headModRunPhase[k] = runPhase;
    };
    if (holdHead())
    {
        steadyRead = true;
    }
    else
    {
        spreadHeldValue (r.offset, n, offsetHolds);
        spreadHeldValue (r.offsetL, n, offsetLHolds);
        spreadHeldValue (r.offsetR, n, offsetRHolds);
        if (sb.geometryHolds)
            trackHead (std::true_type {});
        else
            trackHead (std::false_type {});
    }

    r.durationGateOpen = durationGateOpen;
    return steadyRead;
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
        if (steadyRead && readLoopLineRun (line, sb.writeIndexAt (lines[c], 0), sb.advance[lines[c]],
                                           r.readDistance[c][0], v, n))
        {
            if (invert[c])
                for (int i = 0; i < n; ++i)
                    v[i] = -v[i];
            continue;
        }
        // A steady read that crosses the end of the line: a held head has
        // only its first distance.
        if (steadyRead)
            std::fill (r.readDistance[c] + 1, r.readDistance[c] + n, r.readDistance[c][0]);
        readLoopLineEach (line, sb.writeIndex[lines[c]], sb.advance[lines[c]], r.readDistance[c], v, n);
        bool fading = false;
        for (int i = 0; i < n && ! steadyRead; ++i)
            fading = fading || r.readWeight[i] < 1.0f;
        if (fading)
        {
            float from[SubBlock::kMaxSamples];
            readLoopLineEach (line, sb.writeIndex[lines[c]], sb.advance[lines[c]], r.fromDistance[c], from, n);
            for (int i = 0; i < n; ++i)
                if (r.readWeight[i] < 1.0f)
                    v[i] = v[i] * r.readWeight[i] + from[i] * (1.0f - r.readWeight[i]);
        }
        if (invert[c])
            for (int i = 0; i < n; ++i)
                v[i] = -v[i];
    }
}
