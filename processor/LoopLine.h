#pragma once
// One channel of the tape loop: a circular line written one sample per sample
// period and read at fractional distances behind the write position.
// Audio thread (prepare allocates on the set-up thread); units: samples.

#include <algorithm>
#include <cstddef>
#include <vector>

struct LoopLine
{
    std::vector<float> samples;
    int writeIndex = 0;

    // Allocates numSamples zeros and restarts writing at 0.
    void prepare (int numSamples);

    // Zeros the content and restarts writing at 0; no allocation.
    void clear() noexcept;

    void write (float x) noexcept
    {
        samples[(std::size_t) writeIndex] = x;
        if (++writeIndex >= (int) samples.size())
            writeIndex = 0;
    }
};

// The sample `distance` samples behind `writeIndex`, linearly interpolated:
// distance 1 is the sample written just before that position. Any distance
// is clamped into the line; an empty line reads 0.
inline float readLoopLineAt (const LoopLine& line, int writeIndex, float distance) noexcept
{
    const int n = (int) line.samples.size();
    if (n == 0)
        return 0.0f;

    int i = 0;
    float frac = 0.0f;
    if (! (distance >= 0.0f)) // also catches NaN
    {
        i = 0;
    }
    else if (distance > (float) (n - 1))
    {
        i = n - 1;
    }
    else
    {
        i = (int) distance;
        frac = distance - (float) i;
    }

    int p = writeIndex - i;
    if (p < 0)
        p += n;
    else if (p >= n)
        p -= n;
    int q = p - 1;
    if (q < 0)
        q += n;

    const float* s = line.samples.data();
    return s[p] + (s[q] - s[p]) * frac;
}

// n samples at one distance behind a write position that moves by `advance`
// (0 or 1) per sample from `writeIndex`, as readLoopLineAt gives them. Returns
// false, reading nothing, when the run would wrap around the line's end.
inline bool readLoopLineRun (const LoopLine& line, int writeIndex, int advance, float distance, float* out,
                             int n) noexcept
{
    const int size = (int) line.samples.size();
    if (size == 0 || ! (distance >= 0.0f) || distance > (float) (size - 1))
        return false;

    const int whole = (int) distance;
    const float frac = distance - (float) whole;
    int p = writeIndex - whole;
    if (p < 0)
        p += size;
    else if (p >= size)
        p -= size;
    if (p < 1 || p + advance * (n - 1) >= size)
        return false;

    const float* s = line.samples.data() + p;
    if (advance == 0)
    {
        std::fill (out, out + n, s[0] + (s[-1] - s[0]) * frac);
        return true;
    }
    for (int i = 0; i < n; ++i)
        out[i] = s[i] + (s[i - 1] - s[i]) * frac;
    return true;
}

// The same behind the line's own write position: distance 1 is the sample
// written last.
inline float readLoopLine (const LoopLine& line, float distance) noexcept
{
    return readLoopLineAt (line, line.writeIndex, distance);
}
