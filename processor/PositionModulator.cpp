/*
 * Turns a modulator's phase into a wave value while easing its duration gate open and shut. The
 * gate moves first on every call, and its new value, with the depth, decides whether the wave is
 * worked out. The random waves remember their draws and last phase in the caller's state, so calls
 * must follow sample order.
 */
#include "processor/PositionModulator.h"

#include "processor/EngineMath.h"

namespace
{
float waveValue (PositionModState& s, int wave, float p, juce::Random& random) noexcept
{
    switch (wave)
    {
        case 0: return sinLookup (p);
        case 1: return 2.0f * p - 1.0f;
        case 2: return p < 0.5f ? 4.0f * p - 1.0f : 3.0f - 4.0f * p;
        case 3: return p < 0.5f ? 1.0f : -1.0f;
        case 4: return 1.0f - 2.0f * p;
        case 5:
            // A phase lower than the last one counts as a wrap: 0.98 to 0.01 draws a new value.
            if (p < s.modLastPhase)
                s.modHeld = 2.0f * random.nextFloat() - 1.0f;
            s.modLastPhase = p;
            return s.modHeld;
        case 6:
            // Two zeros mean nothing has been drawn yet.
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
            // The sine's argument runs from 0.25 to 0.75 turn, so the weight eases from 0 through
            // 0.5 at mid-cycle to 1.
            return s.modHeld + (s.modTarget - s.modHeld) * (0.5f - 0.5f * sinLookup (0.5f * p + 0.25f));
        default:
            return 0.0f;
    }
}
} // namespace

float stepPositionModulator (PositionModState& s, int wave, float p, float depth, float duration,
                             double sampleRate, juce::Random& random) noexcept
{
    bool evaluate = false;
    if (duration >= 0.9999f)
    {
        s.durationGate = 1.0f;
        evaluate = depth > 0.001f;
    }
    else
    {
        // At 48000 Hz the quotient 0.0625 is capped to 0.02; at 192000 Hz it is 0.015625.
        const float c = (float) juce::jlimit (0.005, 0.02, 3000.0 / sampleRate);
        s.durationGate += c * ((p < duration ? 1.0f : 0.0f) - s.durationGate);
        evaluate = depth > 0.001f && s.durationGate > 0.0001f;
    }
    return evaluate ? waveValue (s, wave, p, random) : 0.0f;
}
