#include <gtest/gtest.h>

#include "support/EngineHarness.h"

using namespace engine_test;

namespace
{
constexpr double kRate = 48000.0;

// One head reading a steady tone while its position is swept: the output shows
// how far the head moves.
Signal sweptHead (bool perHead, float depth, bool fine)
{
    WendrelixAudioProcessor proc;
    dryFree (proc);
    soloHeads (proc, { 2 });
    setHeadParam (proc, "bpfFreq_", 2, 18000.0f);
    setParam (proc, "modMode", perHead ? 1.0f : 0.0f);
    setParam (proc, "modWave", 0.0f);        // Sine
    setParam (proc, "modRateSync", 0.0f);    // free
    setParam (proc, "modRateFree", 2.0f);
    setParam (proc, "modDepth", perHead ? 0.0f : depth);
    setHeadParam (proc, "headModWave_", 2, 0.0f);
    setHeadParam (proc, "headModRateSync_", 2, 0.0f);
    setHeadParam (proc, "headModRateFree_", 2, 2.0f);
    setHeadParam (proc, "headModDepth_", 2, perHead ? depth : 0.0f);
    proc.modFineGlobal = fine && ! perHead;
    proc.modFineHead[2] = fine && perHead;
    proc.prepareToPlay (kRate, 256);

    return run (proc, (int) kRate, 256, [] (int i, int) { return 0.5f * std::sin (0.031f * (float) i); });
}

float maxDifference (const Signal& a, const Signal& b)
{
    float worst = 0.0f;
    for (size_t i = 0; i < a.left.size(); ++i)
        worst = std::max (worst, std::abs (a.left[i] - b.left[i]));
    return worst;
}
} // namespace

TEST (EngineModulation, FineDepthScalesTheSweepToOneTwentieth)
{
    for (bool perHead : { false, true })
    {
        SCOPED_TRACE (perHead ? "per-head" : "global");
        const auto fineFull = sweptHead (perHead, 1.0f, true);
        const auto coarseTwentieth = sweptHead (perHead, 0.05f, false);
        const auto coarseFull = sweptHead (perHead, 1.0f, false);

        // Fine at full depth moves the head exactly as a twentieth of the depth does...
        EXPECT_LT (maxDifference (fineFull, coarseTwentieth), 1.0e-3f);
        // ... and clearly less than full depth without it.
        EXPECT_GT (maxDifference (fineFull, coarseFull), 0.1f);
    }
}
