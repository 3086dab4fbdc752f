#include "processor/OutputStage.h"

#include <algorithm>
#include <cmath>

#include "processor/EngineMath.h"

void FeedbackPath::prepare (int numSamples)
{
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

float FeedbackPath::process (float feedbackSum, float wetNorm, bool boost, bool loopFeedbackOn, float loopLength,
                             float amount, float dcCoeff) noexcept
{
    const float clipped = softClip (boost ? feedbackSum : feedbackSum / wetNorm);

    float f = clipped * amount;
    const int n = (int) line.size();
    if (loopFeedbackOn && n > 0)
    {
        const int whole = (int) loopLength;
        const int delay = whole > 0 ? std::min (n - 1, whole) : 1;
        int readIndex = writeIndex - delay;
        if (readIndex < 0)
            readIndex += n;
        const float delayed = line[(std::size_t) readIndex];
        line[(std::size_t) writeIndex] = clipped;
        if (++writeIndex >= n)
            writeIndex = 0;
        f = delayed * amount;
    }

    float y = f - dcPrevIn + dcCoeff * dcPrevOut;
    dcPrevIn = f;
    dcPrevOut = y;
    if (! std::isfinite (y))
        dcPrevIn = dcPrevOut = y = 0.0f;
    return y;
}

float dcBlockerCoeff (double sampleRate) noexcept
{
    return std::exp (-125.66371f / (float) sampleRate);
}

MixGains equalPowerGains (float mix) noexcept
{
    return { sinLookup (0.25f * mix), sinLookup (0.25f + 0.25f * mix) };
}

float limitSample (float out, bool limiterOn) noexcept
{
    if (! limiterOn)
        return out;
    const float x = out / 1.4125f;
    if (x < -4.0f)
        return -1.4207603f;
    if (x > 4.0f)
        return 1.4207603f;
    return 1.4125f * softClip (x);
}

float finiteOutput (float limited, bool limiterOn) noexcept
{
    if (limiterOn)
        return std::isnan (limited) ? 0.0f : limited;
    return std::isfinite (limited) ? limited : 0.0f;
}

float updateMeter (float& state, float absSum, int numSamples, float decay) noexcept
{
    const float mean = std::min (1.0f, absSum / (float) std::max (1, numSamples));
    state = std::max (state * decay, mean);
    return state;
}
