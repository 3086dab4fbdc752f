#include "ui/controls/DiskPixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace disk_pixels
{
namespace
{
// The software renderer's solid fill of an edge table, for one pixel format,
// with one or two colours laid on one after the other.
template <typename PixelType, int numColours>
struct SolidFill
{
    const juce::Image::BitmapData& data;
    juce::PixelARGB colours[numColours];
    juce::uint8* line = nullptr;

    PixelType* pixel (int x) const noexcept { return reinterpret_cast<PixelType*> (line + x * data.pixelStride); }
    void setEdgeTableYPos (int y) noexcept { line = data.getLinePointer (y); }
    void handleEdgeTablePixel (int x, int alpha) const noexcept
    {
        auto* p = pixel (x);
        for (const auto& c : colours)
            p->blend (c, (juce::uint32) alpha);
    }
    void handleEdgeTablePixelFull (int x) const noexcept
    {
        auto* p = pixel (x);
        for (const auto& c : colours)
            p->blend (c);
    }
    void handleEdgeTableLine (int x, int width, int alpha) const noexcept
    {
        for (auto c : colours)
        {
            c.multiplyAlpha (alpha);
            run (x, width, c);
        }
    }
    void handleEdgeTableLineFull (int x, int width) const noexcept
    {
        for (const auto& c : colours)
            run (x, width, c);
    }

    void run (int x, int width, juce::PixelARGB p) const noexcept
    {
        auto* dest = pixel (x);
        if (p.getAlpha() >= 0xff)
            for (int i = 0; i < width; ++i, dest = juce::addBytesToPointer (dest, data.pixelStride))
                dest->set (p);
        else
            for (int i = 0; i < width; ++i, dest = juce::addBytesToPointer (dest, data.pixelStride))
                dest->blend (p);
    }
};

// A sprite's pixels over the bitmap's, row by row; most of a sprite is clear.
template <typename PixelType>
void blendSprite (const juce::Image::BitmapData& data, const juce::Image::BitmapData& sprite,
                  juce::Rectangle<int> area, int x, int y) noexcept
{
    const int stride = data.pixelStride;
    for (int row = area.getY(); row < area.getBottom(); ++row)
    {
        const auto* src = reinterpret_cast<const juce::PixelARGB*> (sprite.getPixelPointer (area.getX() - x, row - y));
        auto* dest = data.getPixelPointer (area.getX(), row);
        for (int i = 0; i < area.getWidth(); ++i, ++src, dest += stride)
            if (src->getNativeARGB() != 0)
                reinterpret_cast<PixelType*> (dest)->blend (*src);
    }
}

template <int numColours>
void fillWith (const juce::Image::BitmapData& data, const juce::EdgeTable& table, const juce::PixelARGB (&colours)[numColours])
{
    if (data.pixelFormat == juce::Image::RGB)
    {
        SolidFill<juce::PixelRGB, numColours> filler { data, {} };
        std::copy (std::begin (colours), std::end (colours), filler.colours);
        table.iterate (filler);
    }
    else if (data.pixelFormat == juce::Image::ARGB)
    {
        SolidFill<juce::PixelARGB, numColours> filler { data, {} };
        std::copy (std::begin (colours), std::end (colours), filler.colours);
        table.iterate (filler);
    }
}

// Area of a unit pixel on the inner side of a line at signed distance d from
// its centre (positive inside), the line's unit normal having components a >= b >= 0.
float halfPlaneCover (float d, float a, float b) noexcept
{
    const float h = 0.5f * (a + b);
    if (d >= h)
        return 1.0f;
    if (d <= -h)
        return 0.0f;
    const float k = 0.5f * (a - b);
    if (d > k)
    {
        const float t = h - d;
        return 1.0f - t * t / (2.0f * a * b);
    }
    if (d < -k)
    {
        const float t = h + d;
        return t * t / (2.0f * a * b);
    }
    return 0.5f + d / a;
}

// One rim pixel of a disc: its share of the colour from its centre's offset
// (px, py) from the disc's centre.
template <typename PixelType>
inline void blendRimPixel (juce::uint8* pixel, float px, float py, float r, float outer2, juce::PixelARGB colour) noexcept
{
    const float dist2 = px * px + py * py;
    if (dist2 >= outer2)
        return;
    const float dist = std::sqrt (dist2);
    float cover;
    if (dist < 1.0e-3f)
        cover = halfPlaneCover (r, 1.0f, 0.0f);
    else
    {
        const float inv = 1.0f / dist, nx = std::abs (px) * inv, ny = std::abs (py) * inv;
        cover = nx >= ny ? halfPlaneCover (r - dist, nx, ny) : halfPlaneCover (r - dist, ny, nx);
    }
    const int alpha = (int) (cover * 255.0f + 0.5f);
    if (alpha >= 255)
        reinterpret_cast<PixelType*> (pixel)->blend (colour);
    else if (alpha > 0)
        reinterpret_cast<PixelType*> (pixel)->blend (colour, (juce::uint32) alpha);
}

// A run of whole pixels under one colour. On an RGB bitmap the channels are
// worked as bytes in blocks that the compiler can vectorise, each as the pixel's
// own blend works it: c + (dest x (256 - alpha)) / 256, c premultiplied.
struct RunColour
{
    static constexpr int kBlock = 48;   // sixteen RGB pixels, whole vectors
    juce::PixelARGB colour;
    juce::uint16 pattern[kBlock] {};
    juce::uint16 keep = 0;

    explicit RunColour (juce::PixelARGB c) : colour (c)
    {
        juce::PixelRGB source;
        source.set (c);
        const auto* bytes = reinterpret_cast<const juce::uint8*> (&source);
        for (int j = 0; j < kBlock; ++j)
            pattern[j] = bytes[j % 3];
        keep = (juce::uint16) (0x100 - c.getAlpha());
    }
};

template <typename PixelType>
inline void blendRun (juce::uint8* p, int count, int stride, const RunColour& run) noexcept
{
    for (int i = 0; i < count; ++i, p += stride)
        reinterpret_cast<PixelType*> (p)->blend (run.colour);
}

template <>
inline void blendRun<juce::PixelRGB> (juce::uint8* p, int count, int stride, const RunColour& run) noexcept
{
    if (stride != 3)
    {
        for (int i = 0; i < count; ++i, p += stride)
            reinterpret_cast<juce::PixelRGB*> (p)->blend (run.colour);
        return;
    }
    const int bytes = 3 * count;
    for (int j0 = 0; j0 < bytes; j0 += RunColour::kBlock)
    {
        auto* q = p + j0;
        const int n = std::min (RunColour::kBlock, bytes - j0);
        for (int j = 0; j < n; ++j)
        {
            const juce::uint16 v = (juce::uint16) (run.pattern[j] + ((q[j] * run.keep) >> 8));
            q[j] = (juce::uint8) (v < 255 ? v : 255);
        }
    }
}

template <typename PixelType>
void fillCircleIn (const juce::Image::BitmapData& data, float cx, float cy, float r, juce::PixelARGB colour)
{
    if (! (r > 0.0f))
        return;
    // A pixel whose centre lies within r - sqrt(1/2) of the centre is covered whole,
    // one beyond r + sqrt(1/2) not at all.
    const float inner = std::max (0.0f, r - 0.70711f), outer = r + 0.70711f;
    const float inner2 = inner * inner, outer2 = outer * outer;
    const int stride = data.pixelStride;
    const RunColour run (colour);
    const int y0 = std::max (0, (int) std::floor (cy - outer)), y1 = std::min (data.height, (int) std::ceil (cy + outer));
    for (int y = y0; y < y1; ++y)
    {
        const float py = (float) y + 0.5f - cy;
        const float py2 = py * py;
        if (py2 >= outer2)
            continue;
        const float reach = std::sqrt (outer2 - py2);
        const int x0 = std::max (0, (int) std::floor (cx - reach - 0.5f));
        const int x1 = std::min (data.width, (int) std::ceil (cx + reach + 0.5f));
        // The whole pixels of the row: centres within the inner radius.
        int f0 = x1, f1 = x1;
        if (py2 < inner2)
        {
            const float full = std::sqrt (inner2 - py2);
            f0 = std::max (x0, (int) std::ceil (cx - full - 0.5f));
            f1 = std::min (x1, (int) std::floor (cx + full - 0.5f) + 1);
            if (f1 < f0)
                f0 = f1 = x1;
        }
        auto* line = data.getLinePointer (y);
        float px = (float) x0 + 0.5f - cx;
        auto* p = line + x0 * stride;
        for (int x = x0; x < f0; ++x, px += 1.0f, p += stride)
            blendRimPixel<PixelType> (p, px, py, r, outer2, colour);
        blendRun<PixelType> (p, f1 - f0, stride, run);
        p += (f1 - f0) * stride;
        px = (float) f1 + 0.5f - cx;
        for (int x = f1; x < x1; ++x, px += 1.0f, p += stride)
            blendRimPixel<PixelType> (p, px, py, r, outer2, colour);
    }
}
} // namespace

void fill (const juce::Image::BitmapData& data, const juce::EdgeTable& table, juce::PixelARGB colour)
{
    const juce::PixelARGB colours[] = { colour };
    fillWith (data, table, colours);
}

void fill (const juce::Image::BitmapData& data, const juce::EdgeTable& table, juce::PixelARGB first, juce::PixelARGB second)
{
    const juce::PixelARGB colours[] = { first, second };
    fillWith (data, table, colours);
}

juce::EdgeTable tableOf (const juce::Path& path, const juce::AffineTransform& transform, int width, int height)
{
    // The renderer makes the table over its whole clip; over the rows and columns
    // the path reaches it holds the same edges, and a frame then skips the rest.
    const juce::Rectangle<int> clip (0, 0, width, height);
    const auto area = path.getBoundsTransformed (transform).getSmallestIntegerContainer().expanded (1).getIntersection (clip);
    return juce::EdgeTable (area.isEmpty() ? juce::Rectangle<int> (0, 0, 1, 1) : area, path, transform);
}

void fillCircle (const juce::Image::BitmapData& data, float cx, float cy, float r, juce::PixelARGB colour)
{
    if (data.pixelFormat == juce::Image::RGB)
        fillCircleIn<juce::PixelRGB> (data, cx, cy, r, colour);
    else if (data.pixelFormat == juce::Image::ARGB)
        fillCircleIn<juce::PixelARGB> (data, cx, cy, r, colour);
}

void blendImage (const juce::Image::BitmapData& data, const juce::Image::BitmapData& sprite, int x, int y)
{
    const auto area = juce::Rectangle<int> (x, y, sprite.width, sprite.height)
                          .getIntersection ({ 0, 0, data.width, data.height });
    if (area.isEmpty())
        return;
    if (data.pixelFormat == juce::Image::RGB)
        blendSprite<juce::PixelRGB> (data, sprite, area, x, y);
    else if (data.pixelFormat == juce::Image::ARGB)
        blendSprite<juce::PixelARGB> (data, sprite, area, x, y);
}

void copy (const juce::Image::BitmapData& dest, const juce::Image::BitmapData& src)
{
    jassert (dest.width == src.width && dest.height == src.height && dest.pixelFormat == src.pixelFormat);
    const auto bytes = (size_t) (src.width * src.pixelStride);
    for (int y = 0; y < src.height; ++y)
        std::memcpy (dest.getLinePointer (y), src.getLinePointer (y), bytes);
}
} // namespace disk_pixels
