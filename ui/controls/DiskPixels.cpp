#include "ui/controls/DiskPixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace disk_pixels
{
namespace
{
// The software renderer's solid fill of an edge table, for one pixel format,
// with one or two colours laid on one after the other. Each blend is the
// pixel's own blend of the framework worked on all channels in one word:
// c + dest (256 - alpha) / 256 per channel, every product truncated; with c no
// more than alpha no channel goes beyond 255, so none needs clamping. A
// pixel is read and written once for all its colours.
template <typename PixelType, int numColours>
struct SolidFill
{
    static constexpr int numBytes = (int) sizeof (PixelType);
    const juce::Image::BitmapData& data;
    juce::PixelARGB colours[numColours];
    std::uint64_t lanes[numColours] {};
    juce::uint8* line = nullptr;

    void prepare() noexcept
    {
        for (int i = 0; i < numColours; ++i)
            lanes[i] = lanesOf (colours[i]);
    }
    static std::uint64_t lanesOf (juce::PixelARGB c) noexcept
    {
        PixelType p;
        p.set (c);
        return unpackLanes<numBytes> (reinterpret_cast<const juce::uint8*> (&p));
    }
    static std::uint64_t over (std::uint64_t d, std::uint64_t c, std::uint32_t alpha) noexcept
    {
        return c + (((d * (256u - alpha)) >> 8) & kLaneMask);
    }

    juce::uint8* pixel (int x) const noexcept { return line + x * data.pixelStride; }
    void setEdgeTableYPos (int y) noexcept { line = data.getLinePointer (y); }
    void handleEdgeTablePixel (int x, int alpha) const noexcept
    {
        auto* p = pixel (x);
        auto d = unpackLanes<numBytes> (p);
        for (int i = 0; i < numColours; ++i)
            d = over (d, ((lanes[i] * (std::uint32_t) alpha) >> 8) & kLaneMask,
                      (colours[i].getAlpha() * (std::uint32_t) alpha) >> 8);
        packLanes<numBytes> (p, d);
    }
    void handleEdgeTablePixelFull (int x) const noexcept
    {
        auto* p = pixel (x);
        auto d = unpackLanes<numBytes> (p);
        for (int i = 0; i < numColours; ++i)
            d = over (d, lanes[i], colours[i].getAlpha());
        packLanes<numBytes> (p, d);
    }
    void handleEdgeTableLine (int x, int width, int alpha) const noexcept
    {
        std::uint64_t c[numColours];
        std::uint32_t a[numColours];
        for (int i = 0; i < numColours; ++i)
        {
            auto scaled = colours[i];
            scaled.multiplyAlpha (alpha);
            c[i] = lanesOf (scaled);
            a[i] = scaled.getAlpha();
        }
        run (x, width, c, a);
    }
    void handleEdgeTableLineFull (int x, int width) const noexcept
    {
        std::uint32_t a[numColours];
        for (int i = 0; i < numColours; ++i)
            a[i] = colours[i].getAlpha();
        run (x, width, lanes, a);
    }

    // An opaque colour leaves c + dest / 256, which is c: the renderer's set.
    void run (int x, int width, const std::uint64_t (&c)[numColours], const std::uint32_t (&a)[numColours]) const noexcept
    {
        auto* p = pixel (x);
        for (int n = 0; n < width; ++n, p += data.pixelStride)
        {
            auto d = unpackLanes<numBytes> (p);
            for (int i = 0; i < numColours; ++i)
                d = over (d, c[i], a[i]);
            packLanes<numBytes> (p, d);
        }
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
        filler.prepare();
        table.iterate (filler);
    }
    else if (data.pixelFormat == juce::Image::ARGB)
    {
        SolidFill<juce::PixelARGB, numColours> filler { data, {} };
        std::copy (std::begin (colours), std::end (colours), filler.colours);
        filler.prepare();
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

// (int) std::floor and std::ceil of a value well within the range of int,
// without the library's rounding calls.
inline int floorToInt (float x) noexcept
{
    const int t = (int) x;
    return (float) t > x ? t - 1 : t;
}

inline int ceilToInt (float x) noexcept
{
    const int t = (int) x;
    return (float) t < x ? t + 1 : t;
}

// A disc's premultiplied colour in the forms its pixels take it, numBytes being
// the pixel's size. Each blend is the pixel's own blend of the framework, worked
// on all channels at once: c + dest (256 - alpha) / 256 per channel, c and
// alpha first scaled by a partial coverage out of 255, every product truncated.
// With c no more than alpha no channel goes beyond 255, so none needs clamping.
template <typename PixelType>
struct DiscColour
{
    static constexpr int numBytes = (int) sizeof (PixelType);
    static constexpr int kVector = 16;        // bytes
    std::uint64_t lanes = 0;
    std::uint32_t alpha = 0;
    juce::uint16 keep = 0;                    // of a wholly covered pixel, out of 256
    // The colour's bytes repeated, so that a vector of a row starting at any
    // byte finds its own at pattern + its offset modulo three vectors.
    juce::uint8 pattern[4 * kVector] {};

    explicit DiscColour (juce::PixelARGB c)
    {
        PixelType p;
        p.set (c);
        const auto* bytes = reinterpret_cast<const juce::uint8*> (&p);
        lanes = unpackLanes<numBytes> (bytes);
        alpha = c.getAlpha();
        keep = (juce::uint16) (0x100 - alpha);
        for (int j = 0; j + numBytes <= (int) sizeof (pattern); j += numBytes)
            std::memcpy (pattern + j, bytes, (size_t) numBytes);
    }

    // cover is out of 255; 255 lays the colour on whole.
    void blend (juce::uint8* pixel, std::uint32_t cover) const noexcept
    {
        auto source = lanes;
        auto sourceAlpha = alpha;
        if (cover < 255)
        {
            source = ((source * cover) >> 8) & kLaneMask;
            sourceAlpha = (sourceAlpha * cover) >> 8;
        }
        const auto d = unpackLanes<numBytes> (pixel);
        packLanes<numBytes> (pixel, source + (((d * (256u - sourceAlpha)) >> 8) & kLaneMask));
    }

    // One vector of bytes of whole pixels, the first offset bytes into the pattern,
    // in local copies so that the compiler keeps them in vector registers.
    void blendVector (juce::uint8* bytes, int offset) const noexcept
    {
        juce::uint8 v[kVector], c[kVector];
        std::memcpy (v, bytes, kVector);
        std::memcpy (c, pattern + offset, kVector);
        for (int j = 0; j < kVector; ++j)
            v[j] = (juce::uint8) (c[j] + (juce::uint16) (v[j] * keep) / 256);
        std::memcpy (bytes, v, kVector);
    }

    // count whole pixels in a row, stride bytes apart.
    void blendRun (juce::uint8* p, int count, int stride) const noexcept
    {
        const int bytes = count * numBytes;
        if (stride != numBytes || bytes < kVector)
        {
            for (int i = 0; i < count; ++i, p += stride)
                blend (p, 255);
            return;
        }
        // The last vector ends with the run, overlapping the one before; it is
        // worked from the bytes as they were, so the bytes both cover come out
        // the same from either.
        juce::uint8 last[kVector];
        std::memcpy (last, p + bytes - kVector, kVector);
        int j = 0;
        for (int offset = 0; j + kVector <= bytes; j += kVector, offset = offset == 2 * kVector ? 0 : offset + kVector)
            blendVector (p + j, offset);
        if (j < bytes)
        {
            blendVector (last, (bytes - kVector) % (3 * kVector));
            std::memcpy (p + bytes - kVector, last, kVector);
        }
    }
};

// One rim pixel of a disc: its share of the colour from its centre's offset
// (px, py) from the disc's centre.
template <typename PixelType>
inline void blendRimPixel (juce::uint8* pixel, float px, float py2, float absPy, float r, float outer2,
                           const DiscColour<PixelType>& colour) noexcept
{
    const float dist2 = px * px + py2;
    if (dist2 >= outer2)
        return;
    const float dist = std::sqrt (dist2);
    float cover;
    if (dist < 1.0e-3f)
        cover = halfPlaneCover (r, 1.0f, 0.0f);
    else
    {
        const float inv = 1.0f / dist, nx = std::abs (px) * inv, ny = absPy * inv;
        cover = nx >= ny ? halfPlaneCover (r - dist, nx, ny) : halfPlaneCover (r - dist, ny, nx);
    }
    const int alpha = (int) (cover * 255.0f + 0.5f);
    if (alpha > 0)
        colour.blend (pixel, (std::uint32_t) std::min (alpha, 255));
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
    const DiscColour<PixelType> disc (colour);
    const int y0 = std::max (0, floorToInt (cy - outer)), y1 = std::min (data.height, ceilToInt (cy + outer));
    for (int y = y0; y < y1; ++y)
    {
        const float py = (float) y + 0.5f - cy;
        const float py2 = py * py, absPy = std::abs (py);
        if (py2 >= outer2)
            continue;
        // The pixels whose centres lie within the outer radius; one the rounding
        // puts either side of it is covered by nothing anyway.
        const float reach = std::sqrt (outer2 - py2);
        const int x0 = std::max (0, ceilToInt (cx - reach - 0.5f));
        const int x1 = std::min (data.width, floorToInt (cx + reach - 0.5f) + 1);
        // The whole pixels of the row: centres within the inner radius.
        int f0 = x1, f1 = x1;
        if (py2 < inner2)
        {
            const float full = std::sqrt (inner2 - py2);
            f0 = std::max (x0, ceilToInt (cx - full - 0.5f));
            f1 = std::min (x1, floorToInt (cx + full - 0.5f) + 1);
            if (f1 < f0)
                f0 = f1 = x1;
        }
        auto* line = data.getLinePointer (y);
        float px = (float) x0 + 0.5f - cx;
        auto* p = line + x0 * stride;
        for (int x = x0; x < f0; ++x, px += 1.0f, p += stride)
            blendRimPixel (p, px, py2, absPy, r, outer2, disc);
        disc.blendRun (p, f1 - f0, stride);
        p += (f1 - f0) * stride;
        px = (float) f1 + 0.5f - cx;
        for (int x = f1; x < x1; ++x, px += 1.0f, p += stride)
            blendRimPixel (p, px, py2, absPy, r, outer2, disc);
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

juce::Rectangle<int> drawnArea (const juce::Image& sprite)
{
    const juce::Image::BitmapData pixels (sprite, juce::Image::BitmapData::readOnly);
    int left = pixels.width, right = 0, top = pixels.height, bottom = 0;
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            if (reinterpret_cast<const juce::PixelARGB*> (pixels.getPixelPointer (x, y))->getNativeARGB() != 0)
            {
                left = std::min (left, x);
                right = std::max (right, x + 1);
                top = std::min (top, y);
                bottom = std::max (bottom, y + 1);
            }
    return left < right ? juce::Rectangle<int> (left, top, right - left, bottom - top) : juce::Rectangle<int>();
}

void copy (const juce::Image::BitmapData& dest, const juce::Image::BitmapData& src)
{
    jassert (dest.width == src.width && dest.height == src.height && dest.pixelFormat == src.pixelFormat);
    const auto bytes = (size_t) (src.width * src.pixelStride);
    for (int y = 0; y < src.height; ++y)
        std::memcpy (dest.getLinePointer (y), src.getLinePointer (y), bytes);
}
} // namespace disk_pixels
