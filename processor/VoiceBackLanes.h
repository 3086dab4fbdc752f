#pragma once
// The stages of a head's voice after its filter, over a channel's sub-block:
// duration gate (the feedback tap), drive, tremolo, ring modulator, then
// gain, pan and head gate into the wet and feedback sums. Memoryless, so four
// samples run at a time (eight where the processor has AVX, chosen at run
// time); each lane does what one sample does alone, so the values are those
// of sample by sample, but for the sum of magnitudes, which adds its lanes in
// another order. Audio thread; samples linear.

#include "processor/WideLanes.h"

// What the stages do to one head in a sub-block, and the per-sample values they take.
struct VoiceBack
{
    bool gated = false;       // the duration gate moves (else it stands open)
    bool driven = false;
    bool tremolo = false;
    bool ring = false;
    bool weightsHold = false; // gain, pan and head gate the same in every sample
    float kd = 1.0f, driveNorm = 1.0f, ringMix = 0.0f, heldWeight = 0.0f;
    const float* durationGate = nullptr;
    const float* trem = nullptr;
    const float* ringSin = nullptr;
    const float* ringGate = nullptr;
    const float* gain = nullptr;
    const float* pan = nullptr;
    const float* gate = nullptr;
};

// The whole chain with no resonator: gates v in place (the tap), adds the
// weighed voice into wet and the weighed tap into feedback; returns the sum
// of the output's magnitudes.
float voiceIntoSums (const VoiceBack&, float* v, float* wet, float* feedback, int n) noexcept;

// The chain up to a resonator: gates v in place and leaves the shaped voice in y.
void shapeVoice (const VoiceBack&, float* v, float* y, int n) noexcept;

// The chain after a resonator: weighs y and the tap v into the sums; returns
// the sum of the output's magnitudes.
float shapedIntoSums (const VoiceBack&, const float* y, const float* v, float* wet, float* feedback, int n) noexcept;

// The same eight samples at a time; only where wideLanesAvailable().
float voiceIntoSumsWide (const VoiceBack&, float* v, float* wet, float* feedback, int n) noexcept;
void shapeVoiceWide (const VoiceBack&, float* v, float* y, int n) noexcept;
float shapedIntoSumsWide (const VoiceBack&, const float* y, const float* v, float* wet, float* feedback,
                          int n) noexcept;
