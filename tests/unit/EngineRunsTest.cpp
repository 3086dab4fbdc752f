// The engine's run functions against the one-sample functions they replace:
// four lanes at a time must give the very same values, specials included.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "processor/OutputStage.h"
#include "processor/SinLookupRun.h"
#include "processor/SoftClipRuns.h"
#include "processor/VoiceChain.h"

namespace
{
// Levels around every branch of the curve, the specials, and a sweep; an odd
// count so that the scalar tail runs too.
std::vector<float> testLevels()
{
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> x { 0.0f, -0.0f, 4.0f, -4.0f, std::nextafter (4.0f, 5.0f), std::nextafter (-4.0f, -5.0f),
                           5.65f, -5.65f, 5.6500001f, 1.0e-30f, -1.0e-38f, inf, -inf,
                           std::numeric_limits<float>::quiet_NaN(), 1.0e30f };
    for (int i = 0; i < 200; ++i)
        x.push_back (-12.0f + 0.1237f * (float) i);
    return x;
}

::testing::AssertionResult sameBits (float a, float b)
{
    if (std::memcmp (&a, &b, sizeof a) == 0 || (std::isnan (a) && std::isnan (b)))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " vs " << b;
}
} // namespace

TEST (EngineRuns, SoftClipRunsGiveTheOneSampleValues)
{
    const auto x = testLevels();
    const int n = (int) x.size();

    for (const float drive : { 0.002f, 0.5f, 1.0f })
    {
        std::vector<float> y ((size_t) n);
        const float kd = 1.0f + 8.0f * drive;
        driveRun (x.data(), y.data(), n, kd, softClip (kd));
        for (int i = 0; i < n; ++i)
            EXPECT_TRUE (sameBits (y[(size_t) i], driveSample (x[(size_t) i], drive))) << x[(size_t) i] << " drive " << drive;
    }

    std::vector<float> limited = x;
    limitRun (limited.data(), n);
    for (int i = 0; i < n; ++i)
        EXPECT_TRUE (sameBits (limited[(size_t) i], limitSample (x[(size_t) i], true))) << x[(size_t) i];
}

TEST (EngineRuns, FeedbackPathRunGivesTheSampleBySampleValues)
{
    auto x = testLevels();
    const int n = (int) x.size(); // more than one chunk of 64
    std::vector<float> loopLengths ((size_t) n), amounts ((size_t) n);
    for (int i = 0; i < n; ++i)
    {
        loopLengths[(size_t) i] = 3.0f + (float) (i % 40); // some longer than the line
        amounts[(size_t) i] = 0.3f + 0.002f * (float) i;
    }
    // Non-finite values in later chunks too: a NaN sum and an infinite amount.
    x[100] = std::numeric_limits<float>::quiet_NaN();
    amounts[170] = std::numeric_limits<float>::infinity();

    for (const bool boost : { false, true })
        for (const bool loopFeedback : { false, true })
        {
            FeedbackPath one, run;
            one.prepare (17);
            run.prepare (17);
            std::vector<float> expected ((size_t) n), got ((size_t) n);
            for (int i = 0; i < n; ++i)
                expected[(size_t) i] = one.process (x[(size_t) i], 8.0f, boost, loopFeedback, loopLengths[(size_t) i],
                                                    amounts[(size_t) i], 0.997f);
            run.processRun (x.data(), loopLengths.data(), amounts.data(), got.data(), n, 8.0f, boost, loopFeedback, 0.997f);
            for (int i = 0; i < n; ++i)
                ASSERT_TRUE (sameBits (got[(size_t) i], expected[(size_t) i])) << "sample " << i << " boost " << boost
                                                                                << " loop feedback " << loopFeedback;
            EXPECT_EQ (run.writeIndex, one.writeIndex);
            EXPECT_TRUE (sameBits (run.dcPrevOut, one.dcPrevOut));
            EXPECT_EQ (run.line, one.line);
        }
}

TEST (EngineRuns, SineRunGivesTheTableLookupOfEveryPhase)
{
    // Phases over several turns of both signs, at and next to the table
    // steps and the turn, tiny negatives (whose fraction rounds up to 1) and NaN.
    std::vector<float> phases { 0.0f, -0.0f, 1.0f, 0.25f, 0.5f, 0.75f, 1.0f / 1024.0f, std::nextafter (1.0f, 0.0f),
                                -1.0e-9f, -1.0e-30f, -0.25f, -3.75f, 7.999f, std::numeric_limits<float>::quiet_NaN() };
    for (int i = 0; i < 5000; ++i)
        phases.push_back (-2.0f + 0.000977f * (float) i);
    const int n = (int) phases.size();
    std::vector<float> out ((size_t) n);
    sinLookupRun (phases.data(), out.data(), n);
    for (int i = 0; i < n; ++i)
        ASSERT_TRUE (sameBits (out[(size_t) i], sinLookup (phases[(size_t) i]))) << "phase " << phases[(size_t) i];
}
