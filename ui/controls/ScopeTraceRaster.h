#pragma once
// Draws the oscilloscope's trace: a polyline stroked twice with round joints and
// ends, a 4-pixel glow in cyan at alpha 0.18 under a 1.4-pixel core whose colour
// runs from cyan at the zero line to purple at the top. Message thread; pixels.

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class ScopeTraceRaster
{
public:
    // Draws the n points (x, y) of a width x height view onto g, its zero line at
    // mid and its top margin at 4. Non-finite points and the segments that touch
    // them are left out. The pixels are made at the context's device scale.
    void paint (juce::Graphics& g, int width, int height, const float* pointX, const float* pointY, int n, float mid);

private:
    // Stroking the trace as paths built an outline of thousands of edges (each
    // sharp turn of a noisy trace adds an arc) and cost some ten million
    // instructions a paint. Both strokes are the pixels within their half-widths
    // of the polyline, so each pixel's distance to the nearest segment is found
    // once; the coverages follow from it (an edge pixel gets the part of it within
    // the half-width, as area coverage of a straight edge would), and the two
    // layers are blended into one image that is drawn at once.
    juce::Image image;                  // device pixels, premultiplied
    std::vector<float> distance;        // squared, device pixels
    juce::Rectangle<int> area;          // what the last paint drew into image
};
