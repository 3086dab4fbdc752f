/*
 * Turns engine values into angles, gains and glow strengths, and draws them as a disk with eight
 * heads. updateModel stores and smooths the values, changedSincePaint tells whether they would
 * look different from the last frame, and paint composes a new one. The parts that never move are
 * kept in a background image; each frame starts as a copy of it and gets the moving parts in a
 * fixed order, later ones on top. Sprites, edge tables and labels are kept until their shape,
 * place or scale changes. Geometry is in view units and multiplied by the scale where pixels are
 * written directly.
 */
#include "ui/controls/DiskVisualizer.h"

#include "ui/controls/DiskPixels.h"
#include "ui/controls/Palette.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr float kTwoPi = 6.2831855f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kQuarterPi = 0.78539819f;

// Values reach the view from parameters and from the audio thread; a NaN or an
// infinity would stick in the smoothers below for good, so it counts as 0.
float finite (float v) noexcept { return std::isfinite (v) ? v : 0.0f; }

// Ranges from -1 up to, but not including, 1.
float bipolarRandom (juce::Random& random) { return 2.0f * random.nextFloat() - 1.0f; }

// The value, within -1 to 1, of a wave at phase p in 0 to 1. held and target matter only to the
// two random shapes, 5 and 6; an unknown wave gives 0 and so no movement.
float shapeValue (int wave, float p, float held, float target) noexcept
{
    switch (wave)
    {
        case 0: return std::sin (kTwoPi * p);
        case 1: return 2.0f * p - 1.0f;
        // Starts at -1, passes 0 at a quarter, reaches 1 at the half and comes back the same way.
        case 2: return p < 0.5f ? 4.0f * p - 1.0f : 3.0f - 4.0f * p;
        case 3: return p < 0.5f ? 1.0f : -1.0f;
        case 4: return 1.0f - 2.0f * p;
        case 5: return held;
        // Eases from held at p = 0 to target as p nears 1, with a flat slope at both ends, so
        // successive stretches join smoothly.
        case 6: return held + (target - held) * (0.5f - 0.5f * std::cos (juce::MathConstants<float>::pi * p));
        default: return 0.0f;
    }
}

juce::Point<float> polar (float cx, float cy, float r, float angle) noexcept
{
    return { cx + r * std::cos (angle), cy + r * std::sin (angle) };
}

juce::Rectangle<float> circle (float cx, float cy, float r) noexcept
{
    return { cx - r, cy - r, 2.0f * r, 2.0f * r };
}
} // namespace

// Takes one snapshot of the engine's values and works out where each head is and how brightly it
// glows. The smoothing moves by a fixed share per call, so its speed follows the rate at which
// this is called.
void DiskVisualizer::updateModel (const ModelInput& in)
{
    rotation = finite (in.rotation);
    pivotPhase = finite (in.pivot);

    const float inLevel = finite (in.inputLevel);
    // Rises fast and falls slowly. After a jump from 0 to 1 the mark shows 0.65, then 0.88; after
    // a drop from 1 to 0 it shows 0.92, then 0.85.
    inputLevel += (inLevel - inputLevel) * (inLevel > inputLevel ? 0.65f : 0.08f);

    // Copied as it is, NaN included; the drawing of the wave and of the ring each deal with values
    // that are not finite.
    std::copy (std::begin (in.ring), std::end (in.ring), std::begin (ring));
    // The second remainder brings a negative index into range: -1 becomes the last slot.
    ringWriteIndex = ((in.ringWriteIndex % kDiskRingSize) + kDiskRingSize) % kDiskRingSize;

    const float spread = finite (in.spread);
    const float pivot = finite (in.pivot);
    const float skew = finite (in.skew);
    const float globalPhase = finite (in.globalPhase);
    const float globalDepth = finite (in.globalDepth);

    // Angles start at the top and grow clockwise, so a pivot of 0.25 gives 0, which points right.
    const float Ap = pivot * kTwoPi - kHalfPi;
    const float S = spread * kTwoPi;
    // The step that offsets are measured in: an eighth of a turn at full spread, shrinking with
    // the spread to a tenth of that. An offset of 1 moves a head by half a step.
    const float q = (spread * 0.9f * kTwoPi + 0.1f * kTwoPi) * 0.125f;

    for (int k = 0; k < kHeads; ++k)
    {
        float p, depth;
        int wave;
        if (in.perHeadMode)
        {
            p = finite (in.modPhase[k]);
            wave = in.modWave[k];
            depth = finite (in.modDepth[k]);
        }
        else
        {
            // With one wave for all, each head runs an eighth of a cycle ahead of the one before:
            // head 3 at global phase 0.8 is at 0.175.
            p = std::fmod ((float) k * 0.125f + globalPhase, 1.0f);
            wave = in.globalWave;
            depth = globalDepth;
        }

        // The random shapes draw their own values: they only stand in for the
        // engine's, so the drawn heads jump to other places than the heard ones.
        const bool wrapped = p < lastModPhase[k];
        // A phase lower than the last one counts as the start of a new cycle, and only then does
        // this shape take a new value.
        if (wave == 5 && wrapped)
        {
            randomHeld[k] = bipolarRandom (random);
        }
        else if (wave == 6)
        {
            // Both at exactly 0 means nothing has been drawn yet. Without this start the head
            // would rest at 0 until its phase first wraps.
            if (randomTarget[k] == 0.0f && randomHeld[k] == 0.0f)
            {
                randomHeld[k] = bipolarRandom (random);
                randomTarget[k] = bipolarRandom (random);
            }
            if (wrapped)
            {
                // The curve has just arrived at its target, so the new stretch must start there;
                // taking the new target first would make the head jump.
                randomHeld[k] = randomTarget[k];
                randomTarget[k] = bipolarRandom (random);
            }
        }
        // Kept for each wave, not just the random ones, and stored only after the wrap test above
        // has used the old value.
        lastModPhase[k] = p;

        const float w = depth > 0.001f ? shapeValue (wave, p, randomHeld[k], randomTarget[k]) : 0.0f;

        // Draws the evenly spaced heads towards the pivot by the spread: at 1 they fill the
        // circle, at 0 they all sit on the pivot. With the pivot at the top and a spread of 0.5,
        // head 4 moves from the bottom to the right.
        float a = (((float) k * 0.125f) * kTwoPi - kHalfPi - Ap) * spread + Ap;
        // The spread test keeps the division by S below from dividing by zero, and the skew test
        // keeps b - 1 away from zero.
        if (std::abs (skew) >= 0.001f && S >= 0.001f)
        {
            // The head's signed distance from the pivot as a share of the whole span; the curve
            // bends its size and the sign is put back afterwards.
            const float x = (a - Ap) / S;
            const float sign = x >= 0.0f ? 1.0f : -1.0f;
            // 0 and 1 stay where they are and the values between bend. At full skew b is 15 and
            // 0.5 becomes about 0.21, nearer the pivot; at full negative skew it becomes about
            // 0.79, farther away.
            const float b = 1.0f + 14.0f * std::abs (skew);
            const float y = skew >= 0.0f ? (std::pow (b, std::abs (x)) - 1.0f) / (b - 1.0f)
                                         : 1.0f - (std::pow (b, 1.0f - std::abs (x)) - 1.0f) / (b - 1.0f);
            a = y * sign * S + Ap;
        }

        // Full depth swings a head by 0.754 radians, about 43 degrees, either way. The common
        // offset moves the label and both taps, while the left and right offsets below move just
        // their own tap.
        labelAngle[k] = a + depth * 0.75398225f * w + finite (in.offset[k]) * 0.5f * q;
        tapAngleL[k] = labelAngle[k] + finite (in.offsetL[k]) * 0.5f * q;
        tapAngleR[k] = labelAngle[k] + finite (in.offsetR[k]) * 0.5f * q;
        headGain[k] = juce::jlimit (0.0f, 1.0f, finite (in.gain[k]));
        headEnabled[k] = in.enabled[k];

        // Each head glows as a marker dot of the platter passes under it.
        const float d = labelAngle[k] - rotation;
        // Taking away the nearest multiple of a quarter pi leaves the distance to the closest of
        // the eight dots. The result is 1 with a dot right under the head and 0 halfway between
        // two.
        const float g = juce::jlimit (0.0f, 1.0f,
                                      0.5f + 0.5f * std::cos (8.0f * (d - kQuarterPi * std::round (d / kQuarterPi))));
        float t = 0.0f;
        if (headEnabled[k] && headGain[k] > 0.02f)
        {
            // The louder side counts. The root lifts quiet signals: a level of 0.12 gives 0.6, and
            // from a third upwards the glow is full.
            const float level = std::max (finite (in.levelL[k]), finite (in.levelR[k]));
            t = headGain[k] * std::sqrt (std::min (1.0f, 3.0f * std::max (0.0f, level)));
        }
        // Closes 55 percent of the gap per call. A head that is off or silent has a target of 0,
        // so its stored glow fades out.
        headBrightness[k] += (g * t - headBrightness[k]) * 0.55f;
    }
}

// Compares bytes, so a NaN in the ring equals itself and does not ask for a repaint for ever. At
// worst 0 and -0 count as different, which costs one needless repaint.
bool DiskVisualizer::Drawn::operator== (const Drawn& other) const
{
    return std::memcmp (angles, other.angles, sizeof angles) == 0 && std::memcmp (ring, other.ring, sizeof ring) == 0
           && std::memcmp (steps, other.steps, sizeof steps) == 0;
}

// Gathers what the picture depends on into flat arrays that are compared place by place, so the
// order of filling must be the same each time. A newly drawn value has to be added here too, or
// its changes alone will not count.
DiskVisualizer::Drawn DiskVisualizer::drawnState() const
{
    // 1/1024 of the glow or of the input mark's size moves no pixel by a level.
    const auto step = [] (float v) { return (int) std::lround (juce::jlimit (-4.0f, 4.0f, v) * 1024.0f); };
    Drawn d;
    int a = 0, s = 0;
    d.angles[a++] = rotation;
    d.angles[a++] = pivotPhase;
    d.angles[a++] = 0.0f;
    for (int k = 0; k < kHeads; ++k)
    {
        d.angles[a++] = labelAngle[k];
        d.angles[a++] = tapAngleL[k];
        d.angles[a++] = tapAngleR[k];
        d.steps[s++] = step (headGain[k]);
        // An unlit head is drawn without its glow.
        d.steps[s++] = headGain[k] > 0.02f && headEnabled[k] ? step (headBrightness[k]) : -1;
        d.steps[s++] = headEnabled[k] ? 1 : 0;
    }
    // The root is taken because the input mark's size and colour follow the root of the level, not
    // the level itself.
    d.steps[s++] = step (inputLevel > 0.0f ? std::sqrt (inputLevel) : 0.0f);
    d.steps[s++] = selectedHead;
    // Packs two values into one number: the lowest bit is the mode, the rest the index. Index 5
    // with the waveform shown gives 11.
    d.steps[s++] = (showWaveform ? 1 : 0) + 2 * ringWriteIndex;
    std::copy (std::begin (ring), std::end (ring), std::begin (d.ring));
    return d;
}

// View size and display scale are not compared here; paint checks those itself against its kept
// images.
bool DiskVisualizer::changedSincePaint() const
{
    return ! everPainted || ! (drawnState() == painted);
}

// Draws from back to front: still parts, spokes, dots, wave or ring, heads, input marks, pivot,
// selection. Each step blends over what is already there, so changing the order changes the
// picture.
void DiskVisualizer::paint (juce::Graphics& g)
{
    // Taken at the start, so changedSincePaint measures against the values this frame was made
    // from.
    painted = drawnState();
    everPainted = true;
    backgroundRebuilt = false;
    const int W = getWidth(), H = getHeight();
    if (W <= 0 || H <= 0)
        return;

    const float w = (float) W, h = (float) H;
    const float cx = 0.5f * w, cy = 0.5f * h;
    // The disk's radius, from which the other radii follow. A 300 x 300 view gives 132, with the
    // heads at about 108 and the platter's rim at about 82.
    const float R = 0.44f * std::min (w, h);

    const float scale = juce::jlimit (0.25f, 4.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
    const int deviceW = std::max (1, juce::roundToInt (w * scale)), deviceH = std::max (1, juce::roundToInt (h * scale));
    // The scale is compared as well as the size, since two slightly different scales can round to
    // the same number of pixels.
    if (! background.isValid() || background.getWidth() != deviceW || background.getHeight() != deviceH
        || scale != backgroundScale)
    {
        // With a backdrop every pixel is opaque: an RGB image is then copied
        // row by row instead of blended pixel by pixel.
        background = juce::Image (paintBackdrop ? juce::Image::RGB : juce::Image::ARGB, deviceW, deviceH, true);
        backgroundScale = scale;
        juce::Graphics bg (background);
        bg.addTransform (juce::AffineTransform::scale (scale));
        if (paintBackdrop)
        {
            // Undoes any clip, colour or transform the backdrop sets, so that the disk is drawn in
            // plain view units.
            juce::Graphics::ScopedSaveState state (bg);
            paintBackdrop (bg);
        }
        paintBackground (bg, cx, cy, R);
        backgroundRebuilt = true;
    }
    // The frame is composed in an image of its own, starting from a copy of the
    // still parts, so the ring, glows and glyphs are blended straight into its
    // pixels, and it is copied out at once. With a backdrop it is opaque.
    if (! frame.isValid() || frame.getBounds() != background.getBounds() || frame.getFormat() != background.getFormat())
        frame = juce::Image (background.getFormat(), deviceW, deviceH, false);
    // Overwrites each pixel of the last frame, which is why the frame can be created without being
    // cleared.
    disk_pixels::copy (juce::Image::BitmapData (frame, juce::Image::BitmapData::writeOnly),
                       juce::Image::BitmapData (background, juce::Image::BitmapData::readOnly));
    // makeSprites records the scale itself, so this runs again only once the scale changes.
    if (scale != spriteScale)
        makeSprites (scale);
    {
        // The braces end this Graphics before the next step opens the same image's pixels
        // directly; the later blocks do the same.
        juce::Graphics fg (frame);
        fg.addTransform (juce::AffineTransform::scale (scale));
        paintTurning (fg, cx, cy, R);
    }
    paintDots (juce::Image::BitmapData (frame, juce::Image::BitmapData::readWrite), scale, cx, cy, R);
    // Wave and ring show the same values around the same circle, so only one of them is drawn.
    if (showWaveform)
    {
        juce::Graphics fg (frame);
        fg.addTransform (juce::AffineTransform::scale (scale));
        paintWave (fg, cx, cy, 0.82f * R);
    }
    else
    {
        // Given the view's size and the same scale, the raster rounds to the same device size as
        // this frame, which its offsets depend on.
        ringRaster.paintInto (frame, W, H, scale, ring, ringWriteIndex);
    }
    paintHeads (juce::Image::BitmapData (frame, juce::Image::BitmapData::readWrite), scale, cx, cy, 0.82f * R);
    {
        juce::Graphics fg (frame);
        fg.addTransform (juce::AffineTransform::scale (scale));
        paintMarkers (fg, cx, cy, R);
    }
    paintPivot (juce::Image::BitmapData (frame, juce::Image::BitmapData::readWrite), scale, cx, cy, R);
    {
        // The selected head's dot, last of the marks.
        const int sel = juce::jlimit (0, kHeads - 1, selectedHead);
        selectionSprites.blendAt (juce::Image::BitmapData (frame, juce::Image::BitmapData::readWrite),
                                  polar (cx, cy, R + 8.0f, labelAngle[sel]) * scale);
    }
    // The frame already has device resolution, so at other scales it is shrunk by the factor the
    // context will enlarge it by.
    if (scale == 1.0f)
        g.drawImageAt (frame, 0, 0);
    else
        g.drawImageTransformed (frame, juce::AffineTransform::scale (1.0f / scale));
}

// Draws what depends only on size and scale, in view units. It must not use the rotation or any
// level, because its result is kept over many frames.
void DiskVisualizer::paintBackground (juce::Graphics& g, float cx, float cy, float R) const
{
    const float Rp = 0.62f * R;

    g.setColour (juce::Colour (0xff0e1020));
    g.fillEllipse (circle (cx, cy, R));
    g.setColour (juce::Colour (0xff282050));
    g.drawEllipse (circle (cx, cy, R), 2.0f);

    g.setColour (juce::Colour (0xff141628));
    g.fillEllipse (circle (cx, cy, Rp));

    // Splits the band from 0.18 R to the platter's rim into 18 rings, each line half as thick as
    // its step and centred in it. With R = 180 a step is 4.4 and the radii run from 34.6 to 109.4.
    const float step = (Rp - 0.18f * R) / 18.0f;
    const juce::Colour grooveEven (64, 52, 17), grooveOdd (40, 28, 9);
    for (int j = 0; j < 18; ++j)
    {
        g.setColour ((j % 2) == 0 ? grooveEven : grooveOdd);
        g.drawEllipse (circle (cx, cy, 0.18f * R + (float) j * step + 0.5f * step), 0.5f * step);
    }

    // The platter's rim and the hub stand still and lie clear of the spokes
    // and dots that turn between them, so they are drawn here once.
    g.setColour (juce::Colour (0xff5040a0));
    g.drawEllipse (circle (cx, cy, Rp), 2.5f);

    g.setColour (juce::Colour (0xff141628));
    g.fillEllipse (circle (cx, cy, 0.13f * R));
    g.setColour (juce::Colour (0xff5040a0));
    g.drawEllipse (circle (cx, cy, 0.13f * R), 1.5f);
    g.setColour (juce::Colour (0xff80e8ff));
    g.fillEllipse (circle (cx, cy, 3.5f));
}

// Draws the 24 spokes, 15 degrees apart and turned by the rotation. They run from 0.2 R to just
// inside the platter's rim, so they touch neither the hub nor the rim kept in the background.
void DiskVisualizer::paintTurning (juce::Graphics& g, float cx, float cy, float R)
{
    const float Rp = 0.62f * R;

    // Spokes, dot glows and dots are each gathered into one path: they never
    // overlap at the view's size, and one fill is far cheaper than many.
    auto& shapes = scratch;
    // paintWave builds its line in this same path, so each user has to clear it first.
    shapes.clear();
    for (int j = 0; j < 24; ++j)
    {
        const float a = rotation + (float) j * (juce::MathConstants<float>::pi / 12.0f);
        shapes.addLineSegment ({ polar (cx, cy, 0.2f * R, a), polar (cx, cy, 0.96f * Rp, a) }, 1.0f);
    }
    g.setColour (juce::Colour (0xffb030c0));
    g.fillPath (shapes);
}

// Draws the small marks that look the same wherever they stand, once per scale. There is no
// scaling transform here, so each radius is multiplied by the scale by hand.
void DiskVisualizer::makeSprites (float scale)
{
    spriteScale = scale;
    // A dot's glow and the dot; the selected head's dot in three rings of light.
    dotSprites.reset (6.0f * scale + 1.0f, [scale] (juce::Graphics& g, juce::Point<float> c)
    {
        g.setColour (juce::Colour (0xffcc40d0).withAlpha (0.28f));
        g.fillEllipse (circle (c.x, c.y, 6.0f * scale));
        g.setColour (juce::Colour (0xffe060f0));
        g.fillEllipse (circle (c.x, c.y, 3.5f * scale));
    });
    selectionSprites.reset (7.0f * scale + 1.0f, [scale] (juce::Graphics& g, juce::Point<float> c)
    {
        const juce::Colour cyan = kAccentColour;
        g.setColour (cyan.withAlpha (0.22f));
        g.fillEllipse (circle (c.x, c.y, 7.0f * scale));
        g.setColour (cyan.withAlpha (0.55f));
        g.fillEllipse (circle (c.x, c.y, 4.5f * scale));
        g.setColour (juce::Colour (0xff80e8ff));
        g.fillEllipse (circle (c.x, c.y, 2.5f * scale));
    });
}

void DiskVisualizer::paintDots (const juce::Image::BitmapData& data, float scale, float cx, float cy, float R)
{
    // The dots lie far enough apart that each one's glow and dot together
    // look as all glows and then all dots would.
    for (int j = 0; j < 8; ++j)
        dotSprites.blendAt (data, polar (cx, cy, 0.88f * 0.62f * R, rotation + (float) j * kQuarterPi) * scale);
}

// Draws the values as a closed line around the head circle, the newest at the top and older ones
// clockwise. A value pushes the line out or in by up to 18 percent of the radius: with Rh = 100, a
// value of 0.5 lies at 109.
void DiskVisualizer::paintWave (juce::Graphics& g, float cx, float cy, float Rh)
{
    const float degree = juce::MathConstants<float>::pi / 180.0f;
    const float A = 0.18f * Rh;
    scratch.clear();
    bool started = false;
    for (int j = 0; j < kDiskRingSize; ++j)
    {
        const float v = ring[(ringWriteIndex - j + kDiskRingSize) % kDiskRingSize];
        // A NaN or infinity would spoil the whole path. Its point is left out and the line runs
        // straight on to the next good value.
        if (! std::isfinite (v))
            continue;
        // Values beyond +-1 are held at the limit, so the line stays between 0.82 and 1.18 times
        // the radius.
        const float e = v < -1.0f ? -A : (v > 1.0f ? A : v * A);
        const auto pt = polar (cx, cy, Rh + e, (float) j * degree - kHalfPi);
        if (started)
            scratch.lineTo (pt);
        else
            scratch.startNewSubPath (pt);
        started = true;
    }

    const juce::Colour cyan (0xff20d4c0);
    // With no finite value there is no line to close or stroke, and just the faint circle below is
    // drawn.
    if (started)
    {
        // Joins the oldest value to the newest, so a jump between them shows at the top.
        scratch.closeSubPath();
        const auto stroke = [&] (float alpha, float width)
        {
            g.setColour (cyan.withAlpha (alpha));
            g.strokePath (scratch, juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        };
        // From wide and faint to narrow and strong, so the bright core ends up on top of its halo.
        stroke (0.18f, 10.0f);
        stroke (0.4f, 4.0f);
        stroke (0.9f, 1.5f);
    }
    g.setColour (cyan.withAlpha (0.08f));
    g.drawEllipse (circle (cx, cy, Rh), 1.0f);
}

// Draws each head's two taps and, if it is lit, its number. Shapes, edge tables and number sprites
// are kept per head, so a head that has not moved or changed size only costs its fills.
void DiskVisualizer::paintHeads (const juce::Image::BitmapData& data, float scale, float cx, float cy, float Rh)
{
    const juce::Colour rightColour = kAccentColour, leftColour (0xffb040e0);
    const juce::Rectangle<int> clip (0, 0, data.width, data.height);

    for (int k = 0; k < kHeads; ++k)
    {
        const float gain = headGain[k], b = headBrightness[k];
        // The same test as in drawnState, which ignores the glow of an unlit head; the two have to
        // agree.
        const bool lit = gain > 0.02f && headEnabled[k];
        // Half the glyph's width, from which its height follows: a gain of 0.5 gives 5.5 and 8.8,
        // full gain 7.5 and 12. Unlit heads have one fixed small size.
        const float l = lit ? 3.5f + 4.0f * gain : 3.0f;
        const float H = lit ? 1.6f * l : 4.8f;

        // Right tap outside the head ring, left tap inside it.
        const auto drawTap = [&] (Glyph& glyph, float angle, juce::Colour c, float top)
        {
            // The outline is made from the body, so both are remade together when the size or side
            // changes.
            const bool resized = glyph.l != l || glyph.H != H || glyph.top != top;
            if (resized)
            {
                glyph.l = l;
                glyph.H = H;
                glyph.top = top;
                glyph.body.clear();
                glyph.body.addRoundedRectangle (-l, top, 2.0f * l, H, 1.0f);
                glyph.outline.clear();
                juce::PathStrokeType (0.9f).createStrokedPath (glyph.outline, glyph.body);
            }
            const auto P = polar (cx, cy, Rh, angle);
            // The rotation turns the glyph's upward direction away from the disk's centre, so a
            // top of -H puts a body outside the ring and a top of 0 puts it inside.
            const auto placed = disk_pixels::onDevice (juce::AffineTransform::rotation (angle + kHalfPi).translated (P), scale);
            // A table holds the coverage for one shape at one exact place within one bitmap size,
            // so a change in any of these calls for new ones.
            if (resized || ! glyph.bodyTable || ! (placed == glyph.placed) || clip != glyph.clip)
            {
                glyph.placed = placed;
                glyph.clip = clip;
                glyph.bodyTable = disk_pixels::tableOf (glyph.body, placed, data.width, data.height);
                glyph.outlineTable = disk_pixels::tableOf (glyph.outline, placed, data.width, data.height);
            }

            // Leaves only this tap: an unlit one is a dim body without glow or outline.
            if (! lit)
            {
                disk_pixels::fill (data, *glyph.bodyTable, juce::Colour (0xff2a2030).withAlpha (0.4f).getPixelARGB());
                return;
            }
            // Drawn before the body so that it shines from behind. At full gain its radius grows
            // from 13 to 25 view units as the brightness goes from 0 to 1.
            disk_pixels::fillCircle (data, P.x * scale, P.y * scale, (8.0f * gain + 5.0f + 12.0f * b) * scale,
                                     c.withAlpha (0.12f + 0.2f * b).getPixelARGB());
            // The nearly black first colour hides the ring and glow below, so the tap's colour
            // looks the same whatever lies under it.
            disk_pixels::fill (data, *glyph.bodyTable, juce::Colour (0xff0a0c14).getPixelARGB(),
                               c.withMultipliedBrightness (0.55f * b + 0.55f).withAlpha (0.9f).getPixelARGB());
            disk_pixels::fill (data, *glyph.outlineTable, c.withAlpha (0.45f * b + 0.5f).getPixelARGB());
        };
        drawTap (glyphs[k][0], tapAngleR[k], rightColour, -H);
        drawTap (glyphs[k][1], tapAngleL[k], leftColour, 0.0f);

        if (lit)
        {
            const auto pos = polar (cx, cy, Rh + H + 7.0f, labelAngle[k]);
            // Cutting the position to whole view units makes the number move in whole steps, so
            // few different sprites are needed: (120.7, 44.2) gives a box from (111, 39).
            const juce::Rectangle<int> box ((int) pos.x - 9, (int) pos.y - 5, 18, 10);
            const float bx = (float) box.getX() * scale, by = (float) box.getY() * scale;
            // The sprite starts one pixel before the box's own pixel, as a margin for soft edges.
            // At scale 1.5 a box at x = 111 starts at 166.5, so the origin is 165 and the fraction
            // 0.5.
            const juce::Point<int> origin ((int) std::floor (bx) - 1, (int) std::floor (by) - 1);
            const juce::Point<float> fraction (bx - std::floor (bx), by - std::floor (by));
            auto& label = labels[k];
            // The number's pixels depend only on the scale and on where the box falls within a
            // pixel. A move by whole pixels keeps the sprite and just blends it elsewhere.
            if (! label.sprite.isValid() || label.fraction != fraction || label.scale != scale)
            {
                label.fraction = fraction;
                label.scale = scale;
                // The three extra pixels take up the margin in front, the shift by the fraction
                // and a margin behind.
                label.sprite = juce::Image (juce::Image::ARGB, (int) std::ceil (18.0f * scale) + 3,
                                            (int) std::ceil (10.0f * scale) + 3, true);
                {
                    juce::Graphics lg (label.sprite);
                    // Moves the box's corner from its place in the view to one pixel plus the
                    // fraction inside the sprite, so the text can be drawn with the view's own
                    // coordinates.
                    lg.addTransform (juce::AffineTransform::scale (scale)
                                         .translated (1.0f + fraction.x - bx, 1.0f + fraction.y - by));
                    lg.setFont (juce::Font (7.0f));
                    lg.setColour (juce::Colours::white.withAlpha (0.8f));
                    lg.drawText (juce::String (k + 1), box, juce::Justification::centred, false);
                }
                // Kept cut to the number's own pixels: a frame blends no more.
                const auto drawn = disk_pixels::drawnArea (label.sprite);
                // Remembers how far the cut moved the sprite's corner, which is added again when
                // blending. If nothing was drawn there is nothing to cut to, and the sprite stays
                // whole.
                label.offset = drawn.getPosition();
                if (! drawn.isEmpty())
                    label.sprite = label.sprite.getClippedImage (drawn);
            }
            disk_pixels::blendImage (data, juce::Image::BitmapData (label.sprite, juce::Image::BitmapData::readOnly),
                                     origin.x + label.offset.x, origin.y + label.offset.y);
        }
    }
}

// Draws two triangles above the centre that grow and brighten with the input level, one resting on
// the disk's edge and one on the platter's rim.
void DiskVisualizer::paintMarkers (juce::Graphics& g, float cx, float cy, float R) const
{
    const float Rp = 0.62f * R;
    const juce::Colour orange (0xffff6020);
    // Kept within 0 to 1, and negative levels never reach the root, which would give a NaN. A
    // level of 0.25 gives 0.5 and so a half width of 5.5.
    const float s = inputLevel < 0.0f ? 0.0f : (inputLevel > 1.0f ? 1.0f : std::sqrt (inputLevel));
    const float hw = 4.0f + 3.0f * s;

    const auto inputMark = [&] (float baseY, float apexY)
    {
        juce::Path tri;
        tri.addTriangle (cx - hw, baseY, cx + hw, baseY, cx, apexY);
        g.setColour (orange.withAlpha (0.1f + 0.25f * s));
        // The halo is the same triangle enlarged about its tip, so it grows away from the edge
        // while the tip stays on it.
        g.fillPath (tri, juce::AffineTransform::scale (1.5f, 1.5f, cx, apexY));
        g.setColour (orange.withMultipliedBrightness (0.45f + 0.65f * s).withAlpha (0.5f + 0.5f * s));
        g.fillPath (tri);
    };
    // The first points down onto the disk from outside, the second up at the platter's rim from
    // inside.
    inputMark (cy - R - 7.0f, cy - R);
    inputMark (cy - Rp + 7.0f, cy - Rp);

}

void DiskVisualizer::paintPivot (const juce::Image::BitmapData& data, float scale, float cx, float cy, float R)
{
    // The pivot's marker, its tip at the centre, stands still while the pivot
    // does: drawn once for its angle, blended from then on.
    const float phi = (pivotPhase - std::floor (pivotPhase)) * kTwoPi - kHalfPi;
    // An exact comparison is enough, because an unchanged pivot yields the very same angle. Whole
    // turns are removed beforehand, so pivots of 0.25 and 1.25 share a sprite.
    if (phi != pivotSpriteAngle || scale != pivotSpriteScale)
    {
        pivotSpriteAngle = phi;
        pivotSpriteScale = scale;
        // The largest copy below reaches 2.5 * 7 = 17.5 units from the sprite's centre, so 18
        // holds it, with one more pixel for the soft edge. A larger triangle or factor needs a
        // larger radius.
        pivotSprites.reset (18.0f * scale + 1.0f, [phi, scale] (juce::Graphics& g, juce::Point<float> c)
        {
            juce::Path pivotTri;
            pivotTri.addTriangle (-4.5f * scale, 0.0f, 4.5f * scale, 0.0f, 0.0f, 7.0f * scale);
            // The middle of the triangle's base becomes the sprite's centre, and the turn points
            // the tip inwards, towards the middle of the disk.
            pivotTri.applyTransform (juce::AffineTransform::rotation (phi + kHalfPi).translated (c));
            const juce::Colour amber (0xffffa020);
            g.setColour (amber.withAlpha (0.18f));
            g.fillPath (pivotTri, juce::AffineTransform::scale (2.5f, 2.5f, c.x, c.y));
            g.setColour (amber.withAlpha (0.45f));
            g.fillPath (pivotTri, juce::AffineTransform::scale (1.4f, 1.4f, c.x, c.y));
            g.setColour (amber.withAlpha (0.9f));
            g.fillPath (pivotTri);
            g.setColour (juce::Colour (0xffffd080).withAlpha (0.7f));
            g.strokePath (pivotTri, juce::PathStrokeType (0.8f * scale));
        });
    }
    // Puts the base four view units inside the disk's edge.
    pivotSprites.blendAt (data, polar (cx, cy, R - 4.0f, phi) * scale);
}
