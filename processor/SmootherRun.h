#pragma once
// A smoother's values over a run of samples, taken in one go: a smoother that
// is not ramping costs one fill instead of a test per sample.
// Audio thread; values in the smoother's own units.

#include <juce_audio_basics/juce_audio_basics.h>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

// out[0..n) = v, eight at a time.
inline void fillRun (float* out, int n, float v) noexcept
{
    int i = 0;
#if defined(__SSE2__)
    const __m128 x = _mm_set1_ps (v);
    for (; i + 8 <= n; i += 8)
    {
        _mm_storeu_ps (out + i, x);
        _mm_storeu_ps (out + i + 4, x);
    }
#endif
    for (; i < n; ++i)
        out[i] = v;
}

// out[i] = the i-th getNextValue(); returns true when all n values are equal
// because the smoother was not ramping.
inline bool nextSmoothedValues (juce::SmoothedValue<float>& s, float* out, int n) noexcept
{
    if (! s.isSmoothing())
    {
        fillRun (out, n, s.getTargetValue());
        return true;
    }
    for (int i = 0; i < n; ++i)
        out[i] = s.getNextValue();
    return false;
}

// The same, but a smoother at rest writes only out[0]: the caller spreads it
// with spreadHeldValue where it needs every sample.
inline bool takeSmoothedValues (juce::SmoothedValue<float>& s, float* out, int n) noexcept
{
    if (! s.isSmoothing())
    {
        out[0] = s.getTargetValue();
        return true;
    }
    for (int i = 0; i < n; ++i)
        out[i] = s.getNextValue();
    return false;
}

inline void spreadHeldValue (float* out, int n, bool held) noexcept
{
    if (held)
        fillRun (out + 1, n - 1, out[0]);
}

// Steps the smoother n times without keeping the values; returns true when
// it was not ramping.
inline bool skipSmoothedValues (juce::SmoothedValue<float>& s, int n) noexcept
{
    if (! s.isSmoothing())
        return true;
    for (int i = 0; i < n; ++i)
        s.getNextValue();
    return false;
}

// out[i] = the value before the i-th getNextValue(): a value that steps each
// sample but is used as it stood before the step.
inline void currentSmoothedValues (juce::SmoothedValue<float>& s, float* out, int n) noexcept
{
    if (! s.isSmoothing())
    {
        fillRun (out, n, s.getCurrentValue());
        return;
    }
    for (int i = 0; i < n; ++i)
    {
        out[i] = s.getCurrentValue();
        s.getNextValue();
    }
}
