// The disk view's model: head geometry, random shapes, glow, input smoothing and
// its tolerance of values that are not numbers; plus what its ring paints.
#include <gtest/gtest.h>

#include "support/ViewPainting.h"
#include "ui/controls/DiskVisualizer.h"
#include "ui/controls/Palette.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace
{
constexpr float kPi = juce::MathConstants<float>::pi;
using Input = DiskVisualizer::ModelInput;

struct GeometryCase
{
    const char* name;
    std::function<void (Input&)> setup;
    int head;
    float label, left, right;
};

float skewed (float x, float skew)
{
    const float b = 1.0f + 14.0f * std::abs (skew);
    return skew >= 0.0f ? (std::pow (b, x) - 1.0f) / (b - 1.0f) : 1.0f - (std::pow (b, 1.0f - x) - 1.0f) / (b - 1.0f);
}
} // namespace

TEST (DiskVisualizer, HeadGeometryFollowsSpreadPivotSkewModulationAndOffsets)
{
    const auto full = [] (Input& in) { in.spread = 1.0f; };
    const float modStep = 0.75398225f;   // 0.12 turn at full depth

    const GeometryCase cases[] = {
        { "full spread, head 0 at the top", full, 0, -kPi / 2, -kPi / 2, -kPi / 2 },
        { "full spread, head 2 to the right", full, 2, 0.0f, 0.0f, 0.0f },
        { "full spread, head 7 last clockwise", full, 7, 1.25f * kPi, 1.25f * kPi, 1.25f * kPi },
        { "no spread gathers at the pivot", [] (Input& in) { in.pivot = 0.25f; }, 5, 0.0f, 0.0f, 0.0f },
        { "half spread about a pivot at the bottom", [] (Input& in) { in.spread = 0.5f; in.pivot = 0.5f; }, 4,
          kPi / 2, kPi / 2, kPi / 2 },
        { "tap offsets at full spread", [] (Input& in) { in.spread = 1.0f; in.offsetL[3] = 1.0f; in.offsetR[3] = -1.0f; },
          3, kPi / 4, kPi / 4 + kPi / 8, kPi / 4 - kPi / 8 },
        { "tap offsets at no spread", [] (Input& in) { in.offsetL[1] = 1.0f; in.offsetR[1] = -1.0f; },
          1, -kPi / 2, -kPi / 2 + kPi / 80, -kPi / 2 - kPi / 80 },
        { "centre offset carries the taps", [] (Input& in) { in.spread = 1.0f; in.offset[0] = -1.0f; in.offsetL[0] = 1.0f; },
          0, -kPi / 2 - kPi / 8, -kPi / 2, -kPi / 2 - kPi / 8 },
        { "positive skew crowds heads towards the pivot", [] (Input& in) { in.spread = 1.0f; in.skew = 1.0f; }, 4,
          skewed (0.5f, 1.0f) * 2 * kPi - kPi / 2, skewed (0.5f, 1.0f) * 2 * kPi - kPi / 2, skewed (0.5f, 1.0f) * 2 * kPi - kPi / 2 },
        { "negative skew pushes them away", [] (Input& in) { in.spread = 1.0f; in.skew = -1.0f; }, 2,
          skewed (0.25f, -1.0f) * 2 * kPi - kPi / 2, skewed (0.25f, -1.0f) * 2 * kPi - kPi / 2, skewed (0.25f, -1.0f) * 2 * kPi - kPi / 2 },
        { "skew below its threshold is ignored", [] (Input& in) { in.spread = 1.0f; in.skew = 0.0009f; }, 4,
          kPi / 2, kPi / 2, kPi / 2 },
        { "global square, first half up", [] (Input& in) { in.spread = 1.0f; in.globalDepth = 0.5f; in.globalWave = 3; }, 1,
          -kPi / 4 + 0.5f * modStep, -kPi / 4 + 0.5f * modStep, -kPi / 4 + 0.5f * modStep },
        { "global square, second half down", [] (Input& in) { in.spread = 1.0f; in.globalDepth = 0.5f; in.globalWave = 3; }, 5,
          0.75f * kPi - 0.5f * modStep, 0.75f * kPi - 0.5f * modStep, 0.75f * kPi - 0.5f * modStep },
        { "depth at its threshold does nothing", [] (Input& in) { in.spread = 1.0f; in.globalDepth = 0.001f; in.globalWave = 3; }, 1,
          -kPi / 4, -kPi / 4, -kPi / 4 },
        { "per-head sine at a quarter turn", [] (Input& in) {
              in.spread = 1.0f; in.perHeadMode = true; in.globalDepth = 1.0f;
              in.modPhase[2] = 0.25f; in.modDepth[2] = 0.2f; in.modWave[2] = 0; }, 2,
          0.2f * modStep, 0.2f * modStep, 0.2f * modStep },
        { "unknown wave shape is flat", [] (Input& in) { in.spread = 1.0f; in.globalDepth = 1.0f; in.globalWave = 9; }, 2,
          0.0f, 0.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        DiskVisualizer view;
        Input in;
        c.setup (in);
        view.updateModel (in);
        EXPECT_NEAR (view.labelAngle[c.head], c.label, 1.0e-5f);
        EXPECT_NEAR (view.tapAngleL[c.head], c.left, 1.0e-5f);
        EXPECT_NEAR (view.tapAngleR[c.head], c.right, 1.0e-5f);
    }
}

TEST (DiskVisualizer, HeadGlowsWhenAMarkerPassesAndOnlyWhenLit)
{
    struct Case { const char* name; float rotation, gain; bool enabled; float expected; };
    const Case cases[] = {
        { "marker under the head", -kPi / 2, 1.0f, true, 0.55f },
        { "marker a full eighth away", -kPi / 2 + kPi / 4, 1.0f, true, 0.55f },
        { "halfway between markers", -kPi / 2 + kPi / 8, 1.0f, true, 0.0f },
        { "gain of 0.02 is unlit", -kPi / 2, 0.02f, true, 0.0f },
        { "disabled head is unlit", -kPi / 2, 1.0f, false, 0.0f },
        { "half gain", -kPi / 2, 0.5f, true, 0.275f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        DiskVisualizer view;
        Input in;
        in.spread = 1.0f;
        in.rotation = c.rotation;
        in.gain[0] = c.gain;
        in.enabled[0] = c.enabled;
        in.levelR[0] = 0.5f;           // 3 x level saturates
        view.updateModel (in);
        EXPECT_NEAR (view.headBrightness[0], c.expected, 1.0e-5f);
    }
}

TEST (DiskVisualizer, InputLevelRisesFastAndFallsSlowly)
{
    DiskVisualizer view;
    Input in;
    in.inputLevel = 1.0f;
    view.updateModel (in);
    EXPECT_NEAR (view.inputLevel, 0.65f, 1.0e-6f);
    in.inputLevel = 0.0f;
    view.updateModel (in);
    EXPECT_NEAR (view.inputLevel, 0.65f * 0.92f, 1.0e-6f);
}

TEST (DiskVisualizer, SampleAndHoldChangesOnlyWhenThePhaseWraps)
{
    DiskVisualizer view;
    Input in;
    in.spread = 1.0f;
    in.globalWave = 5;
    in.globalDepth = 1.0f;
    in.globalPhase = 0.5f;
    view.updateModel (in);
    const float before = view.randomHeld[0];

    for (const float phase : { 0.6f, 0.75f, 0.95f })
    {
        in.globalPhase = phase;
        view.updateModel (in);
        EXPECT_EQ (view.randomHeld[0], before);
    }

    in.globalPhase = 0.02f;
    view.updateModel (in);
    EXPECT_NE (view.randomHeld[0], before);
    EXPECT_GE (view.randomHeld[0], -1.0f);
    EXPECT_LT (view.randomHeld[0], 1.0f);
    EXPECT_NEAR (view.labelAngle[0], -kPi / 2 + 0.75398225f * view.randomHeld[0], 1.0e-5f);
}

TEST (DiskVisualizer, SmoothRandomSeedsOnFirstUseAndStepsOnWrap)
{
    DiskVisualizer view;
    Input in;
    in.perHeadMode = true;
    in.modWave[0] = 6;
    in.modDepth[0] = 1.0f;
    in.modPhase[0] = 0.5f;
    view.updateModel (in);
    const float held = view.randomHeld[0], target = view.randomTarget[0];
    EXPECT_NE (held, 0.0f);
    EXPECT_NE (target, 0.0f);
    EXPECT_NE (held, target);

    in.modPhase[0] = 0.1f;
    view.updateModel (in);
    EXPECT_EQ (view.randomHeld[0], target);
    EXPECT_NE (view.randomTarget[0], target);
}

TEST (DiskVisualizer, NonFiniteInputsLeaveTheModelFiniteAndRecover)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();

    DiskVisualizer view;
    Input in;
    in.rotation = nan;
    in.spread = inf;
    in.pivot = nan;
    in.skew = -inf;
    in.globalPhase = inf;
    in.globalDepth = nan;
    in.inputLevel = inf;
    in.ringWriteIndex = -725;
    for (int k = 0; k < DiskVisualizer::kHeads; ++k)
    {
        in.offset[k] = nan;
        in.offsetL[k] = inf;
        in.offsetR[k] = -inf;
        in.gain[k] = nan;
        in.enabled[k] = true;
        in.levelL[k] = inf;
        in.levelR[k] = nan;
    }
    for (int i = 0; i < 3; ++i)
        view.updateModel (in);

    EXPECT_TRUE (std::isfinite (view.rotation));
    EXPECT_TRUE (std::isfinite (view.pivotPhase));
    EXPECT_TRUE (std::isfinite (view.inputLevel));
    EXPECT_GE (view.ringWriteIndex, 0);
    EXPECT_LT (view.ringWriteIndex, DiskVisualizer::kDiskRingSize);
    for (int k = 0; k < DiskVisualizer::kHeads; ++k)
    {
        EXPECT_TRUE (std::isfinite (view.labelAngle[k]));
        EXPECT_TRUE (std::isfinite (view.tapAngleL[k]));
        EXPECT_TRUE (std::isfinite (view.tapAngleR[k]));
        EXPECT_TRUE (std::isfinite (view.headBrightness[k]));
    }

    // Once the input is sane again the smoother moves as if nothing had happened.
    in.inputLevel = 1.0f;
    view.updateModel (in);
    EXPECT_NEAR (view.inputLevel, 0.65f, 1.0e-6f);
}

TEST (DiskVisualizer, RingPaintsOverRangeValuesAtFullScale)
{
    // Newest sample at the top; with all heads at angle 0 (right) nothing else covers it.
    const int size = 256;
    const float cy = 0.5f * size, Rh = 0.82f * 0.44f * size;
    const auto probe = [&] (DiskVisualizer& view, float radius)
    {
        return paintAtSize (view, size, size).getPixelAt (size / 2, (int) std::lround (cy - radius));
    };

    DiskVisualizer view;
    const juce::Colour dark = probe (view, Rh);

    std::fill (std::begin (view.ring), std::end (view.ring), 1.5f);
    const juce::Colour hot = probe (view, Rh);
    EXPECT_GT (hot.getRed(), 220);
    EXPECT_LT (hot.getGreen(), 110);
    EXPECT_LT (hot.getBlue(), 60);

    std::fill (std::begin (view.ring), std::end (view.ring), std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (probe (view, Rh), dark);

    view.showWaveform = true;
    std::fill (std::begin (view.ring), std::end (view.ring), -3.0f);
    const juce::Colour inner = probe (view, 0.82f * Rh);
    EXPECT_GT (inner.getGreen(), 150);
    EXPECT_GT (inner.getBlue(), 140);
    EXPECT_NE (probe (view, 1.18f * Rh), inner);
}

TEST (DiskVisualizer, PivotMarkerAtOneTurnIsDrawnAtTheTopLikeZero)
{
    DiskVisualizer view;
    const auto atZero = paintAtSize (view, 256, 256);
    view.pivotPhase = 1.0f;
    const auto atOne = paintAtSize (view, 256, 256);
    view.pivotPhase = 0.5f;
    const auto atHalf = paintAtSize (view, 256, 256);

    const int markerY = (int) (128.0f - 0.44f * 256.0f + 8.0f);   // just inside the rim, at the top
    EXPECT_EQ (atOne.getPixelAt (128, markerY), atZero.getPixelAt (128, markerY));
    EXPECT_NE (atHalf.getPixelAt (128, markerY), atZero.getPixelAt (128, markerY));
    EXPECT_GT (atZero.getPixelAt (128, markerY).getRed(), 200) << "amber marker";
}

TEST (DiskVisualizer, PaintsAtDegenerateAndLargeSizes)
{
    DiskVisualizer view;
    Input in;
    in.spread = 1.0f;
    for (int k = 0; k < DiskVisualizer::kHeads; ++k)
    {
        in.gain[k] = 1.0f;
        in.enabled[k] = true;
        in.levelL[k] = 1.0f;
    }
    in.ring[0] = std::numeric_limits<float>::infinity();
    in.ring[1] = std::numeric_limits<float>::quiet_NaN();
    view.updateModel (in);
    view.selectedHead = 42;

    for (const bool wave : { false, true })
    {
        SCOPED_TRACE (wave ? "wave" : "vu");
        view.showWaveform = wave;
        EXPECT_EQ (paintAtSize (view, 0, 0).getPixelAt (0, 0), juce::Colour()) << "nothing drawn without a size";
        paintAtSize (view, 1, 1);
        paintAtSize (view, 3, 200);
        EXPECT_EQ (paintAtSize (view, 2000, 1500).getPixelAt (1000, 750), juce::Colour (0xff80e8ff)) << "hub dot";
    }
}

TEST (DiskVisualizer, RingRasterMatchesDrawingEachSegmentAsThreeLines)
{
    // The raster stands in for 1080 line fills per frame; it must look the same,
    // also on scaled displays, where the wide halo reaches further in device pixels.
    const int size = 256;
    float ring[DiskRingRaster::kSegments];
    for (int j = 0; j < DiskRingRaster::kSegments; ++j)
        ring[j] = 1.3f * std::sin (0.05f * (float) j) * (float) j / 360.0f;
    ring[17] = std::numeric_limits<float>::quiet_NaN();
    const int newest = 100;
    const juce::Colour base (0xff0e1020);

    DiskRingRaster raster;
    juce::Image atOne;

    for (const float scale : { 1.0f, 1.25f, 1.5f, 2.0f })
    {
        SCOPED_TRACE (scale);
        const int device = juce::roundToInt ((float) size * scale);
        juce::Image fast (juce::Image::ARGB, device, device, true), reference (juce::Image::ARGB, device, device, true);
        {
            juce::Graphics g (fast);
            g.addTransform (juce::AffineTransform::scale (scale));
            g.fillAll (base);
            raster.paint (g, size, size, ring, newest);
            EXPECT_TRUE (raster.rebuiltOnLastPaint());
        }
        // Blended straight into an opaque frame of the view, as the disk view
        // composes its frame when it is opaque.
        juce::Image direct (juce::Image::RGB, device, device, true);
        direct.clear (direct.getBounds(), base);
        raster.paintInto (direct, size, size, scale, ring, newest);
        EXPECT_FALSE (raster.rebuiltOnLastPaint());
        {
            juce::Graphics g (reference);
            g.addTransform (juce::AffineTransform::scale (scale));
            g.fillAll (base);
            const float c = 0.5f * size, Rh = 0.82f * 0.44f * size;
            for (int j = 0; j < DiskRingRaster::kSegments; ++j)
            {
                const float v = ring[(newest - j + 360) % 360];
                const float m = (v < -1.0f || v > 1.0f) ? 1.0f : std::abs (v);
                const float a = 0.95f * m;
                if (! (a >= 0.01f))
                    continue;
                const float theta = (float) j * kPi / 180.0f - kPi / 2;
                const juce::Line<float> seg (c + Rh * std::cos (theta - 0.0095993f), c + Rh * std::sin (theta - 0.0095993f),
                                             c + Rh * std::cos (theta + 0.0095993f), c + Rh * std::sin (theta + 0.0095993f));
                const auto colour = meterRampColour (m);
                g.setColour (colour.withAlpha (0.25f * a));
                g.drawLine (seg, 18.0f);
                g.setColour (colour.withAlpha (0.45f * a));
                g.drawLine (seg, 9.0f);
                g.setColour (colour.withAlpha (a));
                g.drawLine (seg, 2.5f);
            }
        }

        const auto compare = [&] (const juce::Image& drawn, int& worst, int& off, double& total)
        {
            worst = 0;
            off = 0;
            total = 0.0;
            for (int y = 0; y < device; ++y)
                for (int x = 0; x < device; ++x)
                {
                    const auto p = drawn.getPixelAt (x, y), q = reference.getPixelAt (x, y);
                    const int d = std::max ({ std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                              std::abs (p.getBlue() - q.getBlue()) });
                    worst = std::max (worst, d);
                    off += d > 12 ? 1 : 0;

                    total += d;
                }
        };
        int worst = 0, off = 0;
        double total = 0.0;
        compare (fast, worst, off, total);
        // A halo pixel takes some thirty blends, each rounded its own way in the
        // reference: a rare pixel may differ a little more. A halo cut short at the
        // ring's area shows as hundreds of pixels off by 40 and more.
        EXPECT_LE (worst, 16);
        EXPECT_LE (off, 2);
        EXPECT_LT (total / (device * device), 0.5);

        // Straight into the frame the blends round as the reference's own do, but
        // in another order: a pixel or two may land one more step away.
        compare (direct, worst, off, total);
        EXPECT_LE (worst, 20);
        EXPECT_LE (off, 2);
        EXPECT_LT (total / (device * device), 0.5);

        if (scale == 1.0f)
            atOne = fast;
    }

    // Back at 1x the coverages are made again; a second frame at the same size
    // and scale reuses them and draws the same.
    for (const bool rebuilds : { true, false })
    {
        juce::Image again (juce::Image::ARGB, size, size, true);
        juce::Graphics g (again);
        g.fillAll (base);
        raster.paint (g, size, size, ring, newest);
        EXPECT_EQ (raster.rebuiltOnLastPaint(), rebuilds);
        EXPECT_EQ (again.getPixelAt (128, 40), atOne.getPixelAt (128, 40));
    }
}

TEST (DiskVisualizer, StillPartsAreDrawnAnewOnlyWhenTheSizeChanges)
{
    DiskVisualizer view;
    paintAtSize (view, 256, 256);
    EXPECT_TRUE (view.backgroundRebuilt);
    paintAtSize (view, 256, 256);
    EXPECT_FALSE (view.backgroundRebuilt);
    paintAtSize (view, 200, 256);
    EXPECT_TRUE (view.backgroundRebuilt);
    EXPECT_EQ (view.background.getWidth(), 200);

    // On a display of twice the density the still parts are made at device size,
    // and an over-range ring still lights the top of the ring at full orange.
    std::fill (std::begin (view.ring), std::end (view.ring), 1.5f);
    view.setSize (256, 256);
    juce::Image dense (juce::Image::ARGB, 512, 512, true);
    {
        juce::Graphics g (dense);
        g.addTransform (juce::AffineTransform::scale (2.0f));
        view.paint (g);
    }
    EXPECT_TRUE (view.backgroundRebuilt);
    EXPECT_EQ (view.background.getWidth(), 512);
    EXPECT_EQ (dense.getPixelAt (256, 256), juce::Colour (0xff80e8ff));
    const auto top = dense.getPixelAt (256, (int) std::lround (256.0f - 2.0f * 0.82f * 0.44f * 256.0f));
    EXPECT_GT (top.getRed(), 220);
    EXPECT_LT (top.getGreen(), 110);
}
