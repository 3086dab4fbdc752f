/*
 * Sizes and resets the feedback memory, and computes the DC blocker coefficient and the meter
 * level.
 */
#include "processor/OutputStage.h"

#include <algorithm>
#include <cmath>

#include "processor/EngineMath.h"

void FeedbackPath::prepare (int numSamples)
{
    // Zero or less leaves the line empty, and afterClip then bypasses it.
    line.assign ((std::size_t) std::max (0, numSamples), 0.0f);
    writeIndex = 0;
    dcPrevIn = dcPrevOut = 0.0f;
}

void FeedbackPath::clear() noexcept
{
    std::fill (line.begin(), line.end(), 0.0f);
    writeIndex = 0;
    dcPrevIn = dcPrevOut = 0.0f;
}

float dcBlockerCoeff (double sampleRate) noexcept
{
    return std::exp (-125.66371f / (float) sampleRate);
}

float updateMeter (float& state, float absSum, int numSamples, float decay) noexcept
{
    const float mean = std::min (1.0f, absSum / (float) std::max (1, numSamples));
    // Louder blocks take over at once; otherwise the level decays: state 0.8, decay 0.9 and mean
    // 0.5 give 0.72.
    state = std::max (state * decay, mean);
    return state;
}
