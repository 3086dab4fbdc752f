#pragma once
// The per-head filter LFO: moves a head's filter frequency up to three octaves
// either side, evaluated once per block. Audio thread; frequencies in Hz,
// phase in turns, period in samples.

#include <juce_core/juce_core.h>

#include "processor/RandomSeeds.h"

struct BandpassLfoState
{
    double phase = 0.0;
    float heldHz = -1.0f;   // S&H value and start of the random glide; -1 unset
    float targetHz = -1.0f; // end of the random glide; -1 unset
    juce::Random random = random_seeds::make();
};

// Advances the LFO by one block and returns the filter frequency, 20..18000 Hz
// (the base itself when the depth is 0).
float bandpassLfoStep (BandpassLfoState& state, float baseHz, float depth, double periodSamples,
                       int numSamples, int wave) noexcept;
