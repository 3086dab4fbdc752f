#pragma once
// Where a head reads the loop: its place on the spread line, bent by the skew,
// moved by its offsets and its modulator, and kept inside the loop.
// Audio thread; pure; distances in samples behind the write position.

#include <algorithm>
#include <cmath>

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
