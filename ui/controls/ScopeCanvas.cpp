#include "ui/controls/ScopeCanvas.h"

#include <algorithm>
#include <cstring>

ScopeCanvas::Plane ScopeCanvas::planeOf (const juce::Image& picture)
{
    // Software images keep their pixels where the bitmap data found them.
    const juce::Image::BitmapData data (picture, juce::Image::BitmapData::readWrite);
    return { data.data, data.lineStride, data.pixelStride };
}

bool ScopeCanvas::prepare (juce::Graphics& g, float w, float h, ScopeFrame::Cache& frame,
                           juce::Image& overlay, int (&overlaySize)[2],
                           const std::function<void (juce::Graphics&)>& paintMarks,
                           const std::function<void (juce::Graphics&, float)>& paintFill)
{
    if (! (w >= 1.0f && h >= 1.0f))
        return false;
    const float s = juce::jlimit (0.25f, 4.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
    const int W = std::max (1, juce::roundToInt (w * s)), H = std::max (1, juce::roundToInt (h * s));
    const bool hasBackdrop = (bool) frame.paintBackdrop;
    const bool overlayRebuilt = ScopeFrame::prepareOverlay (overlay, overlaySize, w, h);
    if (image.isValid() && ! overlayRebuilt && W == width && H == height && s == deviceScale && hasBackdrop == opaque
        && (! hasBackdrop || frame.image.isValid()))
        return true;

    width = W;
    height = H;
    deviceScale = s;
    opaque = hasBackdrop;
    // Opaque over a backdrop, so RGB: it is then copied row by row rather than blended.
    const auto format = opaque ? juce::Image::RGB : juce::Image::ARGB;
    under = juce::Image (format, W, H, true);
    {
        juce::Graphics ug (under);
        ug.addTransform (juce::AffineTransform::scale (s));
        ScopeFrame::paintFrame (ug, w, h, frame);
        paintMarks (ug);
    }
    if (s == 1.0f && overlay.getWidth() == W && overlay.getHeight() == H)
    {
        overlayLayer = overlay;
    }
    else
    {
        overlayLayer = juce::Image (juce::Image::ARGB, W, H, true);
        juce::Graphics og (overlayLayer);
        og.addTransform (juce::AffineTransform::scale (s));
        og.drawImageAt (overlay, 0, 0);
    }
    fillLayer = juce::Image (juce::Image::ARGB, W, H, true);
    {
        juce::Graphics fg (fillLayer);
        paintFill (fg, s);
    }
    still = under.createCopy();
    juce::Graphics (still).drawImageAt (overlayLayer, 0, 0);
    // Drawn layer by layer as the fill's edges are, rather than through the
    // fill layer's rounded bytes.
    filled = under.createCopy();
    {
        juce::Graphics fg (filled);
        paintFill (fg, s);
        fg.drawImageAt (overlayLayer, 0, 0);
    }
    image = still.createCopy();

    underPlane = planeOf (under);
    fillPlane = planeOf (fillLayer);
    overlayPlane = planeOf (overlayLayer);
    filledPlane = planeOf (filled);
    imagePlane = planeOf (image);
    return true;
}

void ScopeCanvas::begin()
{
    const Plane from = planeOf (still);
    for (int y = 0; y < height; ++y)
        std::memcpy (imagePlane.at (0, y), from.at (0, y), (size_t) (width * imagePlane.pixelStride));
}

template <typename PixelType>
void ScopeCanvas::blendRows (int x, const ScopeTraceRaster::Column& c, const ScopeTraceRaster& raster)
{
    for (int y = c.top; y < c.bottom; ++y)
    {
        PixelType p = *reinterpret_cast<const PixelType*> (underPlane.at (x, y));
        const auto& fill = *reinterpret_cast<const juce::PixelARGB*> (fillPlane.at (x, y));
        if (y >= c.fullTop && y < c.fullBottom)
            p.blend (fill);
        else if (c.area[y] > 0.0f)
            p.blend (fill, (juce::uint32) juce::jlimit (0, 256, (int) (c.area[y] * 256.0f + 0.5f)));
        raster.blendOver (p, y, c.glow[y], c.core[y]);
        p.blend (*reinterpret_cast<const juce::PixelARGB*> (overlayPlane.at (x, y)));
        *reinterpret_cast<PixelType*> (imagePlane.at (x, y)) = p;
    }
    const auto copy = [&] (int from, int to)
    {
        for (int y = from; y < to; ++y)
            *reinterpret_cast<PixelType*> (imagePlane.at (x, y)) = *reinterpret_cast<const PixelType*> (filledPlane.at (x, y));
    };
    copy (c.fullTop, std::min (c.fullBottom, c.top));
    copy (std::max (c.fullTop, c.bottom), c.fullBottom);
}

void ScopeCanvas::blendColumn (int x, const ScopeTraceRaster::Column& column, const ScopeTraceRaster& raster)
{
    if (x < 0 || x >= width)
        return;
    if (opaque)
        blendRows<juce::PixelRGB> (x, column, raster);
    else
        blendRows<juce::PixelARGB> (x, column, raster);
}

juce::Image& ScopeCanvas::beginDrawing()
{
    const Plane from = planeOf (under);
    for (int y = 0; y < height; ++y)
        std::memcpy (imagePlane.at (0, y), from.at (0, y), (size_t) (width * imagePlane.pixelStride));
    return image;
}

void ScopeCanvas::finishDrawing()
{
    juce::Graphics (image).drawImageAt (overlayLayer, 0, 0);
}

void ScopeCanvas::show (juce::Graphics& g) const
{
    if (deviceScale == 1.0f)
        g.drawImageAt (image, 0, 0);
    else
        g.drawImageTransformed (image, juce::AffineTransform::scale (1.0f / deviceScale));
}
