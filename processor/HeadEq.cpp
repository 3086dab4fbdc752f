/*
 * Reduces each corner frequency to shared cosine and alpha terms, then fills two identical
 * sections from them, already divided by a0. The filter memories are left alone, so sound carries
 * on through a change.
 */
#include "processor/HeadEq.h"

#include <cmath>

namespace
{
struct Corner
{
    float co, alpha, a0;
};

Corner corner (float f, float rate) noexcept
{
    const float limit = 0.49f * rate;
    // At 48 kHz the ceiling is 23520 Hz, and a request of 5 Hz becomes 20 Hz.
    const float fc = f < 20.0f ? 20.0f : (f > limit ? limit : f);
    const float w = 2.0f * 3.14159265f * fc / rate;
    const float alpha = std::sin (w) / 1.4142f;
    return { std::cos (w), alpha, 1.0f + alpha };
}

void setHighPass (Biquad& b, const Corner& c) noexcept
{
    b.b0 = (1.0f + c.co) / 2.0f / c.a0;
    b.b1 = -(1.0f + c.co) / c.a0;
    b.b2 = b.b0;
    b.a1 = -2.0f * c.co / c.a0;
    b.a2 = (1.0f - c.alpha) / c.a0;
}

void setLowPass (Biquad& b, const Corner& c) noexcept
{
    b.b0 = (1.0f - c.co) / 2.0f / c.a0;
    b.b1 = (1.0f - c.co) / c.a0;
    b.b2 = b.b0;
    b.a1 = -2.0f * c.co / c.a0;
    b.a2 = (1.0f - c.alpha) / c.a0;
}
} // namespace

void updateHeadEqCoefficients (HeadEqState& s, float lowCut, float highCut, float rate) noexcept
{
    const auto low = corner (lowCut, rate);
    const auto high = corner (highCut, rate);
    setHighPass (s.sections[0], low);
    setHighPass (s.sections[1], low);
    setLowPass (s.sections[2], high);
    setLowPass (s.sections[3], high);
    // The corners are cached as requested: storing 20 for a request of 5 would make processHeadEq
    // recompute at every sample.
    s.cachedLowCut = lowCut;
    s.cachedHighCut = highCut;
    s.cachedRate = rate;
}
