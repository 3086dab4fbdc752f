// Phase runs against one step at a time: the steps taken without the wrap
// test must give the very same phases, right up to and across the wrap.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "processor/PhaseRuns.h"

namespace
{
template <typename T>
::testing::AssertionResult sameBits (T a, T b)
{
    if (std::memcmp (&a, &b, sizeof a) == 0 || (std::isnan (a) && std::isnan (b)))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hexfloat << a << " vs " << b;
}

const double nan = std::numeric_limits<double>::quiet_NaN();

// Starts just under the wrap, at it, far from it, and outside [0, 1).
const double kPhases[] = { 0.0, 0.3, 0.999, std::nextafter (1.0, 0.0), 1.0 - 1.0e-12, 0.5 + 1.0e-13, 1.0, 1.7, -0.25,
                           nan };
// Steps from none to almost a whole turn, a ring at 5 kHz, a tremolo at 0.1 Hz,
// and steps the fast path must refuse.
const double kSteps[] = { 0.0, 1.0e-300, 1.0e-13, 0.1 / 48000.0, 100.0 / 48000.0, 5000.0 / 44100.0, 1.0 / 3.0, 0.5,
                          std::nextafter (1.0, 0.0), 1.0, 2.5, -0.01, nan };
const int kLengths[] = { 1, 3, 64, 128, 5000 };
} // namespace

TEST (PhaseRuns, APairStepsLikeTwoOscillatorsOneStepAtATime)
{
    for (const double a0 : kPhases)
        for (const double aStep : kSteps)
            for (const int n : kLengths)
            {
                SCOPED_TRACE (::testing::Message() << "phase " << a0 << " step " << aStep << " n " << n);
                // The second lane takes other values, so that the lanes wrap at different steps.
                const double b0 = std::isnan (a0) ? 0.1 : std::fmod (std::abs (a0) + 0.61, 1.0);
                const double bStep = 7.0 / 48000.0;

                double a = a0, b = b0;
                std::vector<float> aOut ((size_t) n), bOut ((size_t) n);
                advancePhasePair (a, aStep, b, bStep, aOut.data(), bOut.data(), n);
                double silentA = a0, silentB = b0;
                advancePhasePair (silentA, aStep, silentB, bStep, nullptr, nullptr, n);

                double refA = a0, refB = b0;
                for (int i = 0; i < n; ++i)
                {
                    refA = advancePhase (refA, aStep);
                    refB = advancePhase (refB, bStep);
                    ASSERT_TRUE (sameBits (aOut[(size_t) i], (float) refA)) << "step " << i;
                    ASSERT_TRUE (sameBits (bOut[(size_t) i], (float) refB)) << "step " << i;
                }
                EXPECT_TRUE (sameBits (a, refA));
                EXPECT_TRUE (sameBits (b, refB));
                EXPECT_TRUE (sameBits (silentA, refA));
                EXPECT_TRUE (sameBits (silentB, refB));

                // Pairs with the lanes swapped, and one run for a single phase.
                double swappedA = b0, swappedB = a0;
                advancePhasePair (swappedA, bStep, swappedB, aStep, nullptr, nullptr, n);
                EXPECT_TRUE (sameBits (swappedB, refA));
                std::vector<double> single ((size_t) n);
                EXPECT_TRUE (sameBits (advancePhaseRun (a0, aStep, single.data(), n), refA));
            }
}

TEST (PhaseRuns, ASinglePhaseRunKeepsEveryStep)
{
    for (const double start : kPhases)
        for (const double step : kSteps)
        {
            SCOPED_TRACE (::testing::Message() << "phase " << start << " step " << step);
            const int n = 300;
            std::vector<double> out ((size_t) n);
            advancePhaseRun (start, step, out.data(), n);
            double ref = start;
            for (int i = 0; i < n; ++i)
            {
                ref = advancePhase (ref, step);
                ASSERT_TRUE (sameBits (out[(size_t) i], ref)) << "step " << i;
            }
        }
}

TEST (PhaseRuns, TheLoopPhaseRunGivesTheFloatStepsOfTheLoop)
{
    const float fnan = std::numeric_limits<float>::quiet_NaN();
    // Loop lengths from one sample (a wrap every step) to the longest loop.
    const float lengths[] = { 1.0f, 1.5f, 2.0f, 3.0f, 127.0f, 240.0f, 48000.0f, 194400.0f, 1.0e9f, fnan };
    const float starts[] = { 0.0f, 0.25f, 0.9999f, std::nextafter (1.0f, 0.0f), 1.0f, 1.5f, -0.5f, fnan };
    for (const float length : lengths)
        for (const float start : starts)
        {
            SCOPED_TRACE (::testing::Message() << "length " << length << " start " << start);
            const float step = 1.0f / length;
            for (const int n : kLengths)
            {
                std::vector<float> out ((size_t) n);
                const float end = advanceLoopPhaseRun (start, step, out.data(), n);
                float ref = start;
                for (int i = 0; i < n; ++i)
                {
                    ref += step;
                    if (ref >= 1.0f)
                        ref -= 1.0f;
                    ASSERT_TRUE (sameBits (out[(size_t) i], ref)) << "step " << i;
                }
                EXPECT_TRUE (sameBits (end, ref));
            }
        }
}
