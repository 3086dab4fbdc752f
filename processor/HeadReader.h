#pragma once
// One head's read distances as heard: gliding waves follow the computed
// distance through a short ramp, jumping waves switch at once and fade from
// the old place over 128 samples. Audio thread; distances in samples.

#include <juce_audio_basics/juce_audio_basics.h>

#include "processor/EngineMath.h"

struct HeadRead
{
    float left = 0.0f;
    float right = 0.0f;
    float weight = 1.0f;   // of the new read; 1 - weight goes to the fade-from read
    float fromLeft = 0.0f;
    float fromRight = 0.0f;
};

struct HeadReader
{
    static constexpr int kCrossfadeSamples = 128;
    static constexpr float kJumpThreshold = 20.0f;

    juce::SmoothedValue<float> readL, readR;
    int xfadeCount = 0; // 0 none, else 1..128
    float xfadeFromL = 0.0f;
    float xfadeFromR = 0.0f;

    // Ramp of 3 ms; both distances start at `start`.
    void prepare (double sampleRate, float start) noexcept;

    // One sample: takes the computed distances for `wave` and returns what
    // the head reads.
    HeadRead next (float dL, float dR, bool jumpingWave) noexcept;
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

