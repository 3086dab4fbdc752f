#pragma once
// Both channels of a head's modal bank in one pass: twelve two-pole filters
// per channel, y = b0 x - a1 y1 - a2 y2, summed and blended with the input.
// Each filter does what the one-channel code does and the bank sums in the
// same order, so the values are the same. The SSE2 path holds four filters
// of one channel per register; the wide path (AVX, chosen at run time) four
// of each channel, so the twelve pairs take three registers. Audio thread;
// samples in place.

#include "processor/WideLanes.h"

// One channel's bank: its coefficients and memories (twelve of each, each
// array 16-byte aligned, as in ResonatorModes) and the level its sum is scaled by.
struct ModalBankView
{
    const float* b0;
    const float* a1;
    const float* a2;
    float* y1;
    float* y2;
    float gain;
};

// Samples first..n-1 of both channels; a sample whose mix is under 0.001
// passes and moves nothing.
void processModalPair (const ModalBankView& left, const ModalBankView& right, float* leftSamples,
                       float* rightSamples, const float* mixes, int first, int n) noexcept;

// processModalPair eight filters per register; only where wideLanesAvailable().
void processModalPairWide (const ModalBankView& left, const ModalBankView& right, float* leftSamples,
                           float* rightSamples, const float* mixes, int first, int n) noexcept;
