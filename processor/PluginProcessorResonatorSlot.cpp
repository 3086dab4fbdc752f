// The resonator's place in the head voice chain: resonator 2 x head + channel,
// blended by the head's resonator mix times its stop gate. Audio thread, except
// prepareResonators (set-up thread, the only place their lines are allocated).

#include "processor/PluginProcessor.h"

float WendrelixAudioProcessor::applyResonatorSlot (int head, int channel, float in,
                                                   const BlockControl& bc, float gate) noexcept
{
    return resonators[2 * head + channel].process (in, bc.resMode[head], bc.resPitchHz[head], (float) sampleRate,
                                                   bc.resDecay[head], bc.resMix[head] * gate);
}

void WendrelixAudioProcessor::clearResonators() noexcept
{
    for (auto& r : resonators)
        r.reset();
}

void WendrelixAudioProcessor::prepareResonators (double newSampleRate)
{
    for (auto& r : resonators)
        r.prepare (newSampleRate);
}
