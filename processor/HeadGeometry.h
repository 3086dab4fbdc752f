#pragma once
// Where a head reads the loop: its place on the spread line, bent by the skew,
// moved by its offsets and its modulator, and kept inside the loop.
// Audio thread; pure; distances in samples behind the write position.

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

struct HeadGeometry
{
    float loopLength = 1.0f;   // L this sample
    float spread = 1.0f;       // 0..1
    float pivot = 0.0f;        // 0..1 of the loop
    float skew = 0.0f;         // -1..1
    float minSpan = 1.0f;      // shortest distance
    int loopBufferLength = 0;  // longest loop
};

struct ReadDistances
{
    float left = 0.0f;
    float right = 0.0f;
};

// Head k's place before offsets and modulation: the spread line scaled
// towards the pivot and bent by the skew.
inline float headPlace (int head, const HeadGeometry& g) noexcept
{
    const float L = g.loopLength;
    const float span = g.spread * L;
    const float P = g.pivot * L;
    float pos = P + ((float) head * 0.125f * L - P) * g.spread;

    if (std::abs (g.skew) >= 0.001f && span >= 1.0f)
    {
        const float t = (pos - P) / span;
        const float sign = t >= 0.0f ? 1.0f : -1.0f;
        const float a = std::abs (t);
        const float b = 1.0f + 14.0f * std::abs (g.skew);
        const float u = g.skew >= 0.0f ? (std::pow (b, a) - 1.0f) / (b - 1.0f)
                                       : 1.0f - (std::pow (b, 1.0f - a) - 1.0f) / (b - 1.0f);
        pos = P + sign * u * span;
    }
    return pos;
}

// A read distance kept between the shortest span and the end of the line.
inline float limitReadDistance (float d, const HeadGeometry& g) noexcept
{
    if (d < g.minSpan)
        return g.minSpan;
    return std::min (d, (float) (g.loopBufferLength - 2));
}

// The left and right distances of a head at `place` for modulator depth
// `depth` (the excursion is 0.12 x L x depth), wave value w and the three
// offsets (-1..1).
inline ReadDistances headReadDistancesAt (float place, const HeadGeometry& g, float depth, float w,
                                          float offset, float offsetL, float offsetR) noexcept
{
    const float L = g.loopLength;
    const float E = 0.12f * L * depth;
    const float halfSpacing = 0.5f * (g.spread * L / 7.0f);

    float centre = place + offset * halfSpacing;
    if (centre < E + g.minSpan)
        centre = E + g.minSpan;
    else
        centre = std::min (centre, L - E);

    const float d = limitReadDistance (centre + w * E, g);
    return { limitReadDistance (d + offsetL * halfSpacing, g), limitReadDistance (d + offsetR * halfSpacing, g) };
}

// headReadDistancesAt for n samples of one loop shape and one place, four
// at a time with the same steps, so the same values.
inline void headReadDistancesRun (float place, const HeadGeometry& g, const float* depths, const float* waves,
                                  const float* offsets, const float* offsetsL, const float* offsetsR, float* left,
                                  float* right, int n) noexcept
{
    const float L = g.loopLength;
    const float excursionScale = 0.12f * L;
    const float halfSpacing = 0.5f * (g.spread * L / 7.0f);
    const float maxDistance = (float) (g.loopBufferLength - 2);
    int i = 0;
#if defined(__SSE2__)
    // Where a < b take b, else the smaller of x and m: the scalar code's
    // "if (x < lo) lo; else min (x, m)" (min (x, m) keeps x unless m < x).
    const auto limit = [] (__m128 x, __m128 lo, __m128 m)
    {
        const __m128 below = _mm_cmplt_ps (x, lo);
        return _mm_or_ps (_mm_and_ps (below, lo), _mm_andnot_ps (below, _mm_min_ps (m, x)));
    };
    const __m128 placeV = _mm_set1_ps (place), scaleV = _mm_set1_ps (excursionScale);
    const __m128 halfV = _mm_set1_ps (halfSpacing), lengthV = _mm_set1_ps (L);
    const __m128 minV = _mm_set1_ps (g.minSpan), maxV = _mm_set1_ps (maxDistance);
    for (; i + 4 <= n; i += 4)
    {
        const __m128 E = _mm_mul_ps (scaleV, _mm_loadu_ps (depths + i));
        __m128 centre = _mm_add_ps (placeV, _mm_mul_ps (_mm_loadu_ps (offsets + i), halfV));
        centre = limit (centre, _mm_add_ps (E, minV), _mm_sub_ps (lengthV, E));
        const __m128 d = limit (_mm_add_ps (centre, _mm_mul_ps (_mm_loadu_ps (waves + i), E)), minV, maxV);
        _mm_storeu_ps (left + i, limit (_mm_add_ps (d, _mm_mul_ps (_mm_loadu_ps (offsetsL + i), halfV)), minV, maxV));
        _mm_storeu_ps (right + i, limit (_mm_add_ps (d, _mm_mul_ps (_mm_loadu_ps (offsetsR + i), halfV)), minV, maxV));
    }
#endif
    for (; i < n; ++i)
    {
        const auto d = headReadDistancesAt (place, g, depths[i], waves[i], offsets[i], offsetsL[i], offsetsR[i]);
        left[i] = d.left;
        right[i] = d.right;
    }
}

// The same for head k at its own place.
inline ReadDistances headReadDistances (int head, const HeadGeometry& g, float depth, float w,
                                        float offset, float offsetL, float offsetR) noexcept
{
    return headReadDistancesAt (headPlace (head, g), g, depth, w, offset, offsetL, offsetR);
}

// Head k's place, recomputed only when the loop length or the spread, pivot
// or skew move: a steady setting costs no power function per sample.
struct HeadPlaceCache
{
    float loopLength = -1.0f, spread = -1.0f, pivot = -1.0f, skew = -2.0f;
    float place = 0.0f;

    float get (int head, const HeadGeometry& g) noexcept
    {
        if (g.loopLength != loopLength || g.spread != spread || g.pivot != pivot || g.skew != skew)
        {
            loopLength = g.loopLength;
            spread = g.spread;
            pivot = g.pivot;
            skew = g.skew;
            place = headPlace (head, g);
        }
        return place;
    }
};
