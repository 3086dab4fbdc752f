#pragma once
// The per-block control record that the block stage fills once per audio block
// and the per-sample engine reads, plus the pure computations that fill it.
// Audio thread; rates in Hz, lengths in samples, phases in turns.

#include <juce_audio_processors/juce_audio_processors.h>

#include "processor/ParameterIDs.h"

struct BlockControl
{
    int numSamples = 0;
    int numChannels = 0;

    // Transport
    bool transportPlaying = false;
    double beatsPerSecond = 2.0;
    double ppqPosition = -1.0;

    // Heads, first pass
    bool headEnabled[kNumHeads] {};
    bool headMidiEnabled[kNumHeads] {};
    float bpfCentreHz[kNumHeads] {};
    float bpfQ[kNumHeads] {};
    float headGainTarget[kNumHeads] {};

    // Loop
    bool loopSyncOn = false;
    float loopLengthTarget = 1.0f;
    float minSpan = 1.0f;

    // Global switches (on above 0.5)
    float loopFeedbackOn = 0.0f;
    float fbBoostOn = 0.0f;
    float fbRmsOn = 0.0f;
    float limiterOn = 0.0f;

    // Position modulators
    float modPerHead = 0.0f;
    int modWaveIndex = 0;
    float modDuration = 1.0f;
    float globalModRateHz = -1.0f; // -1: free, step the smoother
    bool musicalActive = false;
    int headModWave[kNumHeads] {};
    float headModDuration[kNumHeads] {};
    float headModPhaseOffset[kNumHeads] {};
    float headModRateHz[kNumHeads] {};

    // Voice parameters
    float headDrive[kNumHeads] {};
    float tremoloRateHz[kNumHeads] {};
    float tremoloDepth[kNumHeads] {};
    float ringMix[kNumHeads] {};
    float resDecay[kNumHeads] {};
    float resMix[kNumHeads] {};
    float ringFreqHz[kNumHeads] {};
    int resMode[kNumHeads] {};
    float resPitchHz[kNumHeads] {};
    bool headPhaseInvertL[kNumHeads] {};
    bool headPhaseInvertR[kNumHeads] {};
    bool headSwapLR[kNumHeads] {};
    bool eqEnabled[kNumHeads] {};

    // Start values of the per-sample engine
    float loopPhaseStart = 0.0f;
    double globalModPhaseStart = 0.0;
    float wetNorm = 8.0f;
};

struct TransportState
{
    bool playing = false;
    double beatsPerSecond = 2.0;
    double ppqPosition = -1.0;
};

// Reads the host position; without a play head or position, 120 BPM, no
// musical position, stopped. A non-finite or non-positive tempo counts as none.
TransportState readTransport (juce::AudioPlayHead* playHead);

// Linear gain of a head's dB setting: 0 at or below -89.5 dB.
float headGainFromDb (float dB) noexcept;

struct PanGains
{
    float left = 1.0f;
    float right = 1.0f;
};

// Constant-power pan: 1 on both sides at the centre, sqrt 2 and 0 at the ends.
PanGains panGains (float pan) noexcept;

// Loop length in samples, 1 .. loopBufferLength.
float loopLengthSamples (bool sync, int rateIndex, float loopSpeed, double beatsPerSecond,
                         double sampleRate, int loopBufferLength) noexcept;

// The shortest read distance (5 ms), at least 1 and at most the line length.
float minSpanSamples (double sampleRate, int loopBufferLength) noexcept;

struct MusicalRate
{
    bool active = false;
    float rateHz = 0.0f;
    int wave = 0;
};

// Rate and wave of the global modulator that transpose the heads by
// `pitch` semitones; inactive when the mode is off, the pitch is 0 or the
// effective depth is 0.
MusicalRate musicalModRate (bool modeOn, float pitch, float effectiveDepth, int wave,
                            float loopLength, double sampleRate) noexcept;
