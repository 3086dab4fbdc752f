#pragma once
// Pixel work of the disk view's composed frame, straight into its bitmap:
// edge tables kept from one frame to the next and filled the way the
// framework's software renderer fills them, and round glows whose coverage
// is worked out per pixel. Message thread.

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

namespace disk_pixels
{
// A pixel's bytes held in the 16-bit lanes of one word, so one multiply scales
// them all; numBytes is 3 for RGB and 4 for ARGB. A lane holding a byte times
// at most 256 cannot carry into the next.
constexpr std::uint64_t kLaneMask = 0x00ff00ff00ff00ffull;

template <int numBytes>
inline std::uint64_t unpackLanes (const juce::uint8* p) noexcept
{
    std::uint64_t d = p[0] | ((std::uint64_t) p[1] << 16) | ((std::uint64_t) p[2] << 32);
    if constexpr (numBytes == 4)
        d |= (std::uint64_t) p[3] << 48;
    return d;
}

template <int numBytes>
inline void packLanes (juce::uint8* p, std::uint64_t d) noexcept
{
    p[0] = (juce::uint8) d;
    p[1] = (juce::uint8) (d >> 16);
    p[2] = (juce::uint8) (d >> 32);
    if constexpr (numBytes == 4)
        p[3] = (juce::uint8) (d >> 48);
}

// Fills table with a premultiplied colour, pixel for pixel as Graphics::fillPath
// fills the same table; data is an RGB or ARGB bitmap the table lies within.
void fill (const juce::Image::BitmapData& data, const juce::EdgeTable& table, juce::PixelARGB colour);

// Fills table with first and then second in one pass: each pixel ends as two
// fills one after the other would leave it.
void fill (const juce::Image::BitmapData& data, const juce::EdgeTable& table, juce::PixelARGB first,
           juce::PixelARGB second);

// The edge table of path drawn with transform on a bitmap of the given size,
// as the software renderer makes it, but spanning only the rows it touches.
juce::EdgeTable tableOf (const juce::Path& path, const juce::AffineTransform& transform, int width, int height);

// Fills the disc of radius r about (cx, cy), in device pixels, clipped to the
// bitmap. Each pixel is covered by its area inside the circle, taken as the
// area on the inner side of the circle's tangent nearest to it, so only its
// rim pixels differ a little from a path fill (whose circle is a polygon).
void fillCircle (const juce::Image::BitmapData& data, float cx, float cy, float r, juce::PixelARGB colour);

// Blends an ARGB sprite onto the bitmap with its top-left at (x, y), clipped.
void blendImage (const juce::Image::BitmapData& data, const juce::Image::BitmapData& sprite, int x, int y);

// The smallest area holding every pixel of an ARGB sprite that is not clear;
// empty when all are.
juce::Rectangle<int> drawnArea (const juce::Image& sprite);

// Copies every pixel of src (same size and format) into dest.
void copy (const juce::Image::BitmapData& dest, const juce::Image::BitmapData& src);

// The transform a Graphics scaled by deviceScale applies to a path drawn with t.
inline juce::AffineTransform onDevice (const juce::AffineTransform& t, float deviceScale)
{
    return deviceScale == 1.0f ? t : t.followedBy (juce::AffineTransform::scale (deviceScale));
}
} // namespace disk_pixels
