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

float readLoopLine (const LoopLine& line, float distance) noexcept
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

    int p = line.writeIndex - i;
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
