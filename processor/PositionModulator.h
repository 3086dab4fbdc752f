#pragma once
// One head's position modulator: the wave value that sweeps the head's read
// position and the duration gate that opens the head for the first part of
// each modulator cycle. Audio thread; phase in turns, wave value -1..1.

#include <juce_core/juce_core.h>

#include "processor/EngineMath.h"

struct PositionModState
{
    float modHeld = 0.0f;      // held value of S&H, glide start of Smooth Rnd
    float modTarget = 0.0f;    // glide end of Smooth Rnd
    float modLastPhase = 0.0f; // phase of the previous evaluation, to see wraps
    float durationGate = 0.0f; // 0..1
};

// The wave value at phase p; the random waves draw when the phase wraps.
inline float positionWaveValue (PositionModState& s, int wave, float p, juce::Random& random) noexcept
{
    switch (wave)
    {
        case 0: return sinLookup (p);
        case 1: return 2.0f * p - 1.0f;
        case 2: return p < 0.5f ? 4.0f * p - 1.0f : 3.0f - 4.0f * p;
        case 3: return p < 0.5f ? 1.0f : -1.0f;
        case 4: return 1.0f - 2.0f * p;
        case 5:
            if (p < s.modLastPhase)
                s.modHeld = 2.0f * random.nextFloat() - 1.0f;
            s.modLastPhase = p;
            return s.modHeld;
        case 6:
            if (s.modTarget == 0.0f && s.modHeld == 0.0f)
            {
                s.modHeld = 2.0f * random.nextFloat() - 1.0f;
                s.modTarget = 2.0f * random.nextFloat() - 1.0f;
            }
            if (p < s.modLastPhase)
            {
                s.modHeld = s.modTarget;
                s.modTarget = 2.0f * random.nextFloat() - 1.0f;
            }
            s.modLastPhase = p;
            return s.modHeld + (s.modTarget - s.modHeld) * (0.5f - 0.5f * sinLookup (0.5f * p + 0.25f));
        default:
            return 0.0f;
    }
}

// Moves the duration gate one sample: open while the phase is before the
// duration, with a short glide unless the duration is the whole cycle.
inline void stepDurationGate (PositionModState& s, float p, float duration, double sampleRate) noexcept
{
    if (duration >= 0.9999f)
    {
        s.durationGate = 1.0f;
    }
    else
    {
        const float c = (float) juce::jlimit (0.005, 0.02, 3000.0 / sampleRate);
        s.durationGate += c * ((p < duration ? 1.0f : 0.0f) - s.durationGate);
    }
}

// Moves the duration gate one sample and returns the wave value at phase p
// (0 when the depth or the gate is too small to hear, and then the random
// states keep still). `random` draws the S&H and Smooth Rnd values.
inline float stepPositionModulator (PositionModState& s, int wave, float p, float depth, float duration,
                                    double sampleRate, juce::Random& random) noexcept
{
    stepDurationGate (s, p, duration, sampleRate);
    const bool evaluate = depth > 0.001f && s.durationGate > 0.0001f;
    return evaluate ? positionWaveValue (s, wave, p, random) : 0.0f;
}

// Whether a jump of this wave is crossfaded rather than glided.
inline bool isJumpingWave (int wave) noexcept
{
    return wave == 1 || wave == 3 || wave == 4 || wave == 5;
}
