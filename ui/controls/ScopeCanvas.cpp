/*
 * Keeps a scope's picture in device pixels and the still layers it is composed from, so that a
 * frame redraws only what the trace touches. prepare comes first and rebuilds the layers when
 * size, scale, overlay or backdrop call for it. A frame then goes one of two ways: begin followed
 * by blendColumn for the trace's columns, or beginDrawing, free drawing into the returned image,
 * and finishDrawing. Either way show puts the result on screen. The pixel loops work through raw
 * planes, which stay usable only as long as the images behind them.
 */
#include "ui/controls/ScopeCanvas.h"

#include "ui/controls/ScopeBlendPixel.h"

#include <algorithm>
#include <cstring>


// A Plane holds bare pointers and keeps no image alive, so prepare renews them all whenever it
// replaces the images.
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
    // Written as a negated test so that a NaN size is turned away as well as one below 1.
    if (! (w >= 1.0f && h >= 1.0f))
        return false;
    const float s = juce::jlimit (0.25f, 4.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
    // A width of 300 at scale 1.5 becomes 450 device pixels; the lower limit of 1 keeps the images
    // from being empty at small scales.
    const int W = std::max (1, juce::roundToInt (w * s)), H = std::max (1, juce::roundToInt (h * s));
    const bool hasBackdrop = (bool) frame.paintBackdrop;
    // Called ahead of the test for reuse, because a rebuilt overlay makes the composed layers
    // stale even when the size is unchanged.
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
        // Assigning a juce::Image shares its pixels, so at scale 1 no second overlay is made.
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
        // Unlike paintMarks, paintFill gets a context without a transform, and the scale as an
        // argument: it has to apply the scale itself.
        paintFill (fg, s);
    }
    // The picture without a trace: backdrop, marks and overlay. begin restores it before the
    // columns are blended.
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
    // Needs pixels of its own: sharing them with still would let the trace be drawn into the
    // picture that begin restores from.
    image = still.createCopy();
    // Under the fill where it covers a pixel wholly, blended as a paint would.
    underFilled = under.createCopy();
    // The pixel type must follow the format chosen for under, since it sets how many bytes each
    // blend reads and writes.
    if (opaque)
        fillUnder<juce::PixelRGB>();
    else
        fillUnder<juce::PixelARGB>();

    underPlane = planeOf (under);
    fillPlane = planeOf (fillLayer);
    overlayPlane = planeOf (overlayLayer);
    filledPlane = planeOf (filled);
    underFilledPlane = planeOf (underFilled);
    imagePlane = planeOf (image);
    return true;
}

template <typename PixelType>
void ScopeCanvas::fillUnder()
{
    const Plane target = planeOf (underFilled), fill = planeOf (fillLayer);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            reinterpret_cast<PixelType*> (target.at (x, y))->blend (*reinterpret_cast<const juce::PixelARGB*> (fill.at (x, y)));
}

// Needs a successful prepare. Rows are copied one at a time and only for their visible bytes, as a
// line may be padded beyond them.
void ScopeCanvas::begin()
{
    const Plane from = planeOf (still);
    for (int y = 0; y < height; ++y)
        std::memcpy (imagePlane.at (0, y), from.at (0, y), (size_t) (width * imagePlane.pixelStride));
}

// Composes one column afresh from the layers, bottom to top: under, fill, glow, core, overlay. It
// never reads the image, so what an earlier frame left in these rows has no effect.
template <typename PixelType>
void ScopeCanvas::blendRows (int x, const ScopeTraceRaster::Column& c, const ScopeTraceRaster& raster)
{
    // Everything the loop reads is held in locals: its pixel stores go through
    // byte pointers, which the compiler must assume could change anything else.
    const int top = c.top, bottom = c.bottom, fullTop = c.fullTop, fullBottom = c.fullBottom;
    const float* const areaCover = c.area;
    const float* const glowCover = c.glow;
    const float* const coreCover = c.core;
    const juce::PixelARGB glow = raster.glowColour();
    const juce::PixelARGB* const coreColours = raster.coreColours();
    // One stride serves under, underFilled, filled and image, which share size and format; the
    // other serves the two ARGB layers.
    const int stride = imagePlane.lineStride, argbStride = fillPlane.lineStride;
    const juce::uint8* underRow = underPlane.at (x, top);
    const juce::uint8* underFilledRow = underFilledPlane.at (x, top);
    const juce::uint8* fillRow = fillPlane.at (x, top);
    const juce::uint8* overlayRow = overlayPlane.at (x, top);
    juce::uint8* imageRow = imagePlane.at (x, top);
    for (int y = top; y < bottom; ++y, underRow += stride, underFilledRow += stride, fillRow += argbStride,
                                     overlayRow += argbStride, imageRow += stride)
    {
        // Rows from fullTop up to fullBottom start with the fill already blended in, so the area
        // step below is left out for them; otherwise the fill would be applied twice.
        auto p = ScopeBlendPixel<PixelType>::load (y >= fullTop && y < fullBottom ? underFilledRow : underRow);
        if (! (y >= fullTop && y < fullBottom) && areaCover[y] > 0.0f)
            p.blend (*reinterpret_cast<const juce::PixelARGB*> (fillRow),
                     (juce::uint32) juce::jlimit (0, 256, (int) (areaCover[y] * 256.0f + 0.5f)));
        // Coverage becomes a weight from 0 to 256, where 256 is full strength: 0.5 gives 128. The
        // cover arrays are indexed by picture row, not from top.
        if (glowCover[y] > 0.0f)
            p.blend (glow, (juce::uint32) std::min (256, (int) (glowCover[y] * 256.0f + 0.5f)));
        if (coreCover[y] > 0.0f)
            p.blend (coreColours[y], (juce::uint32) std::min (256, (int) (coreCover[y] * 256.0f + 0.5f)));
        // A clear overlay pixel leaves what is under it as it is.
        const auto& over = *reinterpret_cast<const juce::PixelARGB*> (overlayRow);
        if (over.getNativeARGB() != 0)
            p.blend (over);
        p.store (imageRow);
    }
    const auto copy = [this, x, stride] (int from, int to)
    {
        if (from >= to)
            return;
        const juce::uint8* source = filledPlane.at (x, from);
        juce::uint8* target = imagePlane.at (x, from);
        for (int y = from; y < to; ++y, source += stride, target += stride)
            *reinterpret_cast<PixelType*> (target) = *reinterpret_cast<const PixelType*> (source);
    };
    // Fully filled rows that the loop did not visit are copied ready-made. With a full range of 10
    // to 50 and a loop over 20 to 30, these copy rows 10 to 19 and 30 to 49; if the ranges do not
    // meet, one call copies everything and the other nothing.
    copy (c.fullTop, std::min (c.fullBottom, c.top));
    copy (std::max (c.fullTop, c.bottom), c.fullBottom);
}

// Columns outside the picture are skipped, but rows are not checked: the column's ranges must lie
// within 0 and height.
void ScopeCanvas::blendColumn (int x, const ScopeTraceRaster::Column& column, const ScopeTraceRaster& raster)
{
    if (x < 0 || x >= width)
        return;
    if (opaque)
        blendRows<juce::PixelRGB> (x, column, raster);
    else
        blendRows<juce::PixelARGB> (x, column, raster);
}

// Restores under rather than still, because finishDrawing lays the overlay on top of whatever is
// drawn in between. The returned image is in device pixels.
juce::Image& ScopeCanvas::beginDrawing()
{
    const Plane from = planeOf (under);
    for (int y = 0; y < height; ++y)
        std::memcpy (imagePlane.at (0, y), from.at (0, y), (size_t) (width * imagePlane.pixelStride));
    return image;
}

// Call once for each beginDrawing: a second call would blend the translucent parts of the overlay
// again.
void ScopeCanvas::finishDrawing()
{
    juce::Graphics (image).drawImageAt (overlayLayer, 0, 0);
}

// Scales device pixels back to the component's units: at 1.5, a picture 450 px wide covers 300.
void ScopeCanvas::show (juce::Graphics& g) const
{
    if (deviceScale == 1.0f)
        g.drawImageAt (image, 0, 0);
    else
        g.drawImageTransformed (image, juce::AffineTransform::scale (1.0f / deviceScale));
}
