// The musical pitch mode heard in the output: the global modulator's ramp
// moves the heads' read point so that they play transposed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "support/EngineHarness.h"

using namespace engine_test;

namespace
{
// Frequencies of the single cycles between rising zero crossings in [from, to).
std::vector<double> cycleFrequencies (const std::vector<float>& x, int from, int to, double sampleRate)
{
    std::vector<double> result;
    double previous = -1.0;
    for (int i = from + 1; i < to; ++i)
    {
        const float a = x[(size_t) i - 1], b = x[(size_t) i];
        if (a < 0.0f && b >= 0.0f)
        {
            const double at = (double) (i - 1) + (double) a / (double) (a - b);
            if (previous >= 0.0)
                result.push_back (sampleRate / (at - previous));
            previous = at;
        }
    }
    return result;
}
} // namespace

TEST (EngineMusicalPitch, AHeadPlaysTheInputTransposedByThePitchDuringTheRamp)
{
    const double rate = 48000.0;
    struct Case { float pitch; int wave; double expectedHz; } cases[] = {
        { 12.0f, 0, 880.0 }, { -12.0f, 0, 220.0 }, { 7.0f, 0, 659.26 }, { -7.0f, 3, 293.66 }, { 1.0f, 0, 466.16 },
    };
    for (const auto& c : cases)
    {
        WendrelixAudioProcessor proc;
        dryFree (proc);
        soloHeads (proc, { 4 }); // half a loop behind the input
        setHeadParam (proc, "bpfFreq_", 4, 18000.0f);
        setHeadParam (proc, "bpfQ_", 4, 0.7f);
        setParam (proc, "musicalMode", 1.0f);
        setParam (proc, "musicalPitch", c.pitch);
        setParam (proc, "modWave", (float) c.wave);
        setParam (proc, "modDepth", 1.0f);
        proc.prepareToPlay (rate, 512);

        const auto out = run (proc, 3 * 48000, 512, [] (int i, int)
                              { return 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 440.0 * i / 48000.0); });

        // Most cycles lie inside a ramp; the few around its turn are off.
        auto cycles = cycleFrequencies (out.left, 48000, 3 * 48000, rate);
        ASSERT_GT (cycles.size(), 100u) << c.pitch;
        std::nth_element (cycles.begin(), cycles.begin() + (long) cycles.size() / 2, cycles.end());
        const double median = cycles[cycles.size() / 2];
        EXPECT_NEAR (median, c.expectedHz, 0.01 * c.expectedHz) << "pitch " << c.pitch;

        int inTune = 0;
        for (double f : cycles)
            inTune += std::abs (f - c.expectedHz) < 0.01 * c.expectedHz ? 1 : 0;
        EXPECT_GT (inTune, (int) (0.9 * (double) cycles.size())) << "pitch " << c.pitch;
    }
}
