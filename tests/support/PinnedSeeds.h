#pragma once
// Pins the product's random generators (processor/RandomSeeds.h) at the start
// of every round, suite and test, so that each test draws the same numbers
// whatever ran before it. The seed is 1, or CARROVANE_TEST_SEED; a repeated
// run (--gtest_repeat) takes the next seed in each round and prints it, and a
// failure is replayed with that seed in CARROVANE_TEST_SEED and the failing
// test in --gtest_filter.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

// Reached by path from here: the VST3 host tests, which share this entry
// point, build without the product's include path (the bundle they load keeps
// generators of its own, which none of those tests reaches).
#include "../../processor/RandomSeeds.h"

namespace uitest
{
class PinnedSeeds : public ::testing::EmptyTestEventListener
{
public:
    PinnedSeeds()
    {
        if (const char* text = std::getenv ("CARROVANE_TEST_SEED"))
            base = std::strtoll (text, nullptr, 10);
    }

    void OnTestIterationStart (const ::testing::UnitTest&, int iteration) override
    {
        seed = base + iteration;
        std::printf ("Random seed of this round: CARROVANE_TEST_SEED=%lld\n", seed);
        std::fflush (stdout);
        random_seeds::pin (seed);
    }

    // A suite's shared fixture is made after this, so it draws the same
    // numbers whichever suites ran before it.
    void OnTestSuiteStart (const ::testing::TestSuite&) override { random_seeds::pin (seed); }

    void OnTestStart (const ::testing::TestInfo&) override { random_seeds::pin (seed); }

    void OnTestEnd (const ::testing::TestInfo& info) override
    {
        if (info.result() != nullptr && info.result()->Failed())
            std::printf ("Replay: CARROVANE_TEST_SEED=%lld --gtest_filter=%s.%s\n", seed, info.test_suite_name(),
                         info.name());
    }

    // Adds the listener to the running test program; call after InitGoogleTest.
    static void install() { ::testing::UnitTest::GetInstance()->listeners().Append (new PinnedSeeds()); }

private:
    long long base = 1;
    long long seed = 1;
};
} // namespace uitest
