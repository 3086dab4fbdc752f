#pragma once
// The magnitudes of a real signal's spectrum for the spectrum view: a transform
// of 2^order real samples done as one of half the length on complex samples
// (even samples real, odd imaginary) and split into the real signal's bins.
// Message thread; unnormalised, as a forward transform without scaling.

#include <vector>

class SpectrumTransform
{
public:
    explicit SpectrumTransform (int order);

    int size() const { return n; }

    // Writes the magnitudes of bins 0 .. size()/2 - 1 of the size() samples in input.
    void magnitudes (const float* input, float* out);

private:
    // What depends only on the order; made once per process and order.
    struct Tables
    {
        std::vector<int> reversed;                 // bit-reversed index per complex sample
        std::vector<float> twiddleRe, twiddleIm;   // each stage's factors, one run per stage
        std::vector<float> splitCos, splitSin;     // e^(-2 pi i k / n) for the split
    };
    static const Tables& tablesFor (int order);

    int n, m;                                  // real length, complex length
    const Tables& tables;
    std::vector<float> re, im;                 // work
};
