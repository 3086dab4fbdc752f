// The heads' voice chain after their filters: duration gate (the feedback
// tap), drive, tremolo, ring modulator, resonator, then gain, pan and head
// gate into the sub-block's wet and feedback sums and the head's meter.
// Audio thread; no allocation or lock.

#include "processor/PluginProcessor.h"

#include "processor/SoftClipRuns.h"
#include "processor/VoiceChain.h"

void WendrelixAudioProcessor::runHeadBack (int k, const BlockControl& bc, SubBlock& sb)
{
    HeadRun& r = headRuns[k];
    const int n = sb.length;
    const int numVoiceChannels = bc.numChannels > 1 ? 2 : 1;
    const float drive = bc.headDrive[k];
    const bool driven = drive > 0.001f;
    const float kd = 1.0f + 8.0f * drive;
    const float driveNorm = softClip (kd);
    const float ringMix = bc.ringMix[k];
    const bool resonatorOn = bc.resMode[k] != 0;
    const bool durationGateOpen = r.durationGateOpen;
    const bool tremoloOn = r.tremoloOn;
    const bool ringOn = r.ringOn;
    const bool weightsHold = r.weightsHold;

    for (int c = 0; c < numVoiceChannels; ++c)
    {
        float* const v = r.voice[c];
        // The feedback tap: after the duration gate, before the drive.
        if (! durationGateOpen)
            for (int i = 0; i < n; ++i)
                v[i] *= r.durationGate[i];

        float* const y = r.out;
        if (driven)
            driveRun (v, y, n, kd, driveNorm);
        else
            for (int i = 0; i < n; ++i)
                y[i] = v[i];
        if (tremoloOn)
            for (int i = 0; i < n; ++i)
                y[i] *= r.trem[i];
        if (ringOn)
            for (int i = 0; i < n; ++i)
                y[i] = ringModulate (y[i], r.ringSin[i], ringMix * r.ringGate[i]);
        if (resonatorOn)
            applyResonatorSlot (k, c, y, r.resGate, n, bc);

        float* const wet = sb.wetSum[c];
        float* const fb = sb.feedbackSum[c];
        const float* const pan = r.pan[c];
        if (weightsHold)
        {
            const float weight = r.gain[0] * pan[0] * r.gate[0];
            for (int i = 0; i < n; ++i)
            {
                y[i] *= weight;
                wet[i] += y[i];
                fb[i] += v[i] * weight;
            }
        }
        else
        {
            for (int i = 0; i < n; ++i)
            {
                const float weight = r.gain[i] * pan[i] * r.gate[i];
                y[i] *= weight;
                wet[i] += y[i];
                fb[i] += v[i] * weight;
            }
        }

        float absSum = 0.0f;
        for (int i = 0; i < n; ++i)
            absSum += std::abs (y[i]);
        (c == 0 ? headAbsSumL : headAbsSumR)[k] += absSum;
    }
}
