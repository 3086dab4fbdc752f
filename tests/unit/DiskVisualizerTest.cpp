// The disk view's model: head geometry, random shapes, glow, input smoothing and
// its tolerance of values that are not numbers; plus what its ring paints.
#include <gtest/gtest.h>

#include "support/ViewPainting.h"
#include "ui/controls/DiskVisualizer.h"
#include "ui/controls/Palette.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <limits>

namespace
{
constexpr float kPi = juce::MathConstants<float>::pi;
using Input = DiskVisualizer::ModelInput;

// Angles are in radians as on screen: 0 points right, -pi/2 is the top, and they grow clockwise
// because y runs downwards. Expected values are not wrapped into one turn, so head 7 is at 1.25 pi
// and not at -0.75 pi.
struct GeometryCase
{
    const char* name;
    // Changes a default input, so a row names just the fields it is about.
    std::function<void (Input&)> setup;
    int head;
    float label, left, right;
};

// The expected skew curve, worked out apart from the view. It maps 0..1 onto 0..1 and keeps both
// ends fixed. With skew 1 the base is 15, and x = 0.5 becomes (sqrt(15) - 1) / 14 = 0.205; a
// negative skew uses the same curve mirrored at both ends, so skew -1 takes 0.25 to 0.527. Skew 0
// must not be passed: the base would be 1 and the division 0 / 0.
float skewed (float x, float skew)
{
    const float b = 1.0f + 14.0f * std::abs (skew);
    return skew >= 0.0f ? (std::pow (b, x) - 1.0f) / (b - 1.0f) : 1.0f - (std::pow (b, 1.0f - x) - 1.0f) / (b - 1.0f);
}
} // namespace

// Runs one model update for each row and compares three angles of one head. At full spread the
// heads stand an eighth of a turn apart, starting at the top.
TEST (DiskVisualizer, HeadGeometryFollowsSpreadPivotSkewModulationAndOffsets)
{
    const auto full = [] (Input& in) { in.spread = 1.0f; };
    const float modStep = 0.75398225f;   // 0.12 turn at full depth

    // An offset of 1 moves a tap by pi/8 at full spread, half the distance between heads, and by a
    // tenth of that, pi/80, at no spread. The centre offset moves label and taps together: with -1
    // there and +1 on the left tap, the left tap is back at the top while the right one stays with
    // the label. A half spread about the bottom leaves head 4 in place, as it is already there.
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
              // Head 2 rests at angle 0 at full spread, so the expected angle is the swing alone:
              // a sine is 1 at phase 0.25, which gives 0.2 x 0.754 = 0.151.
              in.spread = 1.0f; in.perHeadMode = true; in.globalDepth = 1.0f;
              in.modPhase[2] = 0.25f; in.modDepth[2] = 0.2f; in.modWave[2] = 0; }, 2,
          0.2f * modStep, 0.2f * modStep, 0.2f * modStep },
        { "unknown wave shape is flat", [] (Input& in) { in.spread = 1.0f; in.globalDepth = 1.0f; in.globalWave = 9; }, 2,
          0.0f, 0.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new view for each row, because the model carries smoothed and held values from one
        // update to the next.
        DiskVisualizer view;
        Input in;
        c.setup (in);
        view.updateModel (in);
        EXPECT_NEAR (view.labelAngle[c.head], c.label, 1.0e-5f);
        EXPECT_NEAR (view.tapAngleL[c.head], c.left, 1.0e-5f);
        EXPECT_NEAR (view.tapAngleR[c.head], c.right, 1.0e-5f);
    }
}

// The eight markers are pi/4 apart, and head 0 stands at -pi/2 at full spread. Turning by pi/4
// puts the next marker under the head, turning by pi/8 leaves it midway between two. The expected
// values hold after a single update of a new view.
TEST (DiskVisualizer, HeadGlowsWhenAMarkerPassesAndOnlyWhenLit)
{
    struct Case { const char* name; float rotation, gain; bool enabled; float expected; };
    // The limit for a lit head is strict: a gain of exactly 0.02 still counts as off. Above it the
    // glow scales with the gain, 0.5 x 0.55 = 0.275.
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
        // Signal on the right channel alone must be enough to light the head; 3 x 0.5 = 1.5 is
        // limited to 1, so the level does not reduce the expected glow.
        in.levelR[0] = 0.5f;           // 3 x level saturates
        view.updateModel (in);
        EXPECT_NEAR (view.headBrightness[0], c.expected, 1.0e-5f);
    }
}

// One update closes 65 % of the gap upwards but takes away just 8 % downwards: 0 to 0.65, then
// 0.65 x 0.92 = 0.598. The same view is kept for both steps, as the second starts from the result
// of the first.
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

// Head 0 is watched because its value must change exactly when the global phase itself wraps. The
// draws are random, so the test checks when they change and their range, not their values.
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

    // The phase only rises here, so there is no wrap and the held value must stay the same bit for
    // bit.
    for (const float phase : { 0.6f, 0.75f, 0.95f })
    {
        in.globalPhase = phase;
        view.updateModel (in);
        EXPECT_EQ (view.randomHeld[0], before);
    }

    // A fall from 0.95 to 0.02 is what marks the start of a new cycle; the model sees the phase
    // once per update and not the moment of the wrap.
    in.globalPhase = 0.02f;
    view.updateModel (in);
    EXPECT_NE (view.randomHeld[0], before);
    EXPECT_GE (view.randomHeld[0], -1.0f);
    EXPECT_LT (view.randomHeld[0], 1.0f);
    // Ties the held value to the picture: at full depth the head stands at the top plus 0.12 of a
    // turn times the value, so a draw of 0.5 would move it by 0.377 radians.
    EXPECT_NEAR (view.labelAngle[0], -kPi / 2 + 0.75398225f * view.randomHeld[0], 1.0e-5f);
}

// Smooth random glides from a held value to a target. Both must be drawn on first use, or the head
// would start from the zeros of a new view; on a wrap the old target becomes the held value, which
// keeps the movement free of jumps.
TEST (DiskVisualizer, SmoothRandomSeedsOnFirstUseAndStepsOnWrap)
{
    DiskVisualizer view;
    Input in;
    in.perHeadMode = true;
    in.modWave[0] = 6;
    in.modDepth[0] = 1.0f;
    in.modPhase[0] = 0.5f;
    view.updateModel (in);
    // Copies, taken before the next update overwrites both fields.
    const float held = view.randomHeld[0], target = view.randomTarget[0];
    EXPECT_NE (held, 0.0f);
    EXPECT_NE (target, 0.0f);
    EXPECT_NE (held, target);

    // 0.5 to 0.1 is a fall, so it counts as a wrap even though the phase never came near 1.
    in.modPhase[0] = 0.1f;
    view.updateModel (in);
    // Compared exactly, because the target is handed over as it is and not worked out again.
    EXPECT_EQ (view.randomHeld[0], target);
    EXPECT_NE (view.randomTarget[0], target);
}

// Values that are not finite go into nearly all the inputs at once. The smoothed level feeds on
// its own last value, so a single NaN or infinity stored there would stay for good.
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
    // More than two whole rings below zero. The C++ remainder of -725 by 360 is -5, still
    // negative, so a plain % would not bring the index into range.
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
    // Repeated because a bad value stored by the first update may show just when the next one
    // reads it back.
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
    // 0.65 is the first step up from silence, so this also proves that the infinite level was
    // taken as 0 and not as full scale.
    view.updateModel (in);
    EXPECT_NEAR (view.inputLevel, 0.65f, 1.0e-6f);
}

TEST (DiskVisualizer, RingPaintsOverRangeValuesAtFullScale)
{
    // Newest sample at the top; with all heads at angle 0 (right) nothing else covers it.
    const int size = 256;
    const float cy = 0.5f * size, Rh = 0.82f * 0.44f * size;
    // Paints the view afresh on each call and reads the pixel straight above the centre at the
    // given radius. On the ring itself that is y = 128 - 92.4, rounded to 36.
    const auto probe = [&] (DiskVisualizer& view, float radius)
    {
        return paintAtSize (view, size, size).getPixelAt (size / 2, (int) std::lround (cy - radius));
    };

    DiskVisualizer view;
    // The ring is still empty here, which gives the colour of the bare disk to compare the NaN
    // case with.
    const juce::Colour dark = probe (view, Rh);

    // Written straight into the view's ring, past updateModel, so that the painting code itself
    // has to deal with the bad values.
    std::fill (std::begin (view.ring), std::end (view.ring), 1.5f);
    const juce::Colour hot = probe (view, Rh);
    EXPECT_GT (hot.getRed(), 220);
    EXPECT_LT (hot.getGreen(), 110);
    EXPECT_LT (hot.getBlue(), 60);

    // A NaN must paint as silence, exactly like the empty ring, and not as full scale like a value
    // out of range.
    std::fill (std::begin (view.ring), std::end (view.ring), std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (probe (view, Rh), dark);

    // In waveform mode the sign sets the side: -3 is held at -1, which lies inside the ring at
    // 0.82 of its radius, row 52. The last check looks at the mirrored place outside, row 19,
    // which must not have the trace's colour.
    view.showWaveform = true;
    std::fill (std::begin (view.ring), std::end (view.ring), -3.0f);
    const juce::Colour inner = probe (view, 0.82f * Rh);
    EXPECT_GT (inner.getGreen(), 150);
    EXPECT_GT (inner.getBlue(), 140);
    EXPECT_NE (probe (view, 1.18f * Rh), inner);
}

// Phase 1 and phase 0 are the same place on the circle. The half-turn picture is the control: it
// shows that the probed pixel belongs to the marker and not to a part that stays put.
TEST (DiskVisualizer, PivotMarkerAtOneTurnIsDrawnAtTheTopLikeZero)
{
    DiskVisualizer view;
    const auto atZero = paintAtSize (view, 256, 256);
    view.pivotPhase = 1.0f;
    const auto atOne = paintAtSize (view, 256, 256);
    view.pivotPhase = 0.5f;
    const auto atHalf = paintAtSize (view, 256, 256);

    // For 256 px this is 128 - 112.64 + 8 = 23.36, so row 23, in the body of the small triangle.
    const int markerY = (int) (128.0f - 0.44f * 256.0f + 8.0f);   // just inside the rim, at the top
    EXPECT_EQ (atOne.getPixelAt (128, markerY), atZero.getPixelAt (128, markerY));
    EXPECT_NE (atHalf.getPixelAt (128, markerY), atZero.getPixelAt (128, markerY));
    EXPECT_GT (atZero.getPixelAt (128, markerY).getRed(), 200) << "amber marker";
}

// The tiny sizes have no expected picture; they must just paint without failing. At 3 x 200 the
// rim's radius is 1.3 px, so fixed insets such as the pivot marker's 4 px give negative radii.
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
    // Far beyond the last head, so painting has to limit the index before it looks up an angle.
    view.selectedHead = 42;

    for (const bool wave : { false, true })
    {
        SCOPED_TRACE (wave ? "wave" : "vu");
        view.showWaveform = wave;
        EXPECT_EQ (paintAtSize (view, 0, 0).getPixelAt (0, 0), juce::Colour()) << "nothing drawn without a size";
        paintAtSize (view, 1, 1);
        paintAtSize (view, 3, 200);
        // The middle of the view, where the hub dot is drawn at a fixed size of a few pixels,
        // however large the disk is.
        EXPECT_EQ (paintAtSize (view, 2000, 1500).getPixelAt (1000, 750), juce::Colour (0xff80e8ff)) << "hub dot";
    }
}

TEST (DiskVisualizer, RingRasterMatchesDrawingEachSegmentAsThreeLines)
{
    // The raster stands in for 1080 line fills per frame; it must look the same,
    // also on scaled displays, where the wide halo reaches further in device pixels,
    // and on a small view, where each pixel lies under three segments or more.
    float ring[DiskRingRaster::kSegments];
    // The swing grows from 0 to almost 1.3 along the ring, so it holds silent, medium and
    // over-range values of both signs.
    for (int j = 0; j < DiskRingRaster::kSegments; ++j)
        ring[j] = 1.3f * std::sin (0.05f * (float) j) * (float) j / 360.0f;
    ring[17] = std::numeric_limits<float>::quiet_NaN();
    // Not at the start of the array, so reading backwards from the newest value has to wrap:
    // segment 100 uses index 0 and segment 101 uses index 359.
    const int newest = 100;
    const juce::Colour base (0xff0e1020);

    // One raster for all sizes and scales, so coverages kept from the pair before would show as an
    // error if a change went unnoticed.
    DiskRingRaster raster;
    juce::Image atOne;

    for (const auto& [size, scale] : { std::pair (256, 1.0f), std::pair (256, 1.25f), std::pair (256, 1.5f),
                                       std::pair (256, 2.0f), std::pair (96, 1.0f) })
    {
        SCOPED_TRACE (std::to_string (size) + " at " + std::to_string (scale));
        const int device = juce::roundToInt ((float) size * scale);
        juce::Image fast (juce::Image::ARGB, device, device, true), reference (juce::Image::ARGB, device, device, true);
        {
            juce::Graphics g (fast);
            g.addTransform (juce::AffineTransform::scale (scale));
            g.fillAll (base);
            raster.paint (g, size, size, ring, newest);
            // Each pair differs from the one before in size or scale, so the coverages must be
            // made again.
            EXPECT_TRUE (raster.rebuiltOnLastPaint());
        }
        // Blended straight into an opaque frame of the view, as the disk view
        // composes its frame when it is opaque.
        juce::Image direct (juce::Image::RGB, device, device, true);
        direct.clear (direct.getBounds(), base);
        raster.paintInto (direct, size, size, scale, ring, newest);
        // Same size and scale as the paint call just above: both ways of drawing share the kept
        // coverages.
        EXPECT_FALSE (raster.rebuiltOnLastPaint());
        {
            juce::Graphics g (reference);
            g.addTransform (juce::AffineTransform::scale (scale));
            g.fillAll (base);
            const float c = 0.5f * size, Rh = 0.82f * 0.44f * size;
            for (int j = 0; j < DiskRingRaster::kSegments; ++j)
            {
                const float v = ring[(newest - j + 360) % 360];
                // A NaN fails both comparisons and reaches std::abs, so m and a become NaN too.
                // The test below is written as not (a >= 0.01) for that reason: it skips NaN,
                // which a < 0.01 would let through.
                const float m = (v < -1.0f || v > 1.0f) ? 1.0f : std::abs (v);
                const float a = 0.95f * m;
                if (! (a >= 0.01f))
                    continue;
                // One segment per degree, clockwise from the top. The half width of 0.0095993
                // radians is 0.55 degrees, so neighbours overlap by a tenth of a degree and leave
                // no gaps.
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

        // A pixel's error is the largest difference among its three colour channels. The results
        // are reset on entry because the same variables serve for both comparisons.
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
        // On the small view the ring fills most of the image, and each of its pixels
        // takes some nine truncating blends in the reference: about a level darker.
        const double meanBound = size < 128 ? 1.5 : 0.5;
        EXPECT_LE (worst, 16);
        EXPECT_LE (off, 2);
        EXPECT_LT (total / (device * device), meanBound);

        // Straight into the frame the blends round as the reference's own do, but
        // in another order: a pixel or two may land one more step away.
        compare (direct, worst, off, total);
        EXPECT_LE (worst, 20);
        EXPECT_LE (off, 2);
        EXPECT_LT (total / (device * device), meanBound);

        // Kept for the check after the loop. A juce::Image copy shares its pixels, which is fine
        // here because nothing draws into this one again.
        if (size == 256 && scale == 1.0f)
            atOne = fast;
    }

    // Back at 1x the coverages are made again; a second frame at the same size
    // and scale reuses them and draws the same.
    for (const bool rebuilds : { true, false })
    {
        const int size = 256;
        juce::Image again (juce::Image::ARGB, size, size, true);
        juce::Graphics g (again);
        g.fillAll (base);
        raster.paint (g, size, size, ring, newest);
        EXPECT_EQ (raster.rebuiltOnLastPaint(), rebuilds);
        // Row 40 is about 4 px inside the ring's centre line and so within the halo; a pixel off
        // the ring would match whatever the raster did.
        EXPECT_EQ (again.getPixelAt (128, 40), atOne.getPixelAt (128, 40));
    }
}

// The kept background depends on the size in device pixels, so a new width, a new height or a new
// display scale must each replace it, while a plain repaint must not.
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
        // The view stays 256 px wide; the doubling comes through the transform alone, and painting
        // has to read the scale from there.
        g.addTransform (juce::AffineTransform::scale (2.0f));
        view.paint (g);
    }
    EXPECT_TRUE (view.backgroundRebuilt);
    EXPECT_EQ (view.background.getWidth(), 512);
    EXPECT_EQ (dense.getPixelAt (256, 256), juce::Colour (0xff80e8ff));
    // The ring's top in device pixels: 256 - 2 x 92.4, so row 71.
    const auto top = dense.getPixelAt (256, (int) std::lround (256.0f - 2.0f * 0.82f * 0.44f * 256.0f));
    EXPECT_GT (top.getRed(), 220);
    EXPECT_LT (top.getGreen(), 110);
}

namespace
{
// The disk drawn shape by shape through the framework's renderer, as the view
// drew it before it composed its frame in its own pixels: the picture the view
// must keep.
void paintReference (const DiskVisualizer& v, juce::Graphics& g, float w, float h)
{
    const auto polarAt = [] (float cx, float cy, float r, float a) { return juce::Point<float> (cx + r * std::cos (a), cy + r * std::sin (a)); };
    const auto circleAt = [] (float cx, float cy, float r) { return juce::Rectangle<float> (cx - r, cy - r, 2 * r, 2 * r); };
    // All the other sizes follow from the rim's radius R. In a 256 px view R is 112.6, the
    // platter's edge Rp 69.8 and the ring's centre line Rh 92.4.
    const float cx = 0.5f * w, cy = 0.5f * h, R = 0.44f * std::min (w, h), Rp = 0.62f * R, Rh = 0.82f * R;

    // From here on the order of drawing is part of the picture: each shape covers or tints what
    // lies below it.
    g.setColour (juce::Colour (0xff0e1020));
    g.fillEllipse (circleAt (cx, cy, R));
    g.setColour (juce::Colour (0xff282050));
    g.drawEllipse (circleAt (cx, cy, R), 2.0f);
    g.setColour (juce::Colour (0xff141628));
    g.fillEllipse (circleAt (cx, cy, Rp));
    // Eighteen grooves fill the space from 0.18 R to the platter's edge, 2.75 px each at 256 px.
    // The stroke is half a step wide, so the platter shows between them.
    const float step = (Rp - 0.18f * R) / 18.0f;
    for (int j = 0; j < 18; ++j)
    {
        g.setColour ((j % 2) == 0 ? juce::Colour (64, 52, 17) : juce::Colour (40, 28, 9));
        g.drawEllipse (circleAt (cx, cy, 0.18f * R + (float) j * step + 0.5f * step), 0.5f * step);
    }
    g.setColour (juce::Colour (0xff5040a0));
    g.drawEllipse (circleAt (cx, cy, Rp), 2.5f);
    g.setColour (juce::Colour (0xff141628));
    g.fillEllipse (circleAt (cx, cy, 0.13f * R));
    g.setColour (juce::Colour (0xff5040a0));
    g.drawEllipse (circleAt (cx, cy, 0.13f * R), 1.5f);
    g.setColour (juce::Colour (0xff80e8ff));
    g.fillEllipse (circleAt (cx, cy, 3.5f));

    // The spokes are 15 degrees apart and the dots 45, so every third spoke runs towards a dot.
    // One path for the whole set blends each pixel a single time, even where shapes touch.
    juce::Path shapes;
    for (int j = 0; j < 24; ++j)
    {
        const float a = v.rotation + (float) j * (kPi / 12.0f);
        shapes.addLineSegment ({ polarAt (cx, cy, 0.2f * R, a), polarAt (cx, cy, 0.96f * Rp, a) }, 1.0f);
    }
    g.setColour (juce::Colour (0xffb030c0));
    g.fillPath (shapes);
    for (const auto& [radius, colour] : { std::pair (6.0f, juce::Colour (0xffcc40d0).withAlpha (0.28f)),
                                          std::pair (3.5f, juce::Colour (0xffe060f0)) })
    {
        shapes.clear();
        for (int j = 0; j < 8; ++j)
        {
            const auto c = polarAt (cx, cy, 0.88f * Rp, v.rotation + (float) j * (kPi / 4.0f));
            shapes.addEllipse (circleAt (c.x, c.y, radius));
        }
        g.setColour (colour);
        g.fillPath (shapes);
    }

    // Draws the level ring alone; there is no waveform here, so a comparison needs showWaveform to
    // be false.
    for (int j = 0; j < DiskVisualizer::kDiskRingSize && ! v.showWaveform; ++j)
    {
        const float value = v.ring[(v.ringWriteIndex - j + 360) % 360];
        const float m = (value < -1.0f || value > 1.0f) ? 1.0f : std::abs (value);
        const float a = 0.95f * m;
        if (! (a >= 0.01f))
            continue;
        const float theta = (float) j * kPi / 180.0f - kPi / 2;
        const juce::Line<float> seg (polarAt (cx, cy, Rh, theta - 0.0095993f), polarAt (cx, cy, Rh, theta + 0.0095993f));
        for (const auto& [alpha, thickness] : { std::pair (0.25f, 18.0f), std::pair (0.45f, 9.0f), std::pair (1.0f, 2.5f) })
        {
            g.setColour (meterRampColour (m).withAlpha (alpha * a));
            g.drawLine (seg, thickness);
        }
    }

    g.setFont (juce::Font (7.0f));
    for (int k = 0; k < DiskVisualizer::kHeads; ++k)
    {
        const float gain = v.headGain[k], b = v.headBrightness[k];
        const bool lit = gain > 0.02f && v.headEnabled[k];
        // A lit tap grows with its gain: at 0.5 the half width is 5.5 and the height 8.8. An unlit
        // one keeps the fixed size 3 by 4.8.
        const float l = lit ? 3.5f + 4.0f * gain : 3.0f, H = lit ? 1.6f * l : 4.8f;
        // The body is built around the origin and then turned by the angle plus a quarter turn,
        // after which its negative y points away from the disk's centre. The outline is made
        // before that, so one transform places both.
        const auto tap = [&] (float angle, juce::Colour c, float top)
        {
            juce::Path body, outline;
            body.addRoundedRectangle (-l, top, 2.0f * l, H, 1.0f);
            juce::PathStrokeType (0.9f).createStrokedPath (outline, body);
            const auto P = polarAt (cx, cy, Rh, angle);
            const auto place = juce::AffineTransform::rotation (angle + kPi / 2).translated (P);
            // An unlit tap is a faint body and nothing more: no glow, no outline, and no number
            // further down.
            if (! lit)
            {
                g.setColour (juce::Colour (0xff2a2030).withAlpha (0.4f));
                g.fillPath (body, place);
                return;
            }
            g.setColour (c.withAlpha (0.12f + 0.2f * b));
            g.fillEllipse (circleAt (P.x, P.y, 8.0f * gain + 5.0f + 12.0f * b));
            // An opaque dark body goes first, because the coloured one has an alpha of 0.9 and
            // would otherwise let the glow and the ring shine through.
            g.setColour (juce::Colour (0xff0a0c14));
            g.fillPath (body, place);
            g.setColour (c.withMultipliedBrightness (0.55f * b + 0.55f).withAlpha (0.9f));
            g.fillPath (body, place);
            g.setColour (c.withAlpha (0.45f * b + 0.5f));
            g.fillPath (outline, place);
        };
        // The right tap reaches from the ring outwards (top = -H), the left one inwards (top = 0),
        // so both can stand at the same angle. The left is drawn second, and its glow falls on the
        // right one.
        tap (v.tapAngleR[k], juce::Colour (0xff00c8e0), -H);
        tap (v.tapAngleL[k], juce::Colour (0xffb040e0), 0.0f);
        if (lit)
        {
            // The number stands 7 px beyond the outer end of the right tap's body. Its place is
            // cut to whole pixels, so it moves in steps while the taps glide.
            const auto pos = polarAt (cx, cy, Rh + H + 7.0f, v.labelAngle[k]);
            g.setColour (juce::Colours::white.withAlpha (0.8f));
            g.drawText (juce::String (k + 1), juce::Rectangle<int> ((int) pos.x - 9, (int) pos.y - 5, 18, 10),
                        juce::Justification::centred, false);
        }
    }

    const juce::Colour orange (0xffff6020);
    // The square root lifts quiet input: a level of 0.25 already gives s = 0.5 and a half width of
    // 5.5.
    const float s = v.inputLevel < 0.0f ? 0.0f : (v.inputLevel > 1.0f ? 1.0f : std::sqrt (v.inputLevel));
    const float hw = 4.0f + 3.0f * s;
    // Two triangles whose tips touch the rim and the platter's edge from opposite sides. The glow
    // is the same shape scaled by 1.5 about the tip, so the tip stays where it is.
    for (const auto& [baseY, apexY] : { std::pair (cy - R - 7.0f, cy - R), std::pair (cy - Rp + 7.0f, cy - Rp) })
    {
        juce::Path tri;
        tri.addTriangle (cx - hw, baseY, cx + hw, baseY, cx, apexY);
        g.setColour (orange.withAlpha (0.1f + 0.25f * s));
        g.fillPath (tri, juce::AffineTransform::scale (1.5f, 1.5f, cx, apexY));
        g.setColour (orange.withMultipliedBrightness (0.45f + 0.65f * s).withAlpha (0.5f + 0.5f * s));
        g.fillPath (tri);
    }
    // Taking off the whole turns brings 1.0 to 0 and also handles phases below zero.
    const float phi = (v.pivotPhase - std::floor (v.pivotPhase)) * 2 * kPi - kPi / 2;
    const auto P = polarAt (cx, cy, R - 4.0f, phi);
    juce::Path pivot;
    pivot.addTriangle (-4.5f, 0.0f, 4.5f, 0.0f, 0.0f, 7.0f);
    pivot.applyTransform (juce::AffineTransform::rotation (phi + kPi / 2).translated (P));
    // From the largest and faintest copy to the real size, all scaled about the middle of the
    // base, so the glow builds up under the marker.
    for (const auto& [alpha, grow] : { std::pair (0.18f, 2.5f), std::pair (0.45f, 1.4f), std::pair (0.9f, 1.0f) })
    {
        g.setColour (juce::Colour (0xffffa020).withAlpha (alpha));
        g.fillPath (pivot, juce::AffineTransform::scale (grow, grow, P.x, P.y));
    }
    g.setColour (juce::Colour (0xffffd080).withAlpha (0.7f));
    g.strokePath (pivot, juce::PathStrokeType (0.8f));

    // The selection is held to 0..7 before the lookup; the dot follows the label's angle, so it
    // moves with the modulated head.
    const auto dot = polarAt (cx, cy, R + 8.0f, v.labelAngle[juce::jlimit (0, 7, v.selectedHead)]);
    for (const auto& [radius, colour] : { std::pair (7.0f, juce::Colour (0xff00c8e0).withAlpha (0.22f)),
                                          std::pair (4.5f, juce::Colour (0xff00c8e0).withAlpha (0.55f)),
                                          std::pair (2.5f, juce::Colour (0xff80e8ff)) })
    {
        g.setColour (colour);
        g.fillEllipse (circleAt (dot.x, dot.y, radius));
    }
}
} // namespace

TEST (DiskVisualizer, FrameMatchesTheShapeByShapeDrawingWhileHeadsMove)
{
    // A minute of a busy disk, sampled: heads swept by a sine each, glowing as the
    // dots pass, the ring filling, input level and pivot moving; painted opaque
    // over a backdrop as in the editor, and on its own, at real size and on a
    // display of twice the density.
    const juce::Colour backdrop (0xff181a2c);
    // Counts run over all 24 frames of one combination, not per frame: about 1.6 million pixels at
    // scale 1 and 6.3 million at scale 2.
    struct Worst { int max = 0, over8 = 0, over24 = 0; };
    for (const bool opaque : { true, false })
        for (const float scale : { 1.0f, 2.0f })
        {
            SCOPED_TRACE ((opaque ? "opaque, scale " : "on its own, scale ") + std::to_string (scale));
            DiskVisualizer view;
            // The same colour is filled into both images below, so a view that paints its own
            // backdrop and one that does not must give the same picture and can share one
            // reference.
            if (opaque)
                view.paintBackdrop = [backdrop] (juce::Graphics& g) { g.fillAll (backdrop); };
            view.setSize (256, 256);
            const int device = juce::roundToInt (256 * scale);
            Worst worst;
            for (int frame = 0; frame < 24; ++frame)
            {
                const float t = (float) frame * 0.37f;
                Input in;
                in.rotation = 0.61f * t;
                in.spread = 0.85f;
                in.pivot = 0.05f * t;
                in.skew = 0.2f;
                in.perHeadMode = true;
                in.inputLevel = 0.5f + 0.5f * std::sin (1.3f * t);
                for (int k = 0; k < DiskVisualizer::kHeads; ++k)
                {
                    in.modPhase[k] = std::fmod (0.11f * t + 0.13f * (float) k, 1.0f);
                    in.modDepth[k] = 0.3f;
                    in.modWave[k] = 0;
                    in.offsetL[k] = 0.4f;
                    in.offsetR[k] = -0.3f * (float) (k % 3);
                    // Two kinds of unlit head are covered: head 6 has no gain, head 2 has gain but
                    // is disabled. The others run from 0.3 up to 1.0.
                    in.gain[k] = k == 6 ? 0.0f : 0.3f + 0.1f * (float) k;
                    in.enabled[k] = k != 2;
                    in.levelL[k] = 0.2f + 0.1f * std::sin (t + (float) k);
                }
                // The amplitude of 1.2 pushes part of the ring past full scale, and the write
                // index moves by 7 each frame, so the newest value starts at ever new places.
                for (int j = 0; j < DiskVisualizer::kDiskRingSize; ++j)
                    in.ring[j] = 1.2f * std::sin (0.05f * (float) j + t);
                in.ringWriteIndex = (frame * 7) % 360;
                view.updateModel (in);
                view.selectedHead = frame % 8;
                view.showWaveform = false;

                juce::Image drawn (juce::Image::ARGB, device, device, true), reference (juce::Image::ARGB, device, device, true);
                {
                    juce::Graphics g (drawn);
                    g.fillAll (backdrop);
                    g.addTransform (juce::AffineTransform::scale (scale));
                    view.paint (g);
                }
                {
                    juce::Graphics g (reference);
                    g.fillAll (backdrop);
                    g.addTransform (juce::AffineTransform::scale (scale));
                    // Reads the state that updateModel left in the view, so both pictures show the
                    // same angles and glow. This compares the drawing alone; errors in the model
                    // would appear in both.
                    paintReference (view, g, 256.0f, 256.0f);
                }
                for (int y = 0; y < device; ++y)
                    for (int x = 0; x < device; ++x)
                    {
                        const auto p = drawn.getPixelAt (x, y), q = reference.getPixelAt (x, y);
                        const int d = std::max ({ std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                                  std::abs (p.getBlue() - q.getBlue()) });
                        worst.max = std::max (worst.max, d);
                        worst.over8 += d > 8 ? 1 : 0;
                        worst.over24 += d > 24 ? 1 : 0;
                    }
            }
            // Glows are worked out per pixel against the renderer's polygon of a
            // circle, and the ring's raster rounds its blends its own way: rim
            // pixels move by a few levels. The platter's dots and the selected
            // head's dot are blended from sprites drawn at another place, and the
            // renderer's polygon of so small a circle changes with where it is
            // drawn: the rims of those dots move by up to 23 levels here. A glow
            // a pixel too wide, a glyph, a dot or a spoke a pixel off, or a layer
            // drawn in another order shows as hundreds of pixels off by 25 and more.
            EXPECT_LE (worst.max, 24);
            // A few levels of difference at the rims are expected, but just a handful of pixels in
            // the whole run may differ by more than 8.
            EXPECT_LE (worst.over8, 160);
            EXPECT_EQ (worst.over24, 0);
        }
}
