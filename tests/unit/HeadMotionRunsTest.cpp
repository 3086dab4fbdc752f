// The stage-by-stage runs of a moving head (duration gate and wave, read
// distances, reader) against the one-sample functions they replace in the
// engine. They take the same float steps in the same order, so the stated
// tolerance is zero: every value equal, NaN where the one-sample code gives NaN.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include <juce_audio_basics/juce_audio_basics.h>

#include "processor/HeadGeometry.h"
#include "processor/HeadReader.h"
#include "processor/PositionModulator.h"
#include "support/LoopShapes.h"

using engine_test::loopOf;

namespace
{
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

bool same (float a, float b)
{
    return a == b || (std::isnan (a) && std::isnan (b));
}
} // namespace

TEST (HeadMotionRuns, ReadGlideStepsLikeTheFrameworkSmoother)
{
    // Targets set every sample (a glide after a moving distance), held ones,
    // a ramp cut short, an immediate set, and a smoother without a ramp.
    struct Case { double rate; std::vector<float> targets; } cases[] = {
        { 48000.0, { 3000.0f, 3001.5f, 2990.25f, 2990.25f, 2990.25f, 5000.0f, 5000.0f } },
        { 44100.0, { 100.0f, 100.0f, -7.0f, 1.0e6f, 1.0e6f } },
        { 200.0, { 50.0f, 60.0f, 60.0f } }, // 0.6 samples of ramp: no ramp at all
    };
    for (const auto& c : cases)
    {
        juce::SmoothedValue<float> reference;
        ReadGlide glide;
        reference.reset (c.rate, 0.003);
        glide.reset (c.rate, 0.003);
        reference.setCurrentAndTargetValue (1000.0f);
        glide.setCurrentAndTargetValue (1000.0f);
        for (int repeat = 0; repeat < 3; ++repeat)
            for (float target : c.targets)
            {
                reference.setTargetValue (target);
                glide.setTargetValue (target);
                // Long enough to land, or cut short by the next target.
                const int steps = repeat == 0 ? 1 : repeat == 1 ? 37 : 200;
                for (int i = 0; i < steps; ++i)
                    ASSERT_EQ (glide.getNextValue(), reference.getNextValue()) << c.rate << " " << target << " " << i;
                ASSERT_EQ (glide.isSmoothing(), reference.isSmoothing());
                ASSERT_EQ (glide.getTargetValue(), reference.getTargetValue());
            }
        reference.setCurrentAndTargetValue (12.0f);
        glide.setCurrentAndTargetValue (12.0f);
        EXPECT_EQ (glide.getNextValue(), reference.getNextValue());
    }
}

TEST (HeadMotionRuns, GateAndWaveRunsGiveTheOneByOneValues)
{
    // Every wave (7 and -1 are unknown: silent), depths around the audible
    // threshold and NaN, gates that open and close, and phases that wrap,
    // over runs with and without a four-sample tail.
    const float depthsOf[] = { 0.3f, 0.0f, 0.001f, 0.0011f, kNan };
    const float durations[] = { 1.0f, 0.5f, 0.125f };
    const int lengths[] = { 64, 7, 1 };
    for (int wave = -1; wave <= 7; ++wave)
        for (float depth : depthsOf)
            for (float duration : durations)
            {
                PositionModState one, run;
                juce::Random randomOne (11), randomRun (11);
                float p = 0.8f;
                for (int n : lengths)
                {
                    std::vector<float> phases ((size_t) n), depths ((size_t) n), gates ((size_t) n), values ((size_t) n);
                    for (int i = 0; i < n; ++i)
                    {
                        p += 0.0137f;
                        if (p >= 1.0f)
                            p -= 1.0f;
                        phases[(size_t) i] = p;
                        // A depth that dips under the threshold within the run.
                        depths[(size_t) i] = i % 5 == 3 ? 0.0f : depth;
                    }
                    durationGateRun (run, phases.data(), duration, 48000.0, gates.data(), n);
                    positionWaveRun (run, wave, phases.data(), depths.data(), gates.data(), values.data(), n, randomRun);
                    for (int i = 0; i < n; ++i)
                    {
                        const float expected = stepPositionModulator (one, wave, phases[(size_t) i], depths[(size_t) i],
                                                                      duration, 48000.0, randomOne);
                        ASSERT_TRUE (same (values[(size_t) i], expected))
                            << "wave " << wave << " depth " << depth << " duration " << duration << " sample " << i
                            << ": " << values[(size_t) i] << " vs " << expected;
                        ASSERT_EQ (gates[(size_t) i], one.durationGate);
                    }
                    ASSERT_EQ (run.durationGate, one.durationGate);
                    ASSERT_EQ (run.modHeld, one.modHeld);
                    ASSERT_EQ (run.modTarget, one.modTarget);
                    ASSERT_EQ (run.modLastPhase, one.modLastPhase);
                }
            }
}

TEST (HeadMotionRuns, DistanceRunsGiveTheOneByOneValues)
{
    // Loop shapes with and without skew and spread, loops short enough for
    // the centre's limits to cross, and a line shorter than the loop, with
    // depths, waves and offsets over their whole ranges, beyond, and NaN.
    const HeadGeometry shapes[] = {
        loopOf (48000.0f, 1.0f, 0.0f, 0.0f),  loopOf (48000.0f, 0.6f, 0.3f, 0.8f),
        loopOf (96000.0f, 0.0f, 0.5f, -1.0f), loopOf (300.0f, 1.0f, 0.9f, 0.0f),
        loopOf (250000.0f, 1.0f, 0.0f, -0.4f),
    };
    const int n = 63;
    juce::Random random (7);
    for (const auto& g : shapes)
        for (int head = 0; head < 8; ++head)
        {
            std::vector<float> depths (n), waves (n), offsets (n), offsetsL (n), offsetsR (n), left (n), right (n);
            for (int i = 0; i < n; ++i)
            {
                depths[(size_t) i] = i == 5 ? kNan : random.nextFloat() * 1.2f;
                waves[(size_t) i] = i == 9 ? kNan : 2.4f * random.nextFloat() - 1.2f;
                offsets[(size_t) i] = i == 13 ? kNan : 2.0f * random.nextFloat() - 1.0f;
                offsetsL[(size_t) i] = 2.0f * random.nextFloat() - 1.0f;
                offsetsR[(size_t) i] = i == 21 ? 40.0f : 2.0f * random.nextFloat() - 1.0f;
            }
            const float place = headPlace (head, g);
            headReadDistancesRun (place, g, depths.data(), waves.data(), offsets.data(), offsetsL.data(),
                                  offsetsR.data(), left.data(), right.data(), n);
            for (int i = 0; i < n; ++i)
            {
                const auto d = headReadDistancesAt (place, g, depths[(size_t) i], waves[(size_t) i], offsets[(size_t) i],
                                                    offsetsL[(size_t) i], offsetsR[(size_t) i]);
                ASSERT_TRUE (same (left[(size_t) i], d.left)) << "loop " << g.loopLength << " head " << head << " " << i;
                ASSERT_TRUE (same (right[(size_t) i], d.right)) << "loop " << g.loopLength << " head " << head << " " << i;
            }
        }
}

TEST (HeadMotionRuns, ReaderRunsGiveTheOneByOneValues)
{
    // Distances that glide, jump by more and by less than the threshold,
    // jump again during a fade, stand still and turn NaN; the wave switches
    // between gliding and jumping from one run to the next, and runs are as
    // long as a sub-block or shorter.
    const auto distanceAt = [] (int t, int channel)
    {
        const float base = 4000.0f + 900.0f * std::sin (0.013f * (float) t) + 35.0f * (float) channel;
        const float square = (t / 150) % 2 == 0 ? 0.0f : 600.0f; // jumps every 150 samples
        const float twitch = t % 97 == 0 ? 15.0f : 0.0f;           // under the threshold
        if (t == 700)
            return kNan;
        return (t / 400) % 3 == 1 ? 2500.0f : base + square + twitch; // still for longer than a ramp
    };
    const int lengths[] = { 64, 64, 13, 1, 64, 40, 64, 64, 5, 64 };
    // Waves that switch between runs, and a gliding wave alone, whose ramps
    // end while the distance holds.
    for (const bool switching : { true, false })
    {
    HeadReader one, run;
    one.prepare (48000.0, 3000.0f);
    run.prepare (48000.0, 3000.0f);
    int t = 0;
    for (int round = 0; round < 6; ++round)
        for (size_t l = 0; l < std::size (lengths); ++l)
        {
            const int n = lengths[l];
            const bool jumping = switching && (round + (int) l) % 3 != 0;
            float dL[64], dR[64], readL[64], readR[64], fromL[64], fromR[64], weight[64];
            for (int i = 0; i < n; ++i)
            {
                dL[i] = distanceAt (t + i, 0);
                dR[i] = distanceAt (t + i, 1);
            }
            float* const read[2] = { readL, readR };
            float* const from[2] = { fromL, fromR };
            const bool fading = run.nextRun (dL, dR, jumping, read, from, weight, n);
            bool anyFade = false;
            for (int i = 0; i < n; ++i, ++t)
            {
                const auto r = one.next (dL[i], dR[i], jumping);
                ASSERT_TRUE (same (readL[i], r.left)) << "sample " << t;
                ASSERT_TRUE (same (readR[i], r.right)) << "sample " << t;
                ASSERT_EQ (weight[i], r.weight) << "sample " << t;
                if (r.weight < 1.0f)
                {
                    anyFade = true;
                    ASSERT_EQ (fromL[i], r.fromLeft) << "sample " << t;
                    ASSERT_EQ (fromR[i], r.fromRight) << "sample " << t;
                }
            }
            EXPECT_TRUE (fading || ! anyFade);
            ASSERT_EQ (run.xfadeCount, one.xfadeCount);
            ASSERT_TRUE (same (run.readL.getCurrentValue(), one.readL.getCurrentValue()));
            ASSERT_EQ (run.readL.isSmoothing(), one.readL.isSmoothing());
        }
    }
}
