#pragma once
// One head's read distances as heard: gliding waves follow the computed
// distance through a short ramp, jumping waves switch at once and fade from
// the old place over 128 samples. Audio thread; distances in samples.

#include <juce_audio_basics/juce_audio_basics.h>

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
