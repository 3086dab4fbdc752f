// The spectrum's band mapping, level scale, smoothing and tolerance of non-finite
// samples, driven from a ring the test fills.
#include <gtest/gtest.h>

#include <juce_dsp/juce_dsp.h>

#include "support/ViewPainting.h"
#include "ui/controls/ScopeFrame.h"
#include "ui/controls/SpectrumTransform.h"
#include "ui/controls/SpectrumView.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
constexpr int kSize = SpectrumView::kSize;

// The array is zero-initialised, so a ring that nobody fills is plain silence, which the fall
// check further down relies on.
struct Ring
{
    std::atomic<float> data[kSize] {};

    // A full-scale sine exactly on the centre of an FFT bin.
    void sineOnBin (int bin)
    {
        // The phase makes a whole number of turns over kSize samples, so the last sample joins up
        // with the first, and reading the ring from another index changes the sine's phase but not
        // its strength.
        for (int i = 0; i < kSize; ++i)
            data[i].store (std::sin (juce::MathConstants<float>::twoPi * (float) bin * (float) i / (float) kSize));
    }
};

// Tries the bands from the lowest up and returns the first whose range holds the bin. Both ends of
// a range are inclusive, so if two bands share a bin the lower one wins. A bin outside them gives
// -1, which is no index into bandLevel.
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

// A bin is about 10.77 Hz wide here, so band 79 ends at bin 1857, just under 20 kHz. The loop
// allows equal lower edges but no step back and no empty range. At 8000 Hz a bin is 1.95 Hz, which
// would put that same top edge beyond bin 10000; it is held at 2047, the last bin below half the
// rate.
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

// Zero and a negative rate both come out as 44100, which keeps a bin width worked out from the
// rate above zero; a positive rate is kept as given.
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

// On the 80 dB scale of the picture test's grid, level = (80 + dB) / 80, so 0.925 is a reading of
// -6 dB.
TEST (SpectrumView, FullScaleSineReadsAbout0925AndBandsRiseFastFallSlowly)
{
    const int bin = 93;   // about 1 kHz
    const int band = bandOfBin (bin, 44100.0f / 4096.0f);
    ASSERT_GE (band, 0);

    Ring ring;
    ring.sineOnBin (bin);
    SpectrumView view;
    view.fetchData (ring.data, 0, 44100.0);
    // A rise covers 0.45 of the way to the target per fetch. From level 0, one fetch leaves about
    // 0.416, and dividing by 0.45 gives the target back.
    const float target = view.bandLevel[band] / 0.45f;
    EXPECT_NEAR (target, 0.925f, 0.005f);

    // Each fetch leaves 0.55 of the gap, so after 40 more the level has settled on the target. The
    // changed second argument must not alter the reading.
    for (int i = 0; i < 40; ++i)
        view.fetchData (ring.data, 1234, 44100.0);
    EXPECT_NEAR (view.bandLevel[band], 0.925f, 0.005f);
    EXPECT_LT (view.bandLevel[band + 12], 0.3f);
    // Exactly zero, not merely small: what lies below the scale's floor is cut off, so a band far
    // from the sine shows nothing.
    EXPECT_EQ (view.bandLevel[70], 0.0f);

    Ring silence;
    // Silence has target 0, and a fall keeps 0.92 of the level per fetch: about 0.925 becomes
    // 0.851.
    const float before = view.bandLevel[band];
    view.fetchData (silence.data, 0, 44100.0);
    EXPECT_NEAR (view.bandLevel[band], before * 0.92f, 1.0e-5f);
}

// One NaN that reached the transform would spread to all its bins, and since each level is
// smoothed from the one before, it would then stay. The repeated fetches would show that.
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
    // The sine must still read as itself, so the bad samples can't be handled by blanking the
    // whole frame. The tolerance is twice the usual one because four samples of the sine are lost.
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
        // Painting again at an unchanged size must reuse the cached overlay, which shows in the
        // pixel data staying the same object.
        const auto* first = view.overlay.getPixelData();
        paintAtSize (view, 3000, 2000);
        EXPECT_EQ (view.overlay.getPixelData(), first);
    }
}

TEST (SpectrumView, PictureMatchesDrawingEachLayerWithTheFramework)
{
    // The view builds its picture in one image: the still layers cached, the
    // area under the curve and the curve blended pixel by pixel, the overlay
    // over them. It must look like the layers drawn one after another with the
    // framework's own path filling and stroking.
    const int w = 225, h = 90;
    const juce::Colour cyan (0xff20d4c0), gold (0xffd4a800), red (0xffff4400);
    struct Levels
    {
        const char* name;
        float (*level) (int);
    };
    // The ramp falls from 0.9 to about 0.27, the jagged levels come from a seed per band and so
    // repeat from run to run, and the peaks stand at bands 5, 22, 39, 56 and 73.
    const Levels cases[] = {
        { "ramp", [] (int k) { return 0.9f - 0.008f * (float) k; } },
        { "jagged", [] (int k) { return juce::Random ((juce::int64) k * 7919 + 3).nextFloat(); } },
        { "peaks", [] (int k) { return k % 17 == 5 ? 0.95f : 0.1f; } },
    };
    for (const auto& levels : cases)
        for (const float scale : { 1.0f, 1.5f })
        {
            SCOPED_TRACE (juce::String (levels.name) + " at " + juce::String (scale));
            SpectrumView view;
            view.setSize (w, h);
            // The levels are set directly, without fetchData, so no smoothing or transform comes
            // between the table and the picture.
            for (int k = 0; k < SpectrumView::kBands; ++k)
                view.bandLevel[k] = levels.level (k);
            // At 1.5 the width is 337.5 and rounds to 338, so this scale also covers a view whose
            // edge falls inside a pixel.
            const int dw = juce::roundToInt (w * scale), dh = juce::roundToInt (h * scale);
            const juce::Colour behind (0xff304050);
            juce::Image fast (juce::Image::ARGB, dw, dh, true), reference (juce::Image::ARGB, dw, dh, true);
            {
                juce::Graphics g (fast);
                g.fillAll (behind);
                g.addTransform (juce::AffineTransform::scale (scale));
                view.paint (g);
            }
            {
                juce::Graphics g (reference);
                g.fillAll (behind);
                g.addTransform (juce::AffineTransform::scale (scale));
                // The plot is 217 by 72 with its top at y = 14, so level 1 lies at 14 and level 0
                // at 86, which is exactly `bottom`.
                const float plotW = w - 8.0f, plotH = h - 18.0f, bottom = h - 4.0f;
                ScopeFrame::paintFrame (g, (float) w, (float) h);
                g.setColour (juce::Colour (0xff2a4060));
                g.setFont (juce::Font (9.0f, juce::Font::bold));
                g.drawText ("SPEC", juce::Rectangle<float> (4.0f, 2.0f, w - 8.0f, h - 4.0f), juce::Justification::topLeft, false);
                g.setColour (juce::Colour (0xff121830));
                // The three lines fall at y = 32, 50 and 68.
                for (const float dB : { -20.0f, -40.0f, -60.0f })
                    g.drawHorizontalLine ((int) ((1.0f - (80.0f + dB) / 80.0f) * plotH + 14.0f), 4.0f, w - 4.0f);
                juce::Path area, line;
                area.startNewSubPath (4.0f, bottom);
                for (int k = 0; k < SpectrumView::kBands; ++k)
                {
                    const juce::Point<float> p ((float) k / 79.0f * plotW + 4.0f, (1.0f - view.bandLevel[k]) * plotH + 14.0f);
                    area.lineTo (p);
                    if (k == 0)
                        line.startNewSubPath (p);
                    else
                        line.lineTo (p);
                }
                // The area is closed along the baseline, while the line stays open; otherwise the
                // strokes would run round the bottom too.
                area.lineTo (4.0f + plotW, bottom);
                area.closeSubPath();
                g.setGradientFill (juce::ColourGradient (cyan.withAlpha (0.55f), 4.0f, 14.0f, juce::Colour (0xff104860).withAlpha (0.2f), 4.0f, bottom, false));
                g.fillPath (area);
                // The second fill lies over the first and starts fully transparent at 30 percent
                // of the width, so the warm tint grows towards the lower right.
                g.setGradientFill (juce::ColourGradient (gold.withAlpha (0.0f), 0.3f * plotW + 4.0f, 14.0f, red.withAlpha (0.28f), 4.0f + plotW, bottom, false));
                g.fillPath (area);
                g.setColour (cyan.withAlpha (0.18f));
                // The wide faint stroke goes first, so that the narrow bright one lies on top of
                // it.
                g.strokePath (line, juce::PathStrokeType (5.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
                g.setColour (cyan.withAlpha (0.9f));
                g.strokePath (line, juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
                juce::Image overlay;
                int overlaySize[2] {};
                ScopeFrame::paintOverlay (g, overlay, overlaySize, (float) w, (float) h);
            }

            const auto diff = comparePictures (fast, reference);
            // Rounding apart where the strokes' edges and the area's edge meet, and
            // (as measured, on a panel without a backdrop) up to six steps darker
            // inside the area: within a tenth of the range, 16 steps over any
            // three by three pixels. A layer missing, or of the wrong colour,
            // width or place, breaks these.
            EXPECT_LE (diff.worst, 24);
            EXPECT_LE (diff.worstBox, 16);
            EXPECT_LT (diff.mean, 3.5);
        }
}

TEST (SpectrumView, TransformMatchesTheFrameworksTransform)
{
    // Noise and a sine between bins, on the full length the view uses.
    SpectrumTransform transform (SpectrumView::kOrder);
    juce::dsp::FFT reference (SpectrumView::kOrder);
    for (const int seed : { 7, 11 })
    {
        SCOPED_TRACE (seed);
        juce::Random random (seed);
        // The framework's transform works in place and needs twice the length as room; the view's
        // own gives the kSize / 2 bins below half the rate.
        std::vector<float> input ((size_t) kSize), expected ((size_t) (2 * kSize)), got ((size_t) (kSize / 2));
        // The sine makes about 59.8 turns over the length, so it falls between bins 59 and 60 and
        // spreads over many. The offset of 0.25 puts weight in bin 0 as well.
        for (int i = 0; i < kSize; ++i)
            input[(size_t) i] = (seed == 7 ? random.nextFloat() * 2.0f - 1.0f : std::sin (0.0917f * (float) i)) + 0.25f;
        std::copy (input.begin(), input.end(), expected.begin());
        reference.performFrequencyOnlyForwardTransform (expected.data(), true);
        transform.magnitudes (input.data(), got.data());
        // The tolerance follows the largest bin, because rounding errors scale with the whole
        // signal; a tolerance relative to each bin would fail on those close to zero.
        float largest = 0.0f;
        for (int k = 0; k < kSize / 2; ++k)
            largest = std::max (largest, expected[(size_t) k]);
        for (int k = 0; k < kSize / 2; ++k)
            ASSERT_NEAR (got[(size_t) k], expected[(size_t) k], 2.0e-5f * largest) << k;
    }
}
