#pragma once
// A head's resonant state-variable filter (trapezoidal integration); its
// low-pass output is used, with a resonance peak at the cutoff set by Q.
// Audio thread; frequency and rate in Hz.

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

// One sample; coefficients are recomputed only when f, Q or the rate change.
// The cutoff is held below 0.49 x rate.
float processHeadFilter (HeadFilterState& state, float input, float freqHz, float q, float rate) noexcept;
