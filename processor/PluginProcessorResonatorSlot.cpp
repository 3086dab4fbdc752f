// The resonator's place in the head voice chain. Until the resonator lands the
// slot passes the signal through and holds no memory. Audio thread, except
// prepareResonators (set-up thread).

#include "processor/PluginProcessor.h"

float WendrelixAudioProcessor::applyResonatorSlot (int /*head*/, int /*channel*/, float in,
                                                   const BlockControl&, float /*gate*/) noexcept
{
    // Resonator 2 x head + channel, with mode, pitch, rate, decay and
    // mix x gate from the block, goes here.
    return in;
}

void WendrelixAudioProcessor::clearResonators() noexcept {}

void WendrelixAudioProcessor::prepareResonators (double) {}
