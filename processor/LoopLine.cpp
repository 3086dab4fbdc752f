/*
 * Sizes or zeroes the line's buffer; a negative size gives an empty line.
 */
#include "processor/LoopLine.h"

#include <algorithm>

void LoopLine::prepare (int numSamples)
{
    samples.assign ((std::size_t) std::max (0, numSamples), 0.0f);
    writeIndex = 0;
}

void LoopLine::clear() noexcept
{
    std::fill (samples.begin(), samples.end(), 0.0f);
    writeIndex = 0;
}
