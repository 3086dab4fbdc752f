#pragma once
// One channel of the tape loop: a circular line written one sample per sample
// period and read at fractional distances behind the write position.
// Audio thread (prepare allocates on the set-up thread); units: samples.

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

// The sample `distance` samples behind the write position, linearly
// interpolated: distance 1 is the sample written last. Any distance is
// clamped into the line; an empty line reads 0.
float readLoopLine (const LoopLine& line, float distance) noexcept;
