// The heads' voice chain after their filters: duration gate (the feedback
// tap), drive, tremolo, ring modulator, resonator, then gain, pan and head
// gate into the sub-block's wet and feedback sums and the head's meter.
// Audio thread; no allocation or lock.
//
// Every stage but the resonator is memoryless, so a channel runs through all
// of them in one pass, or in two around its resonator, several samples at a
// time; the heads add into the sums in head order, so the output is what
// sample by sample gives.

#include "processor/PluginProcessor.h"

#include "processor/SoftClipRuns.h"
#include "processor/VoiceBackLanes.h"

void WendrelixAudioProcessor::runHeadBack (int k, const BlockControl& bc, SubBlock& sb)
{
    HeadRun& r = headRuns[k];
    const int n = sb.length;
    const int numVoiceChannels = bc.numChannels > 1 ? 2 : 1;
    const bool resonatorOn = bc.resMode[k] != 0;

    VoiceBack b;
    b.gated = ! r.durationGateOpen;
    b.driven = bc.headDrive[k] > 0.001f;
    if (b.driven)
    {
        b.kd = 1.0f + 8.0f * bc.headDrive[k];
        b.driveNorm = softClip (b.kd);
    }
    b.tremolo = r.tremoloOn;
    b.ring = r.ringOn;
    b.ringMix = bc.ringMix[k];
    b.weightsHold = r.weightsHold;
    b.durationGate = r.durationGate;
    b.trem = r.trem;
    b.ringSin = r.ringSin;
    b.ringGate = r.ringGate;
    b.gain = r.gain;
    b.gate = r.gate;

    const bool wide = wideLanesAvailable();
    float absSums[2] = {};
    const auto weighChannel = [&] (int c)
    {
        b.pan = r.pan[c];
        b.heldWeight = r.gain[0] * b.pan[0] * r.gate[0];
    };
    if (resonatorOn)
    {
        // Both channels' resonators run together, between the shaping and the sums.
        float shapedRight[SubBlock::kMaxSamples];
        float* const shaped[2] = { r.out, shapedRight };
        for (int c = 0; c < numVoiceChannels; ++c)
            (wide ? shapeVoiceWide : shapeVoice) (b, r.voice[c], shaped[c], n);
        applyResonatorSlots (k, shaped[0], numVoiceChannels > 1 ? shaped[1] : nullptr, r.resGate, n, bc);
        for (int c = 0; c < numVoiceChannels; ++c)
        {
            weighChannel (c);
            absSums[c] = (wide ? shapedIntoSumsWide : shapedIntoSums) (b, shaped[c], r.voice[c], sb.wetSum[c],
                                                                      sb.feedbackSum[c], n);
        }
    }
    else
    {
        for (int c = 0; c < numVoiceChannels; ++c)
        {
            weighChannel (c);
            absSums[c] = (wide ? voiceIntoSumsWide : voiceIntoSums) (b, r.voice[c], sb.wetSum[c], sb.feedbackSum[c], n);
        }
    }
    headAbsSumL[k] += absSums[0];
    headAbsSumR[k] += absSums[1];
}
