// The block stage's per-head values keep following their parameters from
// block to block (they are recomputed only when a parameter moves).
#include <gtest/gtest.h>

#include <cmath>

#include "support/EngineHarness.h"

using namespace engine_test;

TEST (EngineBlockControl, AHeadsPanAndGainFollowTheirParametersFromBlockToBlock)
{
    WendrelixAudioProcessor proc;
    dryFree (proc);
    soloHeads (proc, { 2 });
    setHeadParam (proc, "bpfFreq_", 2, 18000.0f);
    setHeadParam (proc, "bpfQ_", 2, 0.7f);
    proc.prepareToPlay (48000.0, 256);
    const auto sine = [] (int i, int) { return 0.5f * std::sin ((float) i * 0.05f); };
    run (proc, 48000, 256, sine);

    const auto rms = [] (const std::vector<float>& x)
    {
        double sum = 0.0;
        for (size_t i = x.size() / 2; i < x.size(); ++i)
            sum += (double) x[i] * x[i];
        return std::sqrt (sum / (double) (x.size() / 2));
    };
    struct Step { float pan, gainDb; double left, right; } steps[] = {
        { -1.0f, 0.0f, 1.0, 0.0 }, { 1.0f, 0.0f, 0.0, 1.0 }, { 0.0f, 0.0f, 0.5, 0.5 },
        { 0.0f, -90.0f, 0.0, 0.0 }, { -1.0f, -6.0f, 0.25, 0.0 }, { 1.0f, 0.0f, 0.0, 1.0 },
    };
    double reference = 0.0;
    for (const auto& s : steps)
    {
        SCOPED_TRACE (::testing::Message() << "pan " << s.pan << " gain " << s.gainDb);
        setHeadParam (proc, "headPan_", 2, s.pan);
        setHeadParam (proc, "headGain_", 2, s.gainDb);
        const auto out = run (proc, 24000, 256, sine);
        const double left = rms (out.left), right = rms (out.right);
        if (reference == 0.0)
            reference = left; // the level of a head panned hard left at 0 dB
        ASSERT_GT (reference, 0.01);
        // Powers: constant-power pan halves each side at the centre; -6 dB is a quarter.
        EXPECT_NEAR (left * left / (reference * reference), s.left, 0.02);
        EXPECT_NEAR (right * right / (reference * reference), s.right, 0.02);
    }
}
