#include <gtest/gtest.h>

#include "support/EngineHarness.h"

using namespace engine_test;

namespace
{
constexpr double kRate = 48000.0;
constexpr int kLoop = 48000; // "2n" at 120 BPM without a play head: one second

// Prepares a processor whose only sound is head `head` with a wide-open filter.
void prepareSingleHead (WendrelixAudioProcessor& proc, int head)
{
    dryFree (proc);
    soloHeads (proc, { head });
    setHeadParam (proc, "bpfFreq_", head, 18000.0f);
    setHeadParam (proc, "bpfQ_", head, 0.7f);
}
} // namespace

TEST (EngineLoop, ImpulseReachesEachHeadAtItsPlaceOnTheLoop)
{
    struct Case { float spread, pivot, skew; int head; double expectedDistance; } cases[] = {
        { 1.0f, 0.0f, 0.0f, 0, 240.0 },                 // raised to the 5 ms minimum
        { 1.0f, 0.0f, 0.0f, 1, kLoop / 8.0 },
        { 1.0f, 0.0f, 0.0f, 3, 3 * kLoop / 8.0 },
        { 1.0f, 0.0f, 0.0f, 7, 7 * kLoop / 8.0 },
        { 0.0f, 0.5f, 0.0f, 2, kLoop / 2.0 },           // no spread: every head at the pivot
        { 0.0f, 0.5f, 0.0f, 6, kLoop / 2.0 },
        { 1.0f, 0.0f, 1.0f, 4, 0.2052 * kLoop },        // half-span head crowds towards the pivot
        { 1.0f, 0.0f, -1.0f, 4, 0.7948 * kLoop },       // ... and away from it
    };

    for (const auto& c : cases)
    {
        WendrelixAudioProcessor proc;
        prepareSingleHead (proc, c.head);
        setParam (proc, "headSpread", c.spread);
        setParam (proc, "spreadPivot", c.pivot);
        setParam (proc, "spreadSkew", c.skew);
        proc.prepareToPlay (kRate, 512);

        const int impulseAt = 100;
        const auto out = run (proc, kLoop, 512, engine_test::impulseAt (impulseAt));
        const int peak = peakIndex (out.left, impulseAt + 10);
        // Distance 1 is the sample just written, so a head at distance d answers d - 1 later.
        EXPECT_NEAR (peak - impulseAt, c.expectedDistance - 1.0, 3.0)
            << "head " << c.head << " spread " << c.spread << " skew " << c.skew;
        EXPECT_GT (std::abs (out.left[(size_t) peak]), 0.05f);
    }
}
