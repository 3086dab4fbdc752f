#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "processor/HeadEq.h"
#include "processor/HeadFilter.h"
#include "processor/StereoFilterRun.h"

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

TEST (HeadFilterEq, StereoRunGivesTheScalarValuesOrDeclines)
{
    // Filter alone and filter plus EQ, from running memories, on differing
    // left and right signals.
    for (const int numSections : { 0, 4 })
    {
        HeadFilterState scalar[2], paired[2];
        HeadEqState eq[2];
        for (int c = 0; c < 2; ++c)
        {
            updateHeadFilter (scalar[c], 1200.0f, 4.0f, 48000.0f);
            updateHeadEqCoefficients (eq[c], 150.0f, 6000.0f, 48000.0f);
            scalar[c].ic1eq = 0.1f * (float) (c + 1);
            scalar[c].ic2eq = -0.05f * (float) (c + 1);
            for (auto& s : eq[c].sections)
                s.z1 = 0.01f * (float) (c + 1), s.z2 = -0.02f;
            paired[c] = scalar[c];
        }
        HeadEqState pairedEq[2] = { eq[0], eq[1] };

        constexpr int n = 40;
        float l[n], r[n], expected[2][n];
        for (int i = 0; i < n; ++i)
        {
            l[i] = std::sin (0.3f * (float) i);
            r[i] = 0.5f * std::cos (0.17f * (float) i) + 0.1f;
            const float in[2] = { l[i], r[i] };
            for (int c = 0; c < 2; ++c)
            {
                float v = stepHeadFilter (scalar[c], in[c]);
                for (int j = 0; j < numSections; ++j)
                    v = eq[c].sections[j].process (v);
                expected[c][i] = v;
            }
        }

        ASSERT_TRUE (processStereoFilterRun (paired[0], paired[1], pairedEq[0].sections, pairedEq[1].sections,
                                             numSections, l, r, n));
        for (int i = 0; i < n; ++i)
        {
            EXPECT_EQ (l[i], expected[0][i]) << numSections << " " << i;
            EXPECT_EQ (r[i], expected[1][i]) << numSections << " " << i;
        }
        for (int c = 0; c < 2; ++c)
        {
            EXPECT_EQ (paired[c].ic1eq, scalar[c].ic1eq);
            EXPECT_EQ (paired[c].ic2eq, scalar[c].ic2eq);
            for (int j = 0; j < numSections; ++j)
            {
                EXPECT_EQ (pairedEq[c].sections[j].z1, eq[c].sections[j].z1);
                EXPECT_EQ (pairedEq[c].sections[j].z2, eq[c].sections[j].z2);
            }
        }
    }

    // Channels with different coefficients are left to the scalar code.
    HeadFilterState a, b;
    updateHeadFilter (a, 1000.0f, 2.0f, 48000.0f);
    updateHeadFilter (b, 1001.0f, 2.0f, 48000.0f);
    float l[4] = { 1.0f, 0.0f, 0.0f, 0.0f }, r[4] = { 1.0f, 0.0f, 0.0f, 0.0f };
    EXPECT_FALSE (processStereoFilterRun (a, b, nullptr, nullptr, 0, l, r, 4));
    EXPECT_EQ (l[0], 1.0f);
    HeadEqState eqA, eqB;
    updateHeadEqCoefficients (eqA, 100.0f, 5000.0f, 48000.0f);
    updateHeadEqCoefficients (eqB, 100.0f, 5001.0f, 48000.0f);
    EXPECT_FALSE (processStereoFilterRun (a, a, eqA.sections, eqB.sections, 4, l, r, 4));
}
