#pragma once
// A head's resonant state-variable filter (trapezoidal integration); its
// low-pass output is used, with a resonance peak at the cutoff set by Q.
// Audio thread; frequency and rate in Hz.

#include <algorithm>
#include <cmath>

struct HeadFilterState
{
    float ic1eq = 0.0f;
    float ic2eq = 0.0f;
    float cachedFreq = -1.0f;
    float cachedQ = -1.0f;
    float cachedRate = -1.0f;
    float a1 = 0.0f;
    float a2 = 0.0f;
    float a3 = 0.0f;

    // Zeroes the memories and forces new coefficients at the next sample.
    void reset() noexcept
    {
        ic1eq = ic2eq = 0.0f;
        cachedFreq = -1.0f;
    }
};

// New coefficients when f, Q or the rate changed since the last call. The
// cutoff is held below 0.49 x rate.
inline void updateHeadFilter (HeadFilterState& s, float f, float q, float rate) noexcept
{
    if (f != s.cachedFreq || q != s.cachedQ || rate != s.cachedRate)
    {
        // Past Nyquist the tangent turns negative and the filter runs away, so
        // the cutoff is held at 0.49 x rate (only rates below 36.8 kHz reach it).
        const float fc = std::min (f, 0.49f * rate);
        const float g = std::tan (6.2831855f * fc / rate * 0.5f);
        s.a1 = 1.0f / ((1.0f / q + g) * g + 1.0f);
        s.a2 = g * s.a1;
        s.a3 = g * s.a2;
        s.cachedFreq = f;
        s.cachedQ = q;
        s.cachedRate = rate;
    }
}

// One sample with the current coefficients.
inline float stepHeadFilter (HeadFilterState& s, float v) noexcept
{
    const float d = v - s.ic2eq;
    const float bp = s.a1 * s.ic1eq + s.a2 * d;
    const float lp = s.ic2eq + s.a2 * s.ic1eq + s.a3 * d;
    s.ic1eq = 2.0f * bp - s.ic1eq;
    s.ic2eq = 2.0f * lp - s.ic2eq;
    return lp;
}

// One sample; coefficients are recomputed only when f, Q or the rate change.
inline float processHeadFilter (HeadFilterState& s, float v, float f, float q, float rate) noexcept
{
    updateHeadFilter (s, f, q, rate);
    return stepHeadFilter (s, v);
}
