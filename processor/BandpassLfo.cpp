/*
 * Advances a phase by the block's share of the period and turns it into an offset in octaves that
 * multiplies the base frequency. Waves 0 to 4 follow from the phase alone, while 5 and 6 draw a
 * random frequency at each wrap and hold it in the caller's state between blocks.
 */
#include "processor/BandpassLfo.h"

#include <cmath>

namespace
{
float clampHz (float v) noexcept
{
    if (v < 20.0f)
        return 20.0f;
    if (v > 18000.0f)
        return 18000.0f;
    return v;
}

float randomHz (juce::Random& random, float baseHz, float octaves) noexcept
{
    return clampHz (baseHz * std::exp2 ((2.0f * random.nextFloat() - 1.0f) * octaves));
}
} // namespace

float bandpassLfoStep (BandpassLfoState& s, float baseHz, float depth, double periodSamples,
                       int numSamples, int wave) noexcept
{
    // Returning before the phase moves freezes the LFO, which resumes from the same point later.
    if (depth <= 0.001f)
        return baseHz;

    if (s.heldHz < 0.0f)
        s.heldHz = baseHz;
    if (s.targetHz < 0.0f)
        s.targetHz = baseHz;

    s.phase += (double) numSamples / periodSamples;
    const float oct = 3.0f * depth;

    if (wave == 5)
    {
        while (s.phase >= 1.0)
        {
            s.phase -= 1.0;
            s.heldHz = randomHz (s.random, baseHz, oct);
        }
        return s.heldHz;
    }

    if (wave == 6)
    {
        while (s.phase >= 1.0)
        {
            s.phase -= 1.0;
            // The old target becomes the new start, so the glide has no step at the wrap.
            s.heldHz = s.targetHz;
            s.targetHz = randomHz (s.random, baseHz, oct);
        }
        const double glide = 0.5 - 0.5 * std::cos (juce::MathConstants<double>::pi * s.phase);
        return s.heldHz + (s.targetHz - s.heldHz) * (float) glide;
    }

    while (s.phase >= 1.0)
        s.phase -= 1.0;

    const float p = (float) s.phase;
    float x = 0.0f;
    switch (wave)
    {
        case 0: x = std::sin (juce::MathConstants<float>::twoPi * p); break;
        case 1: x = 2.0f * p - 1.0f; break;
        case 2: x = p < 0.5f ? 4.0f * p - 1.0f : 3.0f - 4.0f * p; break;
        case 3: x = p < 0.5f ? 1.0f : -1.0f; break;
        case 4: x = 1.0f - 2.0f * p; break;
        default: break;
    }
    // At depth 1 and x = 1, 1000 Hz becomes 8000 Hz.
    return clampHz (baseHz * std::exp2 (oct * x));
}
