#pragma once
// One head's position modulator: the wave value that sweeps the head's read
// position and the duration gate that opens the head for the first part of
// each modulator cycle. Audio thread; phase in turns, wave value -1..1.

#include <juce_core/juce_core.h>

struct PositionModState
{
    float modHeld = 0.0f;      // held value of S&H, glide start of Smooth Rnd
    float modTarget = 0.0f;    // glide end of Smooth Rnd
    float modLastPhase = 0.0f; // phase of the previous evaluation, to see wraps
    float durationGate = 0.0f; // 0..1
};

// Moves the duration gate one sample and returns the wave value at phase p
// (0 when the depth or the gate is too small to hear, and then the random
// states keep still). `random` draws the S&H and Smooth Rnd values.
float stepPositionModulator (PositionModState& state, int wave, float p, float depth, float duration,
                             double sampleRate, juce::Random& random) noexcept;

// Whether a jump of this wave is crossfaded rather than glided.
inline bool isJumpingWave (int wave) noexcept
{
    return wave == 1 || wave == 3 || wave == 4 || wave == 5;
}
