// The engine's recovery from values that are not numbers. Whatever brings a
// NaN or an infinity into a recursive state (a filter memory, a resonator, an
// oscillator phase, a meter), the state is cleared at the end of the block, so
// one bad block costs that block's sound and not the rest of the session.
// PANIC clears the heads' filters with the rest of the engine. Audio thread.

#include "processor/PluginProcessor.h"

#include <cmath>

namespace
{
void clearEqMemories (HeadEqState& eq) noexcept
{
    for (auto& section : eq.sections)
        section.z1 = section.z2 = 0.0f;
    // Coefficients made from a corner that was not a number are made again.
    eq.cachedLowCut = eq.cachedHighCut = eq.cachedRate = -1.0f;
}

template <typename T>
void zeroUnlessFinite (T& x) noexcept
{
    if (! std::isfinite (x))
        x = T();
}
} // namespace

void WendrelixAudioProcessor::clearHeadFilters (int head) noexcept
{
    for (int c = 0; c < 2; ++c)
    {
        headFilters[head][c].reset();
        clearEqMemories (headEqs[head][c]);
    }
}

void WendrelixAudioProcessor::healNonFiniteState() noexcept
{
    // A NaN or an infinity anywhere in a head's sum makes the sum non-finite,
    // so a sound block costs one sum per head. The block's output level of the
    // head stands for its voice (filter, EQ, resonator): a non-finite state
    // there reaches it within the block in which the voice uses it.
    for (int k = 0; k < kNumHeads; ++k)
    {
        const auto& filters = headFilters[k];
        const auto& mod = headMods[k];
        const auto& lfo = bandpassLfo[k];
        const float voice = headAbsSumL[k] + headAbsSumR[k] + filters[0].ic1eq + filters[0].ic2eq + filters[1].ic1eq
                            + filters[1].ic2eq;
        const float others = mod.modHeld + mod.modTarget + mod.modLastPhase + mod.durationGate + lfo.heldHz
                             + lfo.targetHz + meterStateL[k] + meterStateR[k] + headFbLevel[k];
        if (std::isfinite ((double) (voice + others) + tremPhase[k] + ringPhase[k] + headModRunPhase[k] + lfo.phase))
            continue;
        healHead (k, std::isfinite (voice));
    }

    float phase = loopPhase.load (std::memory_order_relaxed);
    if (! std::isfinite (phase + frozenLength + (float) globalModRunPhase))
    {
        if (! std::isfinite (phase))
            loopPhase.store (0.0f, std::memory_order_relaxed);
        zeroUnlessFinite (globalModRunPhase);
        if (! std::isfinite (frozenLength))
            frozenLength = loopLengthSmooth.getTargetValue();
    }
}

void WendrelixAudioProcessor::healHead (int k, bool voiceFinite) noexcept
{
    if (! voiceFinite)
    {
        clearHeadFilters (k);
        resonators[2 * k].reset();
        resonators[2 * k + 1].reset();
        // The meters fall from this block instead of taking its level.
        headAbsSumL[k] = headAbsSumR[k] = 0.0f;
    }

    zeroUnlessFinite (tremPhase[k]);
    zeroUnlessFinite (ringPhase[k]);
    zeroUnlessFinite (headModRunPhase[k]);

    auto& lfo = bandpassLfo[k];
    if (! std::isfinite (lfo.phase + lfo.heldHz + lfo.targetHz))
    {
        lfo.phase = 0.0;
        lfo.heldHz = lfo.targetHz = -1.0f; // taken from the filter frequency at the next step
    }

    auto& mod = headMods[k];
    if (! std::isfinite (mod.modHeld + mod.modTarget + mod.modLastPhase + mod.durationGate))
        mod = {};

    zeroUnlessFinite (meterStateL[k]);
    zeroUnlessFinite (meterStateR[k]);
    zeroUnlessFinite (headFbLevel[k]);
}
