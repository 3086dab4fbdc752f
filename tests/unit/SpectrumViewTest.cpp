// The spectrum's band mapping, level scale, smoothing and tolerance of non-finite
// samples, driven from a ring the test fills.
#include <gtest/gtest.h>

#include "support/ViewPainting.h"
#include "ui/controls/SpectrumView.h"

#include <atomic>
#include <cmath>
#include <limits>

namespace
{
constexpr int kSize = SpectrumView::kSize;

struct Ring
{
    std::atomic<float> data[kSize] {};

    // A full-scale sine exactly on the centre of an FFT bin.
    void sineOnBin (int bin)
    {
        for (int i = 0; i < kSize; ++i)
            data[i].store (std::sin (juce::MathConstants<float>::twoPi * (float) bin * (float) i / (float) kSize));
    }
};

int bandOfBin (int bin, float binWidth)
{
    for (int k = 0; k < SpectrumView::kBands; ++k)
    {
        const auto [lo, hi] = SpectrumView::bandBins (k, binWidth);
        if (lo <= bin && bin <= hi)
            return k;
    }
    return -1;
}
} // namespace

TEST (SpectrumView, BandsMapToBinsAt44100)
{
    const float binWidth = 44100.0f / 4096.0f;
    EXPECT_EQ (SpectrumView::bandBins (0, binWidth), std::make_pair (1, 2));
    EXPECT_EQ (SpectrumView::bandBins (79, binWidth), std::make_pair (1703, 1857));
    int previousLo = 0;
    for (int k = 0; k < SpectrumView::kBands; ++k)
    {
        const auto [lo, hi] = SpectrumView::bandBins (k, binWidth);
        EXPECT_LE (lo, hi) << k;
        EXPECT_GE (lo, previousLo) << k;
        previousLo = lo;
    }
    // At a very low rate the top edges are held inside the transform.
    EXPECT_EQ (SpectrumView::bandBins (79, 8000.0f / 4096.0f).second, 2047);
}

TEST (SpectrumView, RateOfZeroOrLessFallsBackTo44100)
{
    Ring ring;
    SpectrumView view;
    for (const double rate : { 0.0, -48000.0, 96000.0 })
    {
        view.fetchData (ring.data, 0, rate);
        EXPECT_EQ (view.sampleRate, rate > 0.0 ? rate : 44100.0);
    }
}

TEST (SpectrumView, FullScaleSineReadsAbout0925AndBandsRiseFastFallSlowly)
{
    const int bin = 93;   // about 1 kHz
    const int band = bandOfBin (bin, 44100.0f / 4096.0f);
    ASSERT_GE (band, 0);

    Ring ring;
    ring.sineOnBin (bin);
    SpectrumView view;
    view.fetchData (ring.data, 0, 44100.0);
    const float target = view.bandLevel[band] / 0.45f;
    EXPECT_NEAR (target, 0.925f, 0.005f);

    for (int i = 0; i < 40; ++i)
        view.fetchData (ring.data, 1234, 44100.0);
    EXPECT_NEAR (view.bandLevel[band], 0.925f, 0.005f);
    EXPECT_LT (view.bandLevel[band + 12], 0.3f);
    EXPECT_EQ (view.bandLevel[70], 0.0f);

    Ring silence;
    const float before = view.bandLevel[band];
    view.fetchData (silence.data, 0, 44100.0);
    EXPECT_NEAR (view.bandLevel[band], before * 0.92f, 1.0e-5f);
}

TEST (SpectrumView, NonFiniteSamplesLeaveEveryBandFinite)
{
    const int bin = 93;
    Ring ring;
    ring.sineOnBin (bin);
    ring.data[0].store (std::numeric_limits<float>::quiet_NaN());
    ring.data[1000].store (std::numeric_limits<float>::infinity());
    ring.data[2048].store (-std::numeric_limits<float>::infinity());
    ring.data[4000].store (std::numeric_limits<float>::quiet_NaN());

    SpectrumView view;
    for (int i = 0; i < 40; ++i)
        view.fetchData (ring.data, 0, 44100.0);
    for (int k = 0; k < SpectrumView::kBands; ++k)
        EXPECT_TRUE (std::isfinite (view.bandLevel[k])) << k;
    EXPECT_NEAR (view.bandLevel[bandOfBin (bin, 44100.0f / 4096.0f)], 0.925f, 0.01f);
}

TEST (SpectrumView, PaintsBothStylesAtDegenerateAndLargeSizes)
{
    Ring ring;
    ring.sineOnBin (93);
    for (const bool bars : { false, true })
    {
        SCOPED_TRACE (bars ? "bars" : "curve");
        SpectrumView view;
        view.barMode = bars;
        view.fetchData (ring.data, 0, 44100.0);

        paintAtSize (view, 0, 0);
        EXPECT_FALSE (view.overlay.isValid());
        paintAtSize (view, 1, 1);
        paintAtSize (view, 5, 9);
        paintAtSize (view, 3000, 2000);
        EXPECT_EQ (view.overlaySize[0], 3000);
        EXPECT_EQ (view.overlaySize[1], 2000);
        const auto* first = view.overlay.getPixelData();
        paintAtSize (view, 3000, 2000);
        EXPECT_EQ (view.overlay.getPixelData(), first);
    }
}
