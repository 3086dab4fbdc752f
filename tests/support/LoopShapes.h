#pragma once
// A loop shape for the head-geometry tests: a 4 s line at 48 kHz with the
// 5 ms shortest read distance, and the shape's own length, spread, pivot and skew.

#include "processor/HeadGeometry.h"

namespace engine_test
{
inline HeadGeometry loopOf (float length, float spread = 1.0f, float pivot = 0.0f, float skew = 0.0f)
{
    HeadGeometry g;
    g.loopLength = length;
    g.spread = spread;
    g.pivot = pivot;
    g.skew = skew;
    g.minSpan = 240.0f;
    g.loopBufferLength = 192000;
    return g;
}
} // namespace engine_test
