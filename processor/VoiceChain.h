#pragma once
// The small per-sample stages of a head's voice after its filter and EQ:
// drive, tremolo, ring modulator and the oscillators that move them.
// Audio thread; pure; phases in turns, rates in Hz, gains linear.

#include "processor/EngineMath.h"

// Soft drive normalised so that an input of 1 stays 1; bypassed at 0.001 or below.
inline float driveSample (float tap, float drive) noexcept
{
    if (drive <= 0.001f)
        return tap;
    const float kd = 1.0f + 8.0f * drive;
    return softClip (tap * kd) / softClip (kd);
}

// Gain swinging between 1 - depth (sine at -1) and 1 (sine at +1).
inline float tremoloGain (float depth, float phase) noexcept
{
    if (depth <= 0.001f)
        return 1.0f;
    return 1.0f - 0.5f * depth * (1.0f - sinLookup (phase));
}

// Blend of the signal and its product with the carrier; m = mix x gate. Only
// a mix above the threshold blends: one that is not a number passes the signal.
inline float ringModulate (float y, float carrier, float m) noexcept
{
    if (! (m > 0.001f))
        return y;
    return y * (1.0f - m) + y * carrier * m;
}

// The step of an oscillator per sample, in turns.
inline double phaseIncrement (double rateHz, double sampleRate) noexcept
{
    return rateHz / sampleRate;
}

// Advances an oscillator phase by one step, wrapped into [0, 1).
inline double advancePhase (double phase, double increment) noexcept
{
    return wrapTurns (phase + increment);
}

