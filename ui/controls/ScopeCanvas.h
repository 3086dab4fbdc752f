#pragma once
// A scope panel's whole picture in one image of device pixels. The still layers
// (frame over the backdrop with the panel's marks, the area fill as it would be
// everywhere, the scanline overlay, and those put together) are made once per
// size, device scale and backdrop; a paint starts from them, blends only the
// pixels the trace's edges touch, copies the rest, and shows the image with one
// copy. Message thread.

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/controls/ScopeFrame.h"
#include "ui/controls/ScopeTraceRaster.h"

#include <functional>

class ScopeCanvas
{
public:
    // Makes the still layers again when the size, the device scale, the backdrop
    // or the overlay changed. paintMarks draws, in the panel's coordinates, what
    // lies on it under the moving parts; paintFill draws, in device pixels into a
    // transparent image, the area fill as it looks where it covers a pixel
    // wholly. False when the panel is empty and nothing can be drawn.
    bool prepare (juce::Graphics& g, float width, float height, ScopeFrame::Cache& frame,
                  juce::Image& overlay, int (&overlaySize)[2],
                  const std::function<void (juce::Graphics&)>& paintMarks,
                  const std::function<void (juce::Graphics&, float scale)>& paintFill);

    float scale() const { return deviceScale; }
    int deviceWidth() const { return width; }
    int deviceHeight() const { return height; }

    // A picture with nothing moving in it: everything still, the overlay on top.
    void begin();

    // Puts one column of the trace in: its edge rows blended from the still
    // layers, the rows its area covers wholly copied. After begin().
    void blendColumn (int x, const ScopeTraceRaster::Column& column, const ScopeTraceRaster& raster);

    // For parts drawn with a Graphics: the image under the overlay, to draw into
    // at the device scale, then finishDrawing() puts the overlay over it.
    juce::Image& beginDrawing();
    void finishDrawing();

    void show (juce::Graphics& g) const;

    // The picture as the last paint made it, device pixels.
    const juce::Image& picture() const { return image; }

private:
    struct Plane
    {
        juce::uint8* data = nullptr;
        int lineStride = 0, pixelStride = 0;

        juce::uint8* at (int x, int y) const { return data + (size_t) y * (size_t) lineStride + (size_t) x * (size_t) pixelStride; }
    };

    template <typename PixelType>
    void blendRows (int x, const ScopeTraceRaster::Column& column, const ScopeTraceRaster& raster);
    template <typename PixelType>
    void fillUnder();
    static Plane planeOf (const juce::Image& image);

    juce::Image under, fillLayer, overlayLayer, still, filled, underFilled, image;
    Plane underPlane, fillPlane, overlayPlane, filledPlane, underFilledPlane, imagePlane;
    float deviceScale = 0.0f;
    int width = 0, height = 0;
    bool opaque = false;
};
