#include <gtest/gtest.h>

#include <cmath>

#include "processor/HeadGeometry.h"
#include "processor/HeadReader.h"
#include "processor/PositionModulator.h"
#include "support/LoopShapes.h"

using engine_test::loopOf;

TEST (HeadGeometry, SkewBendsTheSpreadAroundThePivot)
{
    const float L = 48000.0f;
    struct Case { float skew, pivot; int head; float expectedFraction; } cases[] = {
        { 1.0f, 0.0f, 4, 0.2052f }, { -1.0f, 0.0f, 4, 0.7948f }, { 0.0005f, 0.0f, 4, 0.5f },
        { 1.0f, 0.0f, 0, 0.0f }, { 1.0f, 0.0f, 8, 1.0f },            // the pivot and the span's end stay
        { 1.0f, 0.5f, 0, 0.5f - 0.2052f },                            // below the pivot, mirrored
    };
    for (const auto& c : cases)
        EXPECT_NEAR (headPlace (c.head, loopOf (L, 1.0f, c.pivot, c.skew)) / L, c.expectedFraction, 1.0e-4f)
            << "skew " << c.skew << " head " << c.head;
}

TEST (HeadGeometry, OffsetsModulationAndLimits)
{
    const float L = 48000.0f;
    const float spacingHalf = 0.5f * L / 7.0f;

    auto d = headReadDistances (2, loopOf (L), 0.0f, 0.0f, 0.5f, -1.0f, 1.0f);
    EXPECT_NEAR (d.left, 12000.0f + 0.5f * spacingHalf - spacingHalf, 0.01f);
    EXPECT_NEAR (d.right, 12000.0f + 0.5f * spacingHalf + spacingHalf, 0.01f);

    // The excursion E = 0.12 L depth keeps the centre away from the loop's ends.
    d = headReadDistances (0, loopOf (L), 1.0f, -1.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_NEAR (d.left, 240.0f, 0.01f); // centre raised to E + minSpan, then swung down by E
    d = headReadDistances (7, loopOf (L), 1.0f, 1.0f, 1.0f, 0.0f, 0.0f);
    EXPECT_NEAR (d.left, L, 0.01f);      // centre pushed past L - E and held there, then up by E

    // With no spread the offsets have nothing to move.
    d = headReadDistances (5, loopOf (L, 0.0f, 0.25f), 0.0f, 0.0f, 1.0f, 1.0f, -1.0f);
    EXPECT_NEAR (d.left, 12000.0f, 0.01f);
    EXPECT_NEAR (d.right, 12000.0f, 0.01f);

    // Never past the line, never closer than the minimum.
    auto g = loopOf (192000.0f);
    d = headReadDistances (7, g, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_LE (d.left, 191998.0f);
    d = headReadDistances (0, g, 0.0f, 0.0f, -1.0f, -1.0f, -1.0f);
    EXPECT_GE (d.left, 240.0f);
}

TEST (HeadReader, JumpsCrossfadeOver128SamplesWhileGlidesRamp)
{
    HeadReader jumping;
    jumping.prepare (48000.0, 1000.0f);
    auto r = jumping.next (3000.0f, 3000.0f, true);
    EXPECT_EQ (r.left, 3000.0f);            // the new place at once
    EXPECT_EQ (r.fromLeft, 1000.0f);        // faded in from the old one
    EXPECT_NEAR (r.weight, 0.5f - 0.5f * std::cos (juce::MathConstants<float>::pi / 128.0f), 1.0e-5f);
    float previous = r.weight;
    int samples = 1;
    while (r.weight < 1.0f)
    {
        r = jumping.next (3000.0f, 3000.0f, true);
        EXPECT_GT (r.weight, previous);
        previous = r.weight;
        ++samples;
    }
    EXPECT_EQ (samples, 128);
    EXPECT_EQ (jumping.next (3000.0f, 3000.0f, true).weight, 1.0f);

    // A jump during a running fade starts no second one.
    jumping.next (6000.0f, 6000.0f, true);
    const auto during = jumping.next (9000.0f, 9000.0f, true);
    EXPECT_EQ (during.fromLeft, 3000.0f);

    // Small moves of a jumping wave switch without a fade.
    HeadReader small;
    small.prepare (48000.0, 1000.0f);
    EXPECT_EQ (small.next (1015.0f, 1015.0f, true).weight, 1.0f);

    HeadReader gliding;
    gliding.prepare (48000.0, 1000.0f);
    r = gliding.next (3000.0f, 3000.0f, false);
    EXPECT_EQ (r.weight, 1.0f);
    EXPECT_NEAR (r.left, 1000.0f + 2000.0f / 144.0f, 0.01f); // a 3 ms ramp at 48 kHz
    for (int i = 1; i < 144; ++i)
        r = gliding.next (3000.0f, 3000.0f, false);
    EXPECT_EQ (r.left, 3000.0f);
}

TEST (PositionModulator, WavesAndDurationGate)
{
    juce::Random random (3);
    struct Case { int wave; float p; float expected; } cases[] = {
        { 0, 0.25f, 1.0f }, { 1, 0.75f, 0.5f }, { 2, 0.25f, 0.0f }, { 2, 0.75f, 0.0f },
        { 3, 0.49f, 1.0f }, { 3, 0.5f, -1.0f }, { 4, 0.75f, -0.5f }, { 8, 0.3f, 0.0f },
    };
    for (const auto& c : cases)
    {
        PositionModState s;
        EXPECT_NEAR (stepPositionModulator (s, c.wave, c.p, 1.0f, 1.0f, 48000.0, random), c.expected, 1.0e-5f) << c.wave;
        EXPECT_EQ (s.durationGate, 1.0f);
    }

    // No depth: no wave, but the duration gate still opens and closes.
    PositionModState s;
    EXPECT_EQ (stepPositionModulator (s, 0, 0.25f, 0.0f, 0.5f, 48000.0, random), 0.0f);
    EXPECT_NEAR (s.durationGate, 0.02f, 1.0e-6f);
    for (int i = 0; i < 1000; ++i)
        stepPositionModulator (s, 0, 0.25f, 0.0f, 0.5f, 48000.0, random);
    EXPECT_GT (s.durationGate, 0.999f);
    stepPositionModulator (s, 0, 0.75f, 0.0f, 0.5f, 48000.0, random);
    EXPECT_NEAR (s.durationGate, 0.98f, 1.0e-3f);   // closes by 2 % of the way per sample at 48 kHz

    // A shut gate stops the wave, and with it the random draws.
    PositionModState shut;
    EXPECT_EQ (stepPositionModulator (shut, 5, 0.9f, 1.0f, 0.1f, 48000.0, random), 0.0f);
    EXPECT_EQ (shut.modHeld, 0.0f);
}

TEST (PositionModulator, RandomWavesDrawOnWrapsOnly)
{
    juce::Random random (5);
    PositionModState s;
    const float held = stepPositionModulator (s, 5, 0.9f, 1.0f, 1.0f, 48000.0, random);
    EXPECT_EQ (held, 0.0f); // nothing drawn until the phase wraps
    const float drawn = stepPositionModulator (s, 5, 0.1f, 1.0f, 1.0f, 48000.0, random);
    EXPECT_NE (drawn, 0.0f);
    EXPECT_EQ (stepPositionModulator (s, 5, 0.5f, 1.0f, 1.0f, 48000.0, random), drawn);

    PositionModState smooth;
    const float start = stepPositionModulator (smooth, 6, 0.0f, 1.0f, 1.0f, 48000.0, random);
    EXPECT_EQ (start, smooth.modHeld); // the glide starts at the held value
    const float end = smooth.modTarget;
    EXPECT_NEAR (stepPositionModulator (smooth, 6, 0.999f, 1.0f, 1.0f, 48000.0, random), end, 1.0e-3f);
    const float next = stepPositionModulator (smooth, 6, 0.001f, 1.0f, 1.0f, 48000.0, random);
    EXPECT_NEAR (next, end, 1.0e-3f); // continuous through the wrap
}
