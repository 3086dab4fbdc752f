#include "ui/controls/DiskRingRaster.h"

#include "ui/controls/Palette.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kThickness[DiskRingRaster::kLayers] = { 18.0f, 9.0f, 2.5f };
constexpr float kLayerAlpha[DiskRingRaster::kLayers] = { 0.25f, 0.45f, 1.0f };

// Records an edge table's coverage of each pixel of one layer into a scratch grid.
struct CoverageCollector
{
    std::vector<std::array<std::uint8_t, DiskRingRaster::kLayers>>& grid;
    std::vector<std::uint32_t>& touched;
    int width, layerIndex, y = 0;

    void setEdgeTableYPos (int newY) noexcept { y = newY; }
    void handleEdgeTablePixel (int x, int alpha)
    {
        auto& cell = grid[(size_t) (y * width + x)];
        if (cell == std::array<std::uint8_t, DiskRingRaster::kLayers> {})
            touched.push_back ((std::uint32_t) (y * width + x));
        cell[(size_t) layerIndex] = (std::uint8_t) std::min (255, alpha);
    }
    void handleEdgeTablePixelFull (int x) { handleEdgeTablePixel (x, 255); }
    void handleEdgeTableLine (int x, int w, int alpha)
    {
        for (int i = 0; i < w; ++i)
            handleEdgeTablePixel (x + i, alpha);
    }
};
} // namespace

void DiskRingRaster::rebuild (int width, int height, float scale)
{
    const float w = (float) width * scale, h = (float) height * scale;
    const float cx = 0.5f * w, cy = 0.5f * h;
    const float Rh = 0.82f * 0.44f * std::min (w, h);
    const int deviceWidth = std::max (1, juce::roundToInt (w)), deviceHeight = std::max (1, juce::roundToInt (h));
    const float halfWidth = 0.0095993f;   // +-0.55 degrees
    const float degree = juce::MathConstants<float>::pi / 180.0f;
    const juce::Rectangle<int> clip (0, 0, deviceWidth, deviceHeight);
    // The wide halo reaches half its thickness beyond the ring in device pixels,
    // so the area grows with the display scale; two more for its soft edge.
    const float reach = 0.5f * kThickness[0] * scale + 2.0f;
    ringBounds = juce::Rectangle<float> (cx, cy, 0.0f, 0.0f).expanded (Rh + reach).getSmallestIntegerContainer()
                     .getIntersection (clip);

    // The scratch grid covers only the ring's bounds; coordinates are made relative to it.
    const int gw = ringBounds.getWidth(), gh = ringBounds.getHeight();
    std::vector<std::array<std::uint8_t, kLayers>> grid ((size_t) (gw * gh));
    std::vector<std::uint32_t> touched;
    const auto toGrid = juce::AffineTransform::translation ((float) -ringBounds.getX(), (float) -ringBounds.getY());

    for (auto* v : { &sum1, &sum2, &sum3 })
        v->clear();
    pixelPositions.clear();
    offsetLineStride = offsetPixelStride = -1;
    for (int j = 0; j < kSegments; ++j)
    {
        segmentStart[(size_t) j] = (std::uint32_t) sum1.size();
        const float theta = (float) j * degree - juce::MathConstants<float>::halfPi;
        const juce::Line<float> seg (cx + Rh * std::cos (theta - halfWidth), cy + Rh * std::sin (theta - halfWidth),
                                     cx + Rh * std::cos (theta + halfWidth), cy + Rh * std::sin (theta + halfWidth));
        touched.clear();
        for (int layerIndex = 0; layerIndex < kLayers; ++layerIndex)
        {
            juce::Path p;
            p.addLineSegment (seg, kThickness[layerIndex] * scale);
            const juce::EdgeTable table ({ 0, 0, gw, gh }, p, toGrid);
            CoverageCollector collector { grid, touched, gw, layerIndex };
            table.iterate (collector);
        }
        for (const auto index : touched)
        {
            float c[kLayers];
            for (int l = 0; l < kLayers; ++l)
                c[l] = kLayerAlpha[l] * (float) grid[index][(size_t) l] / 255.0f;
            grid[index] = {};
            const float s1 = 255.0f * (c[0] + c[1] + c[2]), s2 = 255.0f * (c[0] * c[1] + c[0] * c[2] + c[1] * c[2]),
                        s3 = 255.0f * c[0] * c[1] * c[2];
            // The alpha grows with the segment's level, which is at most 0.95.
            if (0.95f * (s1 - 0.95f * (s2 - 0.95f * s3)) + 0.5f < 1.0f)
                continue;
            sum1.push_back (s1);
            sum2.push_back (s2);
            sum3.push_back (s3);
            pixelPositions.push_back ({ (std::uint16_t) (index % (std::uint32_t) gw + (std::uint32_t) ringBounds.getX()),
                                        (std::uint16_t) (index / (std::uint32_t) gw + (std::uint32_t) ringBounds.getY()) });
        }
    }
    segmentStart[kSegments] = (std::uint32_t) sum1.size();
    offsets.assign (sum1.size(), 0);
    alphas.assign (sum1.size(), 0);

    layer = juce::Image (juce::Image::ARGB, deviceWidth, deviceHeight, true);
    builtWidth = width;
    builtHeight = height;
    builtScale = scale;
}

bool DiskRingRaster::prepare (int width, int height, float scale)
{
    rebuilt = false;
    if (width <= 0 || height <= 0)
        return false;
    if (! layer.isValid() || width != builtWidth || height != builtHeight || scale != builtScale)
    {
        rebuild (width, height, scale);
        rebuilt = true;
    }
    return ! ringBounds.isEmpty();
}

template <typename DestPixel>
void DiskRingRaster::blend (const juce::Image::BitmapData& data, const float* ring, int newestIndex)
{
    if (data.lineStride != offsetLineStride || data.pixelStride != offsetPixelStride)
    {
        offsetLineStride = data.lineStride;
        offsetPixelStride = data.pixelStride;
        for (size_t i = 0; i < offsets.size(); ++i)
            offsets[i] = (std::uint32_t) (pixelPositions[i].y * data.lineStride + pixelPositions[i].x * data.pixelStride);
    }
    for (int j = 0; j < kSegments; ++j)
    {
        const float v = ring[(newestIndex - j + kSegments) % kSegments];
        const bool over = v < -1.0f || v > 1.0f;
        const float m = over ? 1.0f : std::abs (v);
        const float a = 0.95f * m;
        if (! (a >= 0.01f))    // also skips NaN
            continue;

        // Three layers of one colour over a pixel leave it as one layer would with
        // alpha 1 - (1 - a1)(1 - a2)(1 - a3).
        const auto colour = meterRampColour (m).getPixelARGB();
        const auto first = segmentStart[(size_t) j], end = segmentStart[(size_t) j + 1];
        const float* s1 = sum1.data();
        const float* s2 = sum2.data();
        const float* s3 = sum3.data();
        std::int32_t* alpha = alphas.data();
        for (auto i = first; i < end; ++i)
            alpha[i] = (std::int32_t) (a * (s1[i] - a * (s2[i] - a * s3[i])) + 0.5f);
        for (auto i = first; i < end; ++i)
            if (alpha[i] > 0)
                reinterpret_cast<DestPixel*> (data.data + offsets[i])->blend (colour, (juce::uint32) alpha[i]);
    }
}

void DiskRingRaster::paint (juce::Graphics& g, int width, int height, const float* ring, int newestIndex)
{
    const float scale = juce::jlimit (0.25f, 4.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
    if (! prepare (width, height, scale))
        return;

    layer.clear (ringBounds);
    blend<juce::PixelARGB> (juce::Image::BitmapData (layer, juce::Image::BitmapData::readWrite), ring, newestIndex);
    if (scale == 1.0f)
        g.drawImage (layer, ringBounds.getX(), ringBounds.getY(), ringBounds.getWidth(), ringBounds.getHeight(),
                     ringBounds.getX(), ringBounds.getY(), ringBounds.getWidth(), ringBounds.getHeight());
    else
        g.drawImageTransformed (layer, juce::AffineTransform::scale (1.0f / scale));
}

void DiskRingRaster::paintInto (juce::Image& frame, int width, int height, float deviceScale, const float* ring,
                                int newestIndex)
{
    if (! prepare (width, height, deviceScale))
        return;
    // The coverages were made for an image of the view at this scale.
    jassert (frame.getWidth() == layer.getWidth() && frame.getHeight() == layer.getHeight());
    if (frame.getWidth() < ringBounds.getRight() || frame.getHeight() < ringBounds.getBottom())
        return;

    const juce::Image::BitmapData data (frame, juce::Image::BitmapData::readWrite);
    if (frame.getFormat() == juce::Image::RGB)
        blend<juce::PixelRGB> (data, ring, newestIndex);
    else if (frame.getFormat() == juce::Image::ARGB)
        blend<juce::PixelARGB> (data, ring, newestIndex);
}
