// The oscilloscope's capture window, trigger, peak-following gain and overlay cache,
// driven from a ring the test fills.
#include <gtest/gtest.h>

#include "support/ViewPainting.h"
#include "ui/controls/OscilloscopeView.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace
{
struct Ring
{
    std::atomic<float> data[OscilloscopeView::kRingSize] {};

    void fill (float (*f) (int))
    {
        for (int i = 0; i < OscilloscopeView::kRingSize; ++i)
            data[i].store (f (i));
    }
};

// With the newest entry at 512 the captured window is ring entries 0..511.
constexpr int kIdentityWrite = 512;

float fullScaleSine (int i) { return std::sin (2.0f * juce::MathConstants<float>::pi * (float) i / 64.0f); }

std::pair<float, float> traceRange (const OscilloscopeView& view)
{
    const auto [lo, hi] = std::minmax_element (view.pointY, view.pointY + OscilloscopeView::kTrace);
    return { *lo, *hi };
}
} // namespace

TEST (OscilloscopeView, CapturesThe512EntriesBeforeTheNewestOldestFirst)
{
    Ring ring;
    ring.fill ([] (int i) { return (float) i; });
    OscilloscopeView view;
    view.capture (ring.data, 100);
    EXPECT_EQ (view.samples[0], 3684.0f);
    EXPECT_EQ (view.samples[411], 4095.0f);
    EXPECT_EQ (view.samples[412], 0.0f);
    EXPECT_EQ (view.samples[511], 99.0f);
}

TEST (OscilloscopeView, TriggersOnTheFirstRisingZeroCrossingWithinHalfTheWindow)
{
    struct Case { const char* name; int negativeUpTo; int expected; };
    // Entries below negativeUpTo are -0.5, the rest 0 (a crossing lands on 0 itself).
    const Case cases[] = {
        { "no crossing: all non-negative", 0, 0 },
        { "crossing at index 1", 1, 1 },
        { "crossing at the last searched index", 255, 255 },
        { "crossing just past the search", 256, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Ring ring;
        for (int i = 0; i < OscilloscopeView::kRingSize; ++i)
            ring.data[i].store (i < c.negativeUpTo ? -0.5f : 0.0f);
        OscilloscopeView view;
        view.capture (ring.data, kIdentityWrite);
        EXPECT_EQ (view.triggerIndex, c.expected);
    }
}

TEST (OscilloscopeView, GainIsCappedOnSilenceAndScalesAFullScaleSine)
{
    const int w = 225, h = 90;
    const float mid = 0.5f * h;
    Ring ring;
    OscilloscopeView view;

    ring.fill ([] (int) { return 1.0e-4f; });
    view.capture (ring.data, kIdentityWrite);
    paintAtSize (view, w, h);
    EXPECT_FLOAT_EQ (view.peak, 0.001f);
    EXPECT_NEAR (view.pointY[10], mid - 1.0e-4f * 0.44f * h * 8.0f, 1.0e-5f);

    ring.fill (fullScaleSine);
    view.capture (ring.data, kIdentityWrite);
    paintAtSize (view, w, h);
    const auto [top, bottom] = traceRange (view);
    EXPECT_NEAR (mid - top, 0.85f * 0.44f * h, 0.05f);
    EXPECT_NEAR (bottom - mid, 0.85f * 0.44f * h, 0.05f);

    // Silence afterwards lets the peak sink slowly, never below its floor.
    ring.fill ([] (int) { return 0.0f; });
    view.capture (ring.data, kIdentityWrite);
    paintAtSize (view, w, h);
    EXPECT_NEAR (view.peak, 0.07f * 0.001f + 0.93f * 1.0f, 1.0e-4f);
    for (int i = 0; i < 200; ++i)
        paintAtSize (view, w, h);
    EXPECT_NEAR (view.peak, 0.001f, 1.0e-5f);
    EXPECT_GE (view.peak, 0.001f);
}

TEST (OscilloscopeView, RecoversFromNonFiniteSamples)
{
    const int w = 225, h = 90;
    Ring ring;
    ring.fill (fullScaleSine);
    ring.data[5].store (std::numeric_limits<float>::infinity());
    ring.data[40].store (-std::numeric_limits<float>::infinity());
    ring.data[77].store (std::numeric_limits<float>::quiet_NaN());

    OscilloscopeView view;
    view.capture (ring.data, kIdentityWrite);
    EXPECT_EQ (view.samples[5], 0.0f);
    EXPECT_EQ (view.samples[77], 0.0f);

    // A peak left infinite (or NaN) falls back to its floor at the next paint.
    for (const float bad : { std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN() })
    {
        view.peak = bad;
        paintAtSize (view, w, h);
        EXPECT_NEAR (view.peak, 1.0f, 1.0e-3f);
        const auto [top, bottom] = traceRange (view);
        EXPECT_NEAR (0.5f * h - top, 0.85f * 0.44f * h, 0.05f);
    }
}

TEST (OscilloscopeView, OverlayIsRebuiltOnlyWhenTheSizeChanges)
{
    OscilloscopeView view;
    paintAtSize (view, 225, 90);
    const auto* first = view.overlay.getPixelData();
    paintAtSize (view, 225, 90);
    EXPECT_EQ (view.overlay.getPixelData(), first);

    paintAtSize (view, 200, 90);
    EXPECT_NE (view.overlay.getPixelData(), first);
    EXPECT_EQ (view.overlaySize[0], 200);
    EXPECT_EQ (view.overlaySize[1], 90);
    EXPECT_EQ (view.overlay.getWidth(), 200);
}

TEST (OscilloscopeView, PaintsBothStylesAtDegenerateAndLargeSizes)
{
    Ring ring;
    ring.fill (fullScaleSine);
    for (const bool bars : { false, true })
    {
        SCOPED_TRACE (bars ? "bars" : "line");
        OscilloscopeView view;
        view.barMode = bars;
        view.capture (ring.data, kIdentityWrite);

        paintAtSize (view, 0, 0);
        EXPECT_FALSE (view.overlay.isValid());
        paintAtSize (view, 1, 1);
        EXPECT_EQ (view.overlay.getWidth(), 1);
        paintAtSize (view, 7, 3);
        const auto big = paintAtSize (view, 3000, 2000);
        EXPECT_EQ (view.overlay.getHeight(), 2000);
        EXPECT_TRUE (std::isfinite (view.peak));
        EXPECT_GT (big.getPixelAt (1500, 1000).getAlpha(), 0);
    }
}
