#pragma once
// What follows the heads for each channel: the feedback path back into the
// loop (clip, optional second loop-length line, amount, DC blocker), the
// equal-power dry/wet mix and the soft limiter with the non-finite guard.
// Audio thread (prepare allocates on the set-up thread); levels linear.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "processor/EngineMath.h"
#include "processor/SoftClipRuns.h"

struct FeedbackPath
{
    std::vector<float> line; // one more loop length of delay while "Loop Feedback" is on
    int writeIndex = 0;
    float dcPrevIn = 0.0f;
    float dcPrevOut = 0.0f;

    void prepare (int numSamples);
    void clear() noexcept; // zeros line, position and memories

    // The DC-blocked feedback to record with the next sample. A non-finite
    // value clears the blocker and gives 0.
    float process (float feedbackSum, float wetNorm, bool boost, bool loopFeedbackOn, float loopLength,
                   float amount, float dcCoeff) noexcept;

    // n samples of process, sample i with loopLengths[i] and amounts[i]; the same values.
    void processRun (const float* feedbackSums, const float* loopLengths, const float* amounts, float* out, int n,
                     float wetNorm, bool boost, bool loopFeedbackOn, float dcCoeff) noexcept;

private:
    // Everything after the clip: the optional line, the amount and the blocker.
    float afterClip (float clipped, bool loopFeedbackOn, float loopLength, float amount, float dcCoeff) noexcept;
};

inline float FeedbackPath::afterClip (float clipped, bool loopFeedbackOn, float loopLength, float amount,
                                      float dcCoeff) noexcept
{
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

inline float FeedbackPath::process (float feedbackSum, float wetNorm, bool boost, bool loopFeedbackOn,
                                    float loopLength, float amount, float dcCoeff) noexcept
{
    const float clipped = softClip (boost ? feedbackSum : feedbackSum / wetNorm);
    return afterClip (clipped, loopFeedbackOn, loopLength, amount, dcCoeff);
}

inline void FeedbackPath::processRun (const float* feedbackSums, const float* loopLengths, const float* amounts,
                                      float* out, int n, float wetNorm, bool boost, bool loopFeedbackOn,
                                      float dcCoeff) noexcept
{
    constexpr int kChunk = 64;
    float clipped[kChunk];
    const bool throughLine = loopFeedbackOn && ! line.empty();
    for (int start = 0; start < n; start += kChunk)
    {
        const int m = std::min (kChunk, n - start);
        // The clip has no memory and runs four samples at a time; the line and the blocker follow one by one.
        feedbackClipRun (feedbackSums + start, clipped, m, wetNorm, boost);
        float* const y = out + start;
        if (! throughLine)
        {
            // Without the line, the blocker's input is known for the whole
            // chunk: only y = (f - f before) + c y before runs one by one.
            // NaN and infinity never leave the blocker's state, so a finite
            // last value shows a chunk without a reset; one with a reset
            // runs again one sample at a time.
            float f[kChunk], step[kChunk];
            for (int i = 0; i < m; ++i)
                f[i] = clipped[i] * amounts[start + i];
            step[0] = f[0] - dcPrevIn;
            for (int i = 1; i < m; ++i)
                step[i] = f[i] - f[i - 1];
            float last = dcPrevOut;
            int i = 0;
            for (; i + 4 <= m; i += 4)
            {
                y[i] = last = step[i] + dcCoeff * last;
                y[i + 1] = last = step[i + 1] + dcCoeff * last;
                y[i + 2] = last = step[i + 2] + dcCoeff * last;
                y[i + 3] = last = step[i + 3] + dcCoeff * last;
            }
            for (; i < m; ++i)
                y[i] = last = step[i] + dcCoeff * last;
            if (std::isfinite (last))
            {
                dcPrevIn = f[m - 1];
                dcPrevOut = last;
                continue;
            }
        }
        for (int i = 0; i < m; ++i)
            y[i] = afterClip (clipped[i], loopFeedbackOn, loopLengths[start + i], amounts[start + i], dcCoeff);
    }
}

// exp (-2 pi 20 / rate): the DC blocker's 20 Hz pole.
float dcBlockerCoeff (double sampleRate) noexcept;

struct MixGains
{
    float wet = 0.0f;
    float dry = 1.0f;
};

// sin and cos of pi/2 x mix from the sine table.
inline MixGains equalPowerGains (float mix) noexcept
{
    return { sinLookup (0.25f * mix), sinLookup (0.25f + 0.25f * mix) };
}

// Soft limit to +3 dBFS (ceiling 1.4207603) when on. Infinity passes the
// limiter at its ceiling; NaN becomes 0.
inline float limitSample (float out, bool limiterOn) noexcept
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

// The value written to the host: 0 for NaN, and without the limiter also for
// an infinity.
inline float finiteOutput (float limited, bool limiterOn) noexcept
{
    if (limiterOn)
        return std::isnan (limited) ? 0.0f : limited;
    return std::isfinite (limited) ? limited : 0.0f;
}

// Peak-hold meter with a one-second fall to 5 %; returns the new level.
float updateMeter (float& state, float absSum, int numSamples, float decay) noexcept;
