#pragma once
// The resonator's one-sample step as the engine computed it before its runs
// went wide: the line's saturation through a double-precision tanh, the
// modal bank summed in four running sums. Tests compare today's resonator
// with it within a stated tolerance. It works on a Resonator's own state
// (line, write position, modal memories and coefficients), so the two can
// run side by side on copies of one resonator.

#include <algorithm>
#include <cmath>

#include "processor/Resonator.h"

namespace reference
{
// tanh rounded to float, NaN kept.
inline float saturate (float x)
{
    if (std::isnan (x))
        return x;
    return (float) std::tanh ((double) x);
}

inline float scaledModalDecay (int mode, float decay)
{
    switch (mode)
    {
        case Resonator::bell:    return std::max (0.15f, decay * 0.1875f);
        case Resonator::marimba: return std::max (0.3f, decay * 0.125f);
        case Resonator::beam:    return std::max (0.5f, decay * 0.075f);
        default:                 return std::max (0.3f, decay * 0.125f);
    }
}

inline float process (Resonator& r, float in, int mode, float freq, float rate, float decay, float mix)
{
    if (mix < 0.001f || r.length < 1)
        return in;

    if (Resonator::isDelayLine (mode))
    {
        const float f = mode == Resonator::pipe ? freq * 0.5f : freq;
        int d = (int) std::round (rate / std::max (20.0f, f));
        d = d > 1 ? std::min (d, r.length - 1) : 2;
        const float g = decay > 0.001f ? std::min (0.995f, std::pow (0.001f, (float) d / (decay * rate))) : 0.0f;

        int readIndex = r.writeIndex - d;
        if (readIndex < 0)
            readIndex += r.length;
        const float delayed = r.delay[(size_t) readIndex];
        float w;
        if (mode == Resonator::comb)
        {
            w = in + g * delayed;
        }
        else
        {
            const float a = (delayed + r.averageState) * 0.5f;
            r.averageState = a;
            w = mode == Resonator::pipe ? in - g * a : in + g * a;
        }
        r.delay[(size_t) r.writeIndex] = saturate (w);
        if (++r.writeIndex >= r.length)
            r.writeIndex = 0;
        return in + (delayed - in) * mix;
    }

    if (! Resonator::isModal (mode))
        return in;
    r.rebuildModes (mode, freq, scaledModalDecay (mode, decay), rate);
    auto& m = r.modes;
    float y[Resonator::kNumModes];
    for (int i = 0; i < Resonator::kNumModes; ++i)
    {
        y[i] = m.b0[i] * in - m.a1[i] * m.y1[i] - m.a2[i] * m.y2[i];
        m.y2[i] = m.y1[i];
        m.y1[i] = y[i];
    }
    float s[4] = {};
    for (int i = 0; i < Resonator::kNumModes; i += 4)
        for (int j = 0; j < 4; ++j)
            s[j] += y[i + j];
    const float out = ((s[0] + s[1]) + (s[2] + s[3])) * (2.5f * Resonator::lowPitchLevel (mode, freq));
    return in + (out - in) * mix;
}
} // namespace reference
