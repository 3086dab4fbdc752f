#pragma once
// One head's read distances as heard: gliding waves follow the computed
// distance through a short ramp, jumping waves switch at once and fade from
// the old place over 128 samples. Audio thread; distances in samples.

#include <juce_core/juce_core.h>

#include "processor/EngineMath.h"
#include "processor/SinLookupRun.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

struct HeadRead
{
    float left = 0.0f;
    float right = 0.0f;
    float weight = 1.0f;   // of the new read; 1 - weight goes to the fade-from read
    float fromLeft = 0.0f;
    float fromRight = 0.0f;
};

// A linear ramp towards a target over a fixed number of samples, step for
// step as juce::SmoothedValue<float> (linear) computes it, with its state in
// the open so that a run of samples can keep it in registers.
struct ReadGlide
{
    float current = 0.0f;
    float target = 0.0f;
    float step = 0.0f;
    int countdown = 0;
    int stepsToTarget = 0;

    void reset (double sampleRate, double rampSeconds) noexcept
    {
        stepsToTarget = (int) std::floor (rampSeconds * sampleRate);
        setCurrentAndTargetValue (target);
    }
    void setCurrentAndTargetValue (float x) noexcept
    {
        current = target = x;
        countdown = 0;
    }
    void setTargetValue (float x) noexcept
    {
        if (x == target)
            return;
        if (stepsToTarget <= 0)
        {
            setCurrentAndTargetValue (x);
            return;
        }
        target = x;
        countdown = stepsToTarget;
        step = (target - current) / (float) countdown;
    }
    float getNextValue() noexcept
    {
        if (countdown <= 0)
            return target;
        if (--countdown > 0)
            current += step;
        else
            current = target;
        return current;
    }
    bool isSmoothing() const noexcept { return countdown > 0; }
    float getCurrentValue() const noexcept { return current; }
    float getTargetValue() const noexcept { return target; }
};

struct HeadReader
{
    static constexpr int kCrossfadeSamples = 128;
    static constexpr float kJumpThreshold = 20.0f;

    ReadGlide readL, readR;
    int xfadeCount = 0; // 0 none, else 1..128
    float xfadeFromL = 0.0f;
    float xfadeFromR = 0.0f;

    // Ramp of 3 ms; both distances start at `start`.
    void prepare (double sampleRate, float start) noexcept;

    // One sample: takes the computed distances for `wave` and returns what
    // the head reads. The engine runs nextRun; this plain form is what the
    // tests hold it to.
    HeadRead next (float dL, float dR, bool jumpingWave) noexcept;

    // n samples of next(), written as arrays (read[0] left, read[1] right,
    // and the same for from). Returns true when a crossfade runs in any of
    // them; otherwise every weight is 1 and `from` is left unwritten.
    bool nextRun (const float* dL, const float* dR, bool jumpingWave, float* const read[2], float* const from[2],
                  float* weight, int n) noexcept;

    // The first sample whose left or right distance moves more than the
    // jump threshold from the one before (the first from lastL, lastR); n
    // when none does.
    static int firstJump (const float* dL, float lastL, const float* dR, float lastR, int n) noexcept;
};

inline HeadRead HeadReader::next (float dL, float dR, bool jumpingWave) noexcept
{
    if (jumpingWave)
    {
        const bool jumped = std::abs (dL - readL.getCurrentValue()) > kJumpThreshold
                            || std::abs (dR - readR.getCurrentValue()) > kJumpThreshold;
        if (jumped && xfadeCount == 0)
        {
            xfadeCount = 1;
            xfadeFromL = readL.getCurrentValue();
            xfadeFromR = readR.getCurrentValue();
        }
        readL.setCurrentAndTargetValue (dL);
        readR.setCurrentAndTargetValue (dR);
    }
    else
    {
        readL.setTargetValue (dL);
        readR.setTargetValue (dR);
    }

    HeadRead r;
    r.left = readL.getNextValue();
    r.right = readR.getNextValue();
    r.fromLeft = xfadeFromL;
    r.fromRight = xfadeFromR;

    if (xfadeCount > 0)
    {
        r.weight = 0.5f - 0.5f * sinLookup ((float) xfadeCount * (1.0f / (float) kCrossfadeSamples) * 0.5f + 0.25f);
        xfadeCount = xfadeCount >= kCrossfadeSamples ? 0 : xfadeCount + 1;
    }
    return r;
}


inline int HeadReader::firstJump (const float* dL, float lastL, const float* dR, float lastR, int n) noexcept
{
    int i = 0;
#if defined(__SSE2__)
    const __m128 magnitude = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));
    const __m128 threshold = _mm_set1_ps (kJumpThreshold);
    const auto jumps = [&] (__m128 at, __m128 before)
    { return _mm_cmpgt_ps (_mm_and_ps (_mm_sub_ps (at, before), magnitude), threshold); };
    for (; i + 4 <= n; i += 4)
    {
        const __m128 beforeL = i == 0 ? _mm_setr_ps (lastL, dL[0], dL[1], dL[2]) : _mm_loadu_ps (dL + i - 1);
        const __m128 beforeR = i == 0 ? _mm_setr_ps (lastR, dR[0], dR[1], dR[2]) : _mm_loadu_ps (dR + i - 1);
        const int mask = _mm_movemask_ps (_mm_or_ps (jumps (_mm_loadu_ps (dL + i), beforeL),
                                                     jumps (_mm_loadu_ps (dR + i), beforeR)));
        if (mask != 0)
            return i + __builtin_ctz ((unsigned) mask);
    }
#endif
    for (; i < n; ++i)
    {
        const float beforeL = i == 0 ? lastL : dL[i - 1];
        const float beforeR = i == 0 ? lastR : dR[i - 1];
        if (std::abs (dL[i] - beforeL) > kJumpThreshold || std::abs (dR[i] - beforeR) > kJumpThreshold)
            return i;
    }
    return n;
}

inline bool HeadReader::nextRun (const float* dL, const float* dR, bool jumpingWave, float* const read[2],
                                 float* const from[2], float* weight, int n) noexcept
{
    // The crossfade's count of each sample, 0 where none runs.
    jassert (n <= kCrossfadeSamples);
    int counts[kCrossfadeSamples];
    int count = xfadeCount;
    bool fading = count > 0;
    if (jumpingWave)
    {
        // Each sample's distances replace the last ones at once, so the
        // head reads them as they are and a jump compares with the last.
        float lastL = readL.getCurrentValue(), lastR = readR.getCurrentValue();
        int i = 0;
        if (count == 0)
        {
            // Until a jump, the head reads the distances as they come.
            i = firstJump (dL, lastL, dR, lastR, n);
            std::copy (dL, dL + i, read[0]);
            std::copy (dR, dR + i, read[1]);
            std::fill (counts, counts + i, 0);
            if (i < n)
            {
                // A fade follows: the samples before it keep determinate
                // from-distances, though their weight of 1 never uses them.
                std::fill (from[0], from[0] + i, xfadeFromL);
                std::fill (from[1], from[1] + i, xfadeFromR);
            }
            if (i > 0)
            {
                lastL = dL[i - 1];
                lastR = dR[i - 1];
            }
        }
        for (; i < n; ++i)
        {
            if (count == 0 && (std::abs (dL[i] - lastL) > kJumpThreshold || std::abs (dR[i] - lastR) > kJumpThreshold))
            {
                count = 1;
                fading = true;
                xfadeFromL = lastL;
                xfadeFromR = lastR;
            }
            lastL = dL[i];
            lastR = dR[i];
            read[0][i] = lastL;
            read[1][i] = lastR;
            from[0][i] = xfadeFromL;
            from[1][i] = xfadeFromR;
            counts[i] = count;
            if (count > 0)
                count = count >= kCrossfadeSamples ? 0 : count + 1;
        }
        if (n > 0)
        {
            readL.setCurrentAndTargetValue (lastL);
            readR.setCurrentAndTargetValue (lastR);
        }
    }
    else
    {
        // The ramps run in locals, which the compiler keeps in registers.
        auto left = readL, right = readR;
        int i = 0;
        if (left.stepsToTarget > 1 && right.stepsToTarget > 1)
        {
            // While both targets move every sample, each ramp restarts at
            // every sample and takes its first step at once: the current
            // value moves by (target - current) / ramp length.
            const float lengthL = (float) left.stepsToTarget, lengthR = (float) right.stepsToTarget;
            for (; i < n && dL[i] != left.target && dR[i] != right.target; ++i)
            {
                left.step = (dL[i] - left.current) / lengthL;
                right.step = (dR[i] - right.current) / lengthR;
                left.current += left.step;
                right.current += right.step;
                left.target = dL[i];
                right.target = dR[i];
                read[0][i] = left.current;
                read[1][i] = right.current;
            }
            if (i > 0)
            {
                left.countdown = left.stepsToTarget - 1;
                right.countdown = right.stepsToTarget - 1;
            }
        }
        for (; i < n; ++i)
        {
            left.setTargetValue (dL[i]);
            right.setTargetValue (dR[i]);
            read[0][i] = left.getNextValue();
            read[1][i] = right.getNextValue();
        }
        readL = left;
        readR = right;
        // Only a fade already running counts on; a glide starts none.
        if (fading)
            for (int j = 0; j < n; ++j)
            {
                counts[j] = count;
                if (count > 0)
                    count = count >= kCrossfadeSamples ? 0 : count + 1;
                from[0][j] = xfadeFromL;
                from[1][j] = xfadeFromR;
            }
    }
    xfadeCount = count;

    if (! fading)
    {
        std::fill (weight, weight + n, 1.0f);
        return false;
    }
    float phases[kCrossfadeSamples];
    for (int i = 0; i < n; ++i)
        phases[i] = (float) counts[i] * (1.0f / (float) kCrossfadeSamples) * 0.5f + 0.25f;
    sinLookupRun (phases, weight, n);
    for (int i = 0; i < n; ++i)
        weight[i] = counts[i] > 0 ? 0.5f - 0.5f * weight[i] : 1.0f;
    return true;
}
