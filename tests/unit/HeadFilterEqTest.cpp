#include <gtest/gtest.h>

#include <iostream>

#include <cmath>
#include <functional>

#include "processor/HeadEq.h"
#include "processor/HeadFilter.h"
#include "processor/HeadFilterLanesWide.h"

namespace
{
// Steady-state gain in dB of `process` for a sine of `hz`, as the RMS ratio
// of output to input after the response has settled.
double gainDb (const std::function<float (float)>& process, double hz, double rate)
{
    const int settle = (int) rate / 4;
    const int measure = (int) rate / 2;
    double inSum = 0.0, outSum = 0.0;
    for (int i = 0; i < settle + measure; ++i)
    {
        const auto x = (float) std::sin (6.283185307179586 * hz * i / rate);
        const float y = process (x);
        if (i >= settle)
        {
            inSum += (double) x * x;
            outSum += (double) y * y;
        }
    }
    return 10.0 * std::log10 (outSum / inSum);
}

double filterGainDb (float cutoff, float q, double hz, double rate)
{
    HeadFilterState state;
    return gainDb ([&] (float x) { return processHeadFilter (state, x, cutoff, q, (float) rate); }, hz, rate);
}

double eqGainDb (float lowCut, float highCut, double hz, double rate)
{
    HeadEqState state;
    return gainDb ([&] (float x) { return processHeadEq (state, x, lowCut, highCut, (float) rate); }, hz, rate);
}
} // namespace

TEST (HeadFilter, LowPassPeaksAtTheCutoffByQAndFallsTwelveDbPerOctave)
{
    const double rate = 48000.0;
    struct Case { float q; double gainAtCutoffDb; } cases[] = {
        { 0.5f, -6.02 }, { 0.7071f, -3.01 }, { 4.0f, 12.04 }, { 12.0f, 21.58 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (filterGainDb (1000.0f, c.q, 1000.0, rate), c.gainAtCutoffDb, 0.1) << "Q " << c.q;

    // With Q 4 the response peaks just below the cutoff and nowhere else.
    double peakHz = 0.0, peakDb = -1000.0;
    for (double hz = 500.0; hz <= 2000.0; hz *= 1.01)
        if (const double g = filterGainDb (1000.0f, 4.0f, hz, rate); g > peakDb)
            peakDb = g, peakHz = hz;
    EXPECT_NEAR (peakHz, 1000.0 * std::sqrt (1.0 - 1.0 / 32.0), 20.0);

    EXPECT_NEAR (filterGainDb (200.0f, 0.7071f, 50.0, rate), 0.0, 0.1);
    EXPECT_NEAR (filterGainDb (200.0f, 0.7071f, 1600.0, rate) - filterGainDb (200.0f, 0.7071f, 3200.0, rate), 12.0, 0.5);
}

TEST (HeadFilter, CutoffAboveNyquistStaysStable)
{
    // 22.05 kHz with the 18 kHz default of the outer heads.
    const double g = filterGainDb (18000.0f, 12.0f, 1000.0, 22050.0);
    EXPECT_TRUE (std::isfinite (g));
    EXPECT_NEAR (g, 0.0, 0.5);
}

TEST (HeadEq, CornersAreMinusSixDbWithTwentyFourDbPerOctaveBeyond)
{
    const double rate = 48000.0;
    EXPECT_NEAR (eqGainDb (200.0f, 5000.0f, 200.0, rate), -6.02, 0.15);
    EXPECT_NEAR (eqGainDb (200.0f, 5000.0f, 5000.0, rate), -6.02, 0.15);
    EXPECT_NEAR (eqGainDb (200.0f, 5000.0f, 1000.0, rate), 0.0, 0.3);
    EXPECT_NEAR (eqGainDb (200.0f, 5000.0f, 50.0, rate) - eqGainDb (200.0f, 5000.0f, 25.0, rate), 24.0, 0.5);
    // Above the low-pass corner the slope is at least 24 dB per octave.
    EXPECT_GE (eqGainDb (20.0f, 2000.0f, 4000.0, rate) - eqGainDb (20.0f, 2000.0f, 8000.0, rate), 23.5);
}

TEST (HeadEq, CornersAreHeldBelowHalfTheRate)
{
    struct Case { double rate; double hz; } cases[] = {
        { 44100.0, 20000.0 }, // below 0.49 x 44100: the corner stays
        { 32000.0, 15680.0 }, // 20000 is held at 0.49 x 32000
    };
    for (const auto& c : cases)
        EXPECT_NEAR (eqGainDb (20.0f, 20000.0f, c.hz, c.rate), -6.02, 0.3) << c.rate;

    // A corner below 20 Hz is raised to 20 Hz.
    EXPECT_NEAR (eqGainDb (5.0f, 20000.0f, 20.0, 48000.0), -6.02, 0.3);
}

TEST (HeadFilterEq, LanesGiveTheScalarValuesOfEachChannel)
{
    // Lanes with their own cutoffs, memories and signals, some with held EQ
    // sections and some without, one idle or none; runs long enough for the
    // turned blocks of samples and short ones for single samples. Four lanes
    // in SSE2, and eight in AVX where this processor has it.
    const auto check = [] (int width)
    {
        for (const int n : { 40, 3, 64 })
            for (const int idle : { -1, 2, 7 })
            {
                HeadFilterState scalar[8], laned[8];
                HeadEqState eq[8], lanedEq[8];
                float samples[8][64], expected[8][64];
                FilterLane lanes[8];
                for (int j = 0; j < width; ++j)
                {
                    updateHeadFilter (scalar[j], 700.0f + 900.0f * (float) j, 1.0f + (float) j, 48000.0f);
                    updateHeadEqCoefficients (eq[j], 100.0f + 50.0f * (float) j, 6000.0f - 500.0f * (float) j, 48000.0f);
                    scalar[j].ic1eq = 0.1f * (float) (j + 1);
                    scalar[j].ic2eq = -0.05f * (float) (j + 1);
                    for (auto& s : eq[j].sections)
                        s.z1 = 0.01f * (float) (j + 1), s.z2 = -0.02f;
                    laned[j] = scalar[j];
                    lanedEq[j] = eq[j];
                    const bool withEq = j % 2 == 0;
                    for (int i = 0; i < n; ++i)
                    {
                        samples[j][i] = std::sin (0.3f * (float) i + (float) j) * (j == 3 ? 1.0e-3f : 0.8f);
                        float v = stepHeadFilter (scalar[j], samples[j][i]);
                        if (withEq)
                            for (auto& s : eq[j].sections)
                                v = s.process (v);
                        expected[j][i] = v;
                    }
                    if (j != idle)
                        lanes[j] = { &laned[j], withEq ? lanedEq[j].sections : nullptr, samples[j] };
                }

                if (width == 8)
                    processWideFilterLanes (lanes, n);
                else
                {
                    const FilterLane four[4] = { lanes[0], lanes[1], lanes[2], lanes[3] };
                    processFilterLanes (four, n);
                }
                for (int j = 0; j < width; ++j)
                {
                    SCOPED_TRACE (testing::Message() << "width " << width << " n " << n << " lane " << j << " idle " << idle);
                    if (j == idle)
                    {
                        EXPECT_EQ (laned[j].ic1eq, 0.1f * (float) (j + 1)); // left as it was
                        continue;
                    }
                    for (int i = 0; i < n; ++i)
                        ASSERT_EQ (samples[j][i], expected[j][i]) << i;
                    EXPECT_EQ (laned[j].ic1eq, scalar[j].ic1eq);
                    EXPECT_EQ (laned[j].ic2eq, scalar[j].ic2eq);
                    for (int s = 0; s < 4; ++s)
                    {
                        EXPECT_EQ (lanedEq[j].sections[s].z1, j % 2 == 0 ? eq[j].sections[s].z1 : 0.01f * (float) (j + 1));
                        EXPECT_EQ (lanedEq[j].sections[s].z2, j % 2 == 0 ? eq[j].sections[s].z2 : -0.02f);
                    }
                }
            }
    };
    check (4);
    if (wideLanesAvailable())
        check (8);
    else
        std::cout << "[          ] no AVX here: only the four-lane path was checked\n";
}
