#pragma once
// The engine's shared per-sample helpers: the interpolated sine of a phase in
// turns, the soft saturation curve and the wrap of a phase into [0, 1).
// Audio thread; pure functions, no state.

#include <cmath>

#include "processor/SinTable.h"

// sin (2 pi x) from gSinTable with linear interpolation; x in turns, any sign.
inline float sinLookup (float x) noexcept
{
    // floor without the library call; phases here are far inside int range.
    int whole = (int) x;
    if ((float) whole > x)
        --whole;
    const float f = x - (float) whole;
    const float pos = f * (float) kSinTableSize;
    int j = (int) pos;
    // A tiny negative x rounds f up to exactly 1; the last step keeps the
    // interpolation inside the table.
    if (j >= kSinTableSize)
        j = kSinTableSize - 1;
    else if (j < 0)
        j = 0;
    return gSinTable[j] + (gSinTable[j + 1] - gSinTable[j]) * (pos - (float) j);
}

// Odd rational saturation close to tanh, slope 1 at 0, flat beyond +-4.
inline float softClip (float x) noexcept
{
    if (x < -4.0f)
        return -1.0058479f;
    if (x > 4.0f)
        return 1.0058479f;
    const float x2 = x * x;
    return x * (x2 + 27.0f) / (9.0f * x2 + 27.0f);
}

// fmod (x, 1), without the library call for 0 <= x < 2^31 (the fractional
// part of a double is exact, so the result is the same).
inline double wrapTurns (double x) noexcept
{
    // An oscillator step lands in [0, 2): no conversion to int in its chain.
    if (x >= 0.0 && x < 2.0)
        return x >= 1.0 ? x - 1.0 : x;
    if (x >= 0.0 && x < 2147483648.0)
        return x - (double) (int) x;
    return std::fmod (x, 1.0);
}

inline bool isFiniteSample (float x) noexcept
{
    return std::isfinite (x);
}
