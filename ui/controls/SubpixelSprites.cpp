/*
 * Blends a small cached drawing at a fractional position. A call to reset supplies the drawing and
 * its reach and has to come first, since blendAt does nothing without a drawing. blendAt splits
 * the centre into a whole pixel and a sixteenth step, renders the sprite for that step when its
 * slot is empty, and blends it at the whole pixel.
 */
#include "ui/controls/SubpixelSprites.h"

#include "ui/controls/DiskPixels.h"

#include <cmath>

void SubpixelSprites::reset (float reach, Draw drawing)
{
    for (auto& sprite : sprites)
        sprite = {};
    draw = std::move (drawing);
    // The extra pixel leaves room for the shift within a pixel: a reach of 2.3 gives half = 4, so
    // a square of 9 by 9.
    half = (int) std::ceil (std::max (0.0f, reach)) + 1;
}

void SubpixelSprites::blendAt (const juce::Image::BitmapData& data, juce::Point<float> centre)
{
    if (! draw || ! std::isfinite (centre.x) || ! std::isfinite (centre.y)
        || std::abs (centre.x) > 1.0e6f || std::abs (centre.y) > 1.0e6f)
        return;
    // The centre's whole pixel and its sixteenths, rounded to the nearest.
    const auto split = [] (float v, int& whole, int& step)
    {
        // Floor keeps negative centres right: -0.25 gives whole -1, step 12. A centre of 2.98
        // rounds to step 16, which is carried to whole 3, step 0.
        const float base = std::floor (v);
        whole = (int) base;
        step = (int) std::floor ((v - base) * (float) kSteps + 0.5f);
        if (step == kSteps)
        {
            step = 0;
            ++whole;
        }
    };
    int wx, wy, sx, sy;
    split (centre.x, wx, sx);
    split (centre.y, wy, sy);

    auto& sprite = sprites[(size_t) (sy * kSteps + sx)];
    if (! sprite.isValid())
    {
        const int size = 2 * half + 1;
        sprite = juce::Image (juce::Image::ARGB, size, size, true);
        {
            // The inner scope ends the Graphics before the pixels are read below.
            juce::Graphics g (sprite);
            draw (g, { (float) half + (float) sx / (float) kSteps, (float) half + (float) sy / (float) kSteps });
        }
        // Kept cut to the pixels the drawing reached: a frame blends no more.
        auto& at = offsets[(size_t) (sy * kSteps + sx)];
        const auto drawn = disk_pixels::drawnArea (sprite);
        at = drawn.getPosition();
        sprite = drawn.isEmpty() ? juce::Image() : sprite.getClippedImage (drawn);
        if (! sprite.isValid())
            return;
    }
    const auto at = offsets[(size_t) (sy * kSteps + sx)];
    disk_pixels::blendImage (data, juce::Image::BitmapData (sprite, juce::Image::BitmapData::readOnly),
                             wx - half + at.x, wy - half + at.y);
}
