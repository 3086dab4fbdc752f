#pragma once
// One head's position modulator: the wave value that sweeps the head's read
// position and the duration gate that opens the head for the first part of
// each modulator cycle. Audio thread; phase in turns, wave value -1..1.

#include <juce_core/juce_core.h>

#include "processor/EngineMath.h"
#include "processor/SinLookupRun.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

struct PositionModState
{
    float modHeld = 0.0f;      // held value of S&H, glide start of Smooth Rnd
    float modTarget = 0.0f;    // glide end of Smooth Rnd
    float modLastPhase = 0.0f; // phase of the previous evaluation, to see wraps
    float durationGate = 0.0f; // 0..1
};

// The wave value at phase p; the random waves draw when the phase wraps.
inline float positionWaveValue (PositionModState& s, int wave, float p, juce::Random& random) noexcept
{
    switch (wave)
    {
        case 0: return sinLookup (p);
        case 1: return 2.0f * p - 1.0f;
        case 2: return p < 0.5f ? 4.0f * p - 1.0f : 3.0f - 4.0f * p;
        case 3: return p < 0.5f ? 1.0f : -1.0f;
        case 4: return 1.0f - 2.0f * p;
        case 5:
            if (p < s.modLastPhase)
                s.modHeld = 2.0f * random.nextFloat() - 1.0f;
            s.modLastPhase = p;
            return s.modHeld;
        case 6:
            if (s.modTarget == 0.0f && s.modHeld == 0.0f)
            {
                s.modHeld = 2.0f * random.nextFloat() - 1.0f;
                s.modTarget = 2.0f * random.nextFloat() - 1.0f;
            }
            if (p < s.modLastPhase)
            {
                s.modHeld = s.modTarget;
                s.modTarget = 2.0f * random.nextFloat() - 1.0f;
            }
            s.modLastPhase = p;
            return s.modHeld + (s.modTarget - s.modHeld) * (0.5f - 0.5f * sinLookup (0.5f * p + 0.25f));
        default:
            return 0.0f;
    }
}

// The duration gate's glide per sample.
inline float durationGateCoefficient (double sampleRate) noexcept
{
    return (float) juce::jlimit (0.005, 0.02, 3000.0 / sampleRate);
}

// Moves the duration gate one sample: open while the phase is before the
// duration, with a short glide unless the duration is the whole cycle.
inline void stepDurationGate (PositionModState& s, float p, float duration, double sampleRate) noexcept
{
    if (duration >= 0.9999f)
    {
        s.durationGate = 1.0f;
    }
    else
    {
        const float c = durationGateCoefficient (sampleRate);
        s.durationGate += c * ((p < duration ? 1.0f : 0.0f) - s.durationGate);
    }
}

// Moves the duration gate one sample and returns the wave value at phase p
// (0 when the depth or the gate is too small to hear, and then the random
// states keep still). `random` draws the S&H and Smooth Rnd values. The
// engine runs durationGateRun and positionWaveRun; this plain form is what
// the tests hold them to.
inline float stepPositionModulator (PositionModState& s, int wave, float p, float depth, float duration,
                                    double sampleRate, juce::Random& random) noexcept
{
    stepDurationGate (s, p, duration, sampleRate);
    const bool evaluate = depth > 0.001f && s.durationGate > 0.0001f;
    return evaluate ? positionWaveValue (s, wave, p, random) : 0.0f;
}

// Whether a jump of this wave is crossfaded rather than glided.
inline bool isJumpingWave (int wave) noexcept
{
    return wave == 1 || wave == 3 || wave == 4 || wave == 5;
}

// stepDurationGate over n phases: gates[i] is the gate after sample i.
inline void durationGateRun (PositionModState& s, const float* phases, float duration, double sampleRate,
                             float* gates, int n) noexcept
{
    if (duration >= 0.9999f)
    {
        s.durationGate = 1.0f;
        std::fill (gates, gates + n, 1.0f);
        return;
    }
    const float c = durationGateCoefficient (sampleRate);
    float gate = s.durationGate;
    for (int i = 0; i < n; ++i)
    {
        gate += c * ((phases[i] < duration ? 1.0f : 0.0f) - gate);
        gates[i] = gate;
    }
    s.durationGate = gate;
}

// The wave values of n samples whose duration gates have stepped already
// (see durationGateRun), as stepPositionModulator gives them one by one: 0
// where the depth or the gate is too small to hear. The random waves draw
// in sample order, as they would one by one.
inline void positionWaveRun (PositionModState& s, int wave, const float* phases, const float* depths,
                             const float* gates, float* values, int n, juce::Random& random) noexcept
{
    if (wave < 0 || wave > 4)
    {
        for (int i = 0; i < n; ++i)
            values[i] = depths[i] > 0.001f && gates[i] > 0.0001f ? positionWaveValue (s, wave, phases[i], random) : 0.0f;
        return;
    }
    if (wave == 0)
        sinLookupRun (phases, values, n);
    int i = 0;
#if defined(__SSE2__)
    const __m128 half = _mm_set1_ps (0.5f), one = _mm_set1_ps (1.0f), two = _mm_set1_ps (2.0f);
    const __m128 three = _mm_set1_ps (3.0f), four = _mm_set1_ps (4.0f);
    const __m128 minDepth = _mm_set1_ps (0.001f), minGate = _mm_set1_ps (0.0001f);
    for (; i + 4 <= n; i += 4)
    {
        const __m128 p = _mm_loadu_ps (phases + i);
        const __m128 low = _mm_cmplt_ps (p, half);
        __m128 w;
        switch (wave)
        {
            case 0: w = _mm_loadu_ps (values + i); break;
            case 1: w = _mm_sub_ps (_mm_mul_ps (two, p), one); break;
            case 2:
                w = _mm_or_ps (_mm_and_ps (low, _mm_sub_ps (_mm_mul_ps (four, p), one)),
                               _mm_andnot_ps (low, _mm_sub_ps (three, _mm_mul_ps (four, p))));
                break;
            case 3: w = _mm_or_ps (_mm_and_ps (low, one), _mm_andnot_ps (low, _mm_sub_ps (_mm_setzero_ps(), one))); break;
            default: w = _mm_sub_ps (one, _mm_mul_ps (two, p)); break;
        }
        const __m128 heard = _mm_and_ps (_mm_cmpgt_ps (_mm_loadu_ps (depths + i), minDepth),
                                         _mm_cmpgt_ps (_mm_loadu_ps (gates + i), minGate));
        _mm_storeu_ps (values + i, _mm_and_ps (heard, w));
    }
#endif
    for (; i < n; ++i)
    {
        const bool heard = depths[i] > 0.001f && gates[i] > 0.0001f;
        if (wave == 0)
            values[i] = heard ? values[i] : 0.0f;
        else
            values[i] = heard ? positionWaveValue (s, wave, phases[i], random) : 0.0f;
    }
}
