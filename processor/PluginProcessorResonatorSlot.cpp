// The resonator's place in the head voice chain: resonator 2 x head + channel,
// blended by the head's resonator mix times its stop gate. Audio thread, except
// prepareResonators (set-up thread, the only place their lines are allocated).

#include "processor/PluginProcessor.h"

void WendrelixAudioProcessor::applyResonatorSlots (int head, float* left, float* right, const float* gates,
                                                   int numSamples, const BlockControl& bc) noexcept
{
    float mixes[SubBlock::kMaxSamples];
    for (int i = 0; i < numSamples; ++i)
        mixes[i] = bc.resMix[head] * gates[i];
    auto& leftResonator = resonators[2 * head];
    const float rate = (float) sampleRate;
    if (right != nullptr)
        Resonator::processRunPair (leftResonator, resonators[2 * head + 1], left, right, mixes, numSamples,
                                   bc.resMode[head], bc.resPitchHz[head], rate, bc.resDecay[head]);
    else
        leftResonator.processRun (left, mixes, numSamples, bc.resMode[head], bc.resPitchHz[head], rate,
                                  bc.resDecay[head]);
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
