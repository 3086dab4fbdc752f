#include <gtest/gtest.h>

#include <cmath>

#include "processor/BandpassLfo.h"
#include "processor/BlockControl.h"

TEST (BlockControl, LoopLengthFromRateOrSpeed)
{
    struct Case { bool sync; int rate; float speed; double bps; double sr; int buffer; float expected; } cases[] = {
        { false, 0, 0.05f, 2.0, 48000.0, 192000, 192000.0f },   // slowest speed: 4 s, the whole line
        { false, 0, 0.05f, 2.0, 22050.0, 88200, 88200.0f },
        { false, 0, 4.0f, 2.0, 48000.0, 192000, 2400.0f },      // fastest: 0.05 s
        { true, 4, 1.0f, 2.0, 48000.0, 192000, 48000.0f },      // "2n" at 120 BPM
        { true, 0, 1.0f, 1.0, 48000.0, 192000, 192000.0f },     // "1nd" at 60 BPM: 6 s, limited
        { true, 23, 1.0f, 1.0e6, 48000.0, 192000, 1.0f },       // absurd tempo: at least one sample
    };
    for (const auto& c : cases)
        EXPECT_NEAR (loopLengthSamples (c.sync, c.rate, c.speed, c.bps, c.sr, c.buffer), c.expected, 0.5f)
            << c.sync << " " << c.rate << " " << c.speed;

    EXPECT_EQ (minSpanSamples (48000.0, 192000), 240.0f);
    EXPECT_EQ (minSpanSamples (44100.0, 176400), 220.0f);
    EXPECT_EQ (minSpanSamples (100.0, 400), 1.0f);
}

TEST (BlockControl, MusicalModePicksRateAndWave)
{
    const double sr = 48000.0;
    const float L = 48000.0f;
    const float depth = 0.5f;
    const double sweep = 0.12 * depth * L;
    // The read distance changes by |2^(pitch / 12) - 1| per sample.
    struct Case { float pitch; int wave; int expectedWave; double expectedRate; } cases[] = {
        { 12.0f, 0, 4, sr * 1.0 / (2.0 * sweep) },   // Sine becomes a falling ramp: the distance shrinks
        { -12.0f, 0, 1, sr * 0.5 / (2.0 * sweep) },  // ... or a rising one, at half the change
        { 12.0f, 2, 2, sr * 1.0 / (4.0 * sweep) },   // Triangle stays, at half the rate
        { -12.0f, 2, 2, sr * 0.5 / (4.0 * sweep) },
        { 7.0f, 5, 4, sr * (std::pow (2.0, 7.0 / 12.0) - 1.0) / (2.0 * sweep) },
        { -7.0f, 5, 1, sr * (1.0 - std::pow (2.0, -7.0 / 12.0)) / (2.0 * sweep) },
    };
    for (const auto& c : cases)
    {
        const auto m = musicalModRate (true, c.pitch, depth, c.wave, L, sr);
        EXPECT_TRUE (m.active);
        EXPECT_EQ (m.wave, c.expectedWave) << c.pitch;
        EXPECT_NEAR (m.rateHz, c.expectedRate, 1.0e-3 * c.expectedRate) << c.pitch;
    }

    EXPECT_FALSE (musicalModRate (false, 12.0f, depth, 0, L, sr).active);
    EXPECT_FALSE (musicalModRate (true, 0.0f, depth, 0, L, sr).active);
    EXPECT_FALSE (musicalModRate (true, 12.0f, 0.0f, 0, L, sr).active);
    EXPECT_EQ (musicalModRate (true, 12.0f, 0.002f, 0, 100.0f, sr).rateHz, 100.0f);  // clamped up high
    EXPECT_EQ (musicalModRate (true, 0.02f, 1.0f, 0, 192000.0f, sr).rateHz, 0.01f); // and down low
}

TEST (BlockControl, TransportDefaultsTo120BpmWithoutAPosition)
{
    const auto none = readTransport (nullptr);
    EXPECT_FALSE (none.playing);
    EXPECT_EQ (none.beatsPerSecond, 2.0);
    EXPECT_EQ (none.ppqPosition, -1.0);

    struct TimeOnly : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setTimeInSamples (1000);
            info.setIsPlaying (true);
            return info;
        }
    } timeOnly;
    const auto t = readTransport (&timeOnly);
    EXPECT_TRUE (t.playing);
    EXPECT_EQ (t.beatsPerSecond, 2.0);
    EXPECT_EQ (t.ppqPosition, -1.0);

    EXPECT_EQ (headGainFromDb (-89.5f), 0.0f);
    EXPECT_NEAR (headGainFromDb (-6.0f), 0.5012f, 1.0e-4f);
    EXPECT_NEAR (headGainFromDb (3.0f), 1.4125f, 1.0e-4f);
}

TEST (BandpassLfo, DepthZeroLeavesTheFilterAndPhaseAlone)
{
    BandpassLfoState s;
    s.phase = 0.3;
    EXPECT_EQ (bandpassLfoStep (s, 1760.0f, 0.0f, 1000.0, 512, 0), 1760.0f);
    EXPECT_EQ (s.phase, 0.3);
}

TEST (BandpassLfo, ShapesSpanThreeOctavesAtFullDepth)
{
    struct Case { int wave; double phaseAfter; float expectedHz; } cases[] = {
        { 0, 0.25, 8000.0f },      // Sine top: 1000 x 2^3
        { 3, 0.75, 125.0f },       // Square low half
        { 1, 0.5, 1000.0f },       // Sawtooth centre
        { 2, 0.0, 125.0f },        // Triangle bottom
        { 4, 0.25, 2828.427f },    // Rev. Saw at 1/4: 2^(3 x 0.5)
        { 9, 0.25, 1000.0f },      // unknown wave: no movement
    };
    for (const auto& c : cases)
    {
        BandpassLfoState s;
        s.phase = c.phaseAfter - 0.1 + (c.phaseAfter < 0.1 ? 1.0 : 0.0);
        EXPECT_NEAR (bandpassLfoStep (s, 1000.0f, 1.0f, 1000.0, 100, c.wave), c.expectedHz, 0.01f * c.expectedHz)
            << c.wave;
    }

    BandpassLfoState high;
    EXPECT_EQ (bandpassLfoStep (high, 18000.0f, 1.0f, 1000.0, 250, 0), 18000.0f); // clamped at the top
}

TEST (BandpassLfo, SampleAndHoldDrawsOnlyWhenThePhaseWraps)
{
    BandpassLfoState s;
    const float first = bandpassLfoStep (s, 1000.0f, 1.0f, 4096.0, 1024, 5);
    EXPECT_EQ (first, 1000.0f); // no wrap yet: the held value starts at the base
    EXPECT_EQ (bandpassLfoStep (s, 1000.0f, 1.0f, 4096.0, 1024, 5), first);
    EXPECT_EQ (bandpassLfoStep (s, 1000.0f, 1.0f, 4096.0, 1024, 5), first);

    int changes = 0;
    float last = first;
    for (int block = 0; block < 40; ++block)
    {
        const float v = bandpassLfoStep (s, 1000.0f, 1.0f, 4096.0, 1024, 5);
        EXPECT_GE (v, 125.0f);
        EXPECT_LE (v, 8000.0f);
        changes += v != last ? 1 : 0;
        last = v;
    }
    EXPECT_EQ (changes, 10); // one wrap every four blocks

    // Smooth random glides: between wraps it moves, at the wrap it is continuous.
    BandpassLfoState r;
    float previous = bandpassLfoStep (r, 1000.0f, 1.0f, 4096.0, 64, 6);
    float biggestStep = 0.0f;
    for (int block = 0; block < 640; ++block)
    {
        const float v = bandpassLfoStep (r, 1000.0f, 1.0f, 4096.0, 64, 6);
        biggestStep = std::max (biggestStep, std::abs (v - previous));
        previous = v;
    }
    EXPECT_LT (biggestStep, 0.05f * 8000.0f);
}
