#pragma once
// Physical-model resonator of one head and one channel: three delay-line models and four modal banks.
// Audio thread (prepare() runs on the set-up thread and is the only place that allocates); Hz, seconds.

#include <vector>

// The twelve two-pole resonant filters of a modal bank, filter i being
// y = b0[i] x - a1[i] y1[i] - a2[i] y2[i]. Kept as arrays so that four
// filters run in one vector instruction.
struct ResonatorModes
{
    static constexpr int kCount = 12;
    alignas (16) float b0[kCount] {};
    alignas (16) float a1[kCount] {};
    alignas (16) float a2[kCount] {};
    alignas (16) float y1[kCount] {};
    alignas (16) float y2[kCount] {};
};

class Resonator
{
public:
    // Indices of the head's resonator mode choice.
    enum Model
    {
        off = 0,
        karplusStrong = 1,
        comb = 2,
        bell = 3,
        pipe = 4,
        marimba = 5,
        beam = 6,
        membrane = 7
    };

    static constexpr int kNumModes = ResonatorModes::kCount;
    static const float kBellRatios[kNumModes];
    static const float kBellAmps[kNumModes];
    static const float kMarimbaRatios[kNumModes];
    static const float kMarimbaAmps[kNumModes];
    static const float kBeamRatios[kNumModes];
    static const float kMembraneRatios[kNumModes];

    static bool isModal (int mode) noexcept { return mode == bell || mode == marimba || mode == beam || mode == membrane; }
    static bool isDelayLine (int mode) noexcept { return mode == karplusStrong || mode == comb || mode == pipe; }

    // Sizes the delay line for the lowest pitch (20 Hz) and clears everything.
    void prepare (double sampleRate);

    // Silences the resonator without resizing it; the write position stays.
    void reset() noexcept;

    // One sample. mix blends the resonator's output with the input; below
    // 0.001 (or before prepare) the input passes and no state moves.
    float process (float in, int mode, float freq, float sampleRate, float decay, float mix) noexcept;

    // n samples in place, sample i with mix mixes[i]; the same as n calls of process.
    void processRun (float* samples, const float* mixes, int n, int mode, float freq, float sampleRate,
                     float decay) noexcept;

    // processRun of a head's two channels, left and right, with the same
    // settings and mixes; a modal model runs both banks in one pass.
    static void processRunPair (Resonator& left, Resonator& right, float* leftSamples, float* rightSamples,
                                const float* mixes, int n, int mode, float freq, float sampleRate,
                                float decay) noexcept;

    // Recomputes the twelve modal filters unless (mode, freq, decay) is the
    // cached triple; decay is the model's scaled decay in seconds.
    void rebuildModes (int mode, float freq, float decay, float sampleRate) noexcept;
    // The coefficients, level and cached triple of another bank built for the
    // same sample rate; the filter memories stay.
    void takeModesFrom (const Resonator& other) noexcept;

    // Output level of a modal model at a pitch: falls by 30 dB (bell) or 20 dB
    // per decade below 200 Hz, so low notes don't swamp the mix.
    static float lowPitchLevel (int mode, float freq) noexcept;

    std::vector<float> delay;
    int writeIndex = 0;
    int length = 0;
    float averageState = 0.0f;
    ResonatorModes modes;
    int cachedMode = -1;
    float cachedFreq = -1.0f;
    float cachedDecay = -1.0f;

private:
    void clearModeMemories() noexcept;
    float processDelayLine (float in, int mode, float freq, float sampleRate, float decay, float mix) noexcept;
    float processModal (float in, int mode, float freq, float sampleRate, float decay, float mix) noexcept;
    float loopGainFor (int delaySamples, float decay, float sampleRate) noexcept;
    void updateLine (int mode, float freq, float sampleRate) noexcept;
    static float scaledModalDecay (int mode, float decay) noexcept;
    template <int model>
    void processDelayLineRun (float* samples, const float* mixes, int first, int n, float freq, float sampleRate,
                              float decay) noexcept;
    void processModalRun (float* samples, const float* mixes, int first, int n, int mode, float freq,
                          float sampleRate, float decay) noexcept;

    // A held note or a steady knob keeps these, so the line length, the loop
    // gain and the bank's level are computed only when their inputs change.
    int lineMode = -1, lineDelay = 2;
    float lineFreq = -1.0f, lineRate = -1.0f;
    int gainDelay = -1;
    float gainDecay = -1.0f, gainRate = -1.0f, loopGain = 0.0f;
    float bankGain = 0.0f;
};
