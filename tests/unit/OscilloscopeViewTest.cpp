// The oscilloscope's capture window, trigger, peak-following gain and overlay cache,
// driven from a ring the test fills.
#include <gtest/gtest.h>

#include "support/ViewPainting.h"
#include "ui/controls/OscilloscopeView.h"
#include "ui/controls/ScopeFrame.h"
#include "ui/controls/ScopeTraceRaster.h"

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

TEST (OscilloscopeView, TraceRasterMatchesStrokingThePath)
{
    // The raster stands in for stroking the trace twice as a path with curved
    // joints and rounded ends; it must look the same on a smooth wave, on noise
    // (a sharp turn at nearly every point), on square steps and on a lone spike,
    // also on scaled displays.
    const int w = 225, h = 90, n = OscilloscopeView::kTrace;
    const float mid = 0.5f * h;
    const juce::Colour cyan (0xff20d4c0), purple (0xffb040e0), body (0xff070810);
    struct Signal
    {
        const char* name;
        float (*value) (int);
    };
    const Signal signals[] = {
        { "sine", [] (int i) { return 0.8f * std::sin (0.09f * (float) i); } },
        { "noise", [] (int i) { return 0.9f * (2.0f * juce::Random ((juce::int64) i * 7919 + 1).nextFloat() - 1.0f); } },
        { "square", [] (int i) { return (i / 16) % 2 == 0 ? 0.85f : -0.85f; } },
        { "spike", [] (int i) { return i == 128 ? 0.95f : 0.0f; } },
    };

    ScopeTraceRaster raster;
    for (const auto& signal : signals)
        for (const float scale : { 1.0f, 1.5f, 2.0f })
        {
            SCOPED_TRACE (juce::String (signal.name) + " at " + juce::String (scale));
            float x[n], y[n];
            juce::Path trace;
            for (int i = 0; i < n; ++i)
            {
                x[i] = (float) i / (float) (n - 1) * (w - 8.0f) + 4.0f;
                y[i] = mid - signal.value (i) * 0.44f * h;
                if (i == 0)
                    trace.startNewSubPath (x[i], y[i]);
                else
                    trace.lineTo (x[i], y[i]);
            }

            const int dw = juce::roundToInt (w * scale), dh = juce::roundToInt (h * scale);
            juce::Image fast (juce::Image::ARGB, dw, dh, true), reference (juce::Image::ARGB, dw, dh, true);
            {
                juce::Graphics g (fast);
                g.addTransform (juce::AffineTransform::scale (scale));
                g.fillAll (body);
                raster.paint (g, w, h, x, y, n, mid);
            }
            {
                juce::Graphics g (reference);
                g.addTransform (juce::AffineTransform::scale (scale));
                g.fillAll (body);
                g.setColour (cyan.withAlpha (0.18f));
                g.strokePath (trace, juce::PathStrokeType (4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
                g.setGradientFill (juce::ColourGradient (cyan, 0.0f, mid, purple, 0.0f, 4.0f, false));
                g.strokePath (trace, juce::PathStrokeType (1.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
            }

            const auto diff = comparePictures (fast, reference, 24);
            int drawn = 0;
            for (int py = 0; py < dh; ++py)
                for (int px = 0; px < dw; ++px)
                    drawn += reference.getPixelAt (px, py) != body ? 1 : 0;
            // Where strokes cross within a pixel the two ways of finding its coverage
            // round apart, so a single pixel may differ by a sixth; what the eye
            // takes in, the mean over three by three pixels, stays within a tenth.
            // A stroke of the wrong width, colour or place breaks all three.
            EXPECT_LE (diff.worst, 48);
            EXPECT_LE (diff.pixelsOff, drawn / 50);
            EXPECT_LE (diff.worstBox, 24);
            EXPECT_LT (diff.mean, 2.0);
        }
}

TEST (OscilloscopeView, PictureMatchesDrawingEachLayerWithTheFramework)
{
    // The view builds its picture in one image: the still layers cached, the
    // fill between the trace and the zero line and the trace itself blended
    // pixel by pixel, the overlay over them. It must look like the layers drawn
    // one after another with the framework's own path filling and stroking.
    const int w = 225, h = 90, n = OscilloscopeView::kTrace;
    const float mid = 0.5f * h;
    const juce::Colour cyan (0xff20d4c0), purple (0xffb040e0), orange (0xffff6020);
    struct Signal
    {
        const char* name;
        float (*value) (int);
    };
    const Signal signals[] = {
        { "sine", fullScaleSine },
        { "noise", [] (int i) { return 0.9f * (2.0f * juce::Random ((juce::int64) i * 7919 + 1).nextFloat() - 1.0f); } },
        { "square", [] (int i) { return ((i + 40) / 48) % 2 == 0 ? 0.6f : -0.6f; } },
    };
    for (const auto& signal : signals)
        for (const float scale : { 1.0f, 1.5f })
        {
            SCOPED_TRACE (juce::String (signal.name) + " at " + juce::String (scale));
            Ring ring;
            ring.fill (signal.value);
            OscilloscopeView view;
            view.setSize (w, h);
            view.capture (ring.data, kIdentityWrite);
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
                ScopeFrame::paintFrame (g, (float) w, (float) h);
                g.setColour (juce::Colour (0xff1a2840));
                g.drawHorizontalLine ((int) mid, 4.0f, w - 4.0f);
                g.setColour (juce::Colour (0xff2a4060));
                g.setFont (juce::Font (9.0f, juce::Font::bold));
                g.drawText ("OSC", juce::Rectangle<float> (4.0f, 2.0f, w - 8.0f, h - 4.0f), juce::Justification::topLeft, false);
                juce::Path upper, lower, trace;
                upper.startNewSubPath (view.pointX[0], mid);
                lower.startNewSubPath (view.pointX[0], mid);
                for (int i = 0; i < n; ++i)
                {
                    const float x = view.pointX[i], y = view.pointY[i];
                    upper.lineTo (x, std::min (y, mid));
                    lower.lineTo (x, std::max (y, mid));
                    if (i == 0)
                        trace.startNewSubPath (x, y);
                    else
                        trace.lineTo (x, y);
                }
                upper.lineTo (view.pointX[n - 1], mid);
                lower.lineTo (view.pointX[n - 1], mid);
                upper.closeSubPath();
                lower.closeSubPath();
                g.setGradientFill (juce::ColourGradient (purple.withAlpha (0.55f), 0.0f, 4.0f, cyan.withAlpha (0.18f), 0.0f, mid, false));
                g.fillPath (upper);
                g.setGradientFill (juce::ColourGradient (cyan.withAlpha (0.18f), 0.0f, mid, orange.withAlpha (0.5f), 0.0f, h - 4.0f, false));
                g.fillPath (lower);
                g.setColour (cyan.withAlpha (0.18f));
                g.strokePath (trace, juce::PathStrokeType (4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
                g.setGradientFill (juce::ColourGradient (cyan, 0.0f, mid, purple, 0.0f, 4.0f, false));
                g.strokePath (trace, juce::PathStrokeType (1.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
                juce::Image overlay;
                int overlaySize[2] {};
                ScopeFrame::paintOverlay (g, overlay, overlaySize, (float) w, (float) h);
            }

            const auto diff = comparePictures (fast, reference);
            // Rounding apart where the strokes' edges and the fill's edge meet, by
            // a tenth of the range at most, less than 8 steps over any three by
            // three pixels; a layer missing, or of the wrong colour or place, breaks these.
            EXPECT_LE (diff.worst, 24);
            EXPECT_LE (diff.worstBox, 8);
            EXPECT_LT (diff.mean, 1.5);
        }
}
