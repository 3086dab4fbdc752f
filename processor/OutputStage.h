#pragma once
// What follows the heads for each channel: the feedback path back into the
// loop (clip, optional second loop-length line, amount, DC blocker), the
// equal-power dry/wet mix and the soft limiter with the non-finite guard.
// Audio thread (prepare allocates on the set-up thread); levels linear.

#include <cstddef>
#include <vector>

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
};

// exp (-2 pi 20 / rate): the DC blocker's 20 Hz pole.
float dcBlockerCoeff (double sampleRate) noexcept;

struct MixGains
{
    float wet = 0.0f;
    float dry = 1.0f;
};

// sin and cos of pi/2 x mix from the sine table.
MixGains equalPowerGains (float mix) noexcept;

// Soft limit to +3 dBFS (ceiling 1.4207603) when on. Infinity passes the
// limiter at its ceiling; NaN becomes 0.
float limitSample (float out, bool limiterOn) noexcept;

// The value written to the host: 0 for NaN, and without the limiter also for
// an infinity.
float finiteOutput (float limited, bool limiterOn) noexcept;

// Peak-hold meter with a one-second fall to 5 %; returns the new level.
float updateMeter (float& state, float absSum, int numSamples, float decay) noexcept;
