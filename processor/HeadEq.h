#pragma once
// A head's optional EQ: a 24 dB/octave high-pass at the low cut and a
// 24 dB/octave low-pass at the high cut, each two Butterworth biquads.
// Audio thread; corners and rate in Hz.

struct Biquad
{
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    float z1 = 0.0f, z2 = 0.0f;

    // Transposed direct form II.
    float process (float x) noexcept
    {
        const float y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

struct HeadEqState
{
    Biquad sections[4]; // 0, 1 high-pass; 2, 3 low-pass
    float cachedLowCut = -1.0f;
    float cachedHighCut = -1.0f;
    float cachedRate = -1.0f;
};

// Recomputes the four sections for new corners (memories kept). Corners are
// held within 20 Hz .. 0.49 x rate.
void updateHeadEqCoefficients (HeadEqState& state, float lowCutHz, float highCutHz, float rate) noexcept;

// One sample; the sections are recomputed only when a corner or the rate changes.
inline float processHeadEq (HeadEqState& s, float v, float lowCut, float highCut, float rate) noexcept
{
    if (lowCut != s.cachedLowCut || highCut != s.cachedHighCut || rate != s.cachedRate)
        updateHeadEqCoefficients (s, lowCut, highCut, rate);

    for (auto& section : s.sections)
        v = section.process (v);
    return v;
}
