/*
 * Places a head on the loop, then turns that place into a left and a right read distance. The
 * shared offset moves the centre first, the centre is held so that the modulator has room to
 * swing, and the per-side offsets come last.
 */
#include "processor/HeadGeometry.h"

#include <algorithm>
#include <cmath>

namespace
{
float limitDistance (float d, const HeadGeometry& g) noexcept
{
    if (d < g.minSpan)
        return g.minSpan;
    return std::min (d, (float) (g.loopBufferLength - 2));
}
} // namespace

float headPlace (int head, const HeadGeometry& g) noexcept
{
    const float L = g.loopLength;
    const float span = g.spread * L;
    const float P = g.pivot * L;
    float pos = P + ((float) head * 0.125f * L - P) * g.spread;

    if (std::abs (g.skew) >= 0.001f && span >= 1.0f)
    {
        // With spread 1, pivot 0 and skew 1, head 4 has t = 0.5 and b = 15, so u is about 0.205
        // and the head moves from 0.5 L to 0.205 L. Skews near 0 are left out above because b - 1
        // would reach zero.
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

ReadDistances headReadDistances (int head, const HeadGeometry& g, float depth, float w,
                                 float offset, float offsetL, float offsetR) noexcept
{
    const float L = g.loopLength;
    const float E = 0.12f * L * depth;
    const float halfSpacing = 0.5f * (g.spread * L / 7.0f);

    float centre = headPlace (head, g) + offset * halfSpacing;
    if (centre < E + g.minSpan)
        centre = E + g.minSpan;
    else
        centre = std::min (centre, L - E);

    const float d = limitDistance (centre + w * E, g);
    return { limitDistance (d + offsetL * halfSpacing, g), limitDistance (d + offsetR * halfSpacing, g) };
}
