#pragma once
// Finds, one device column at a time, how much of each pixel a scope's trace
// covers: a polyline stroked twice with round joints and ends (a wide glow under
// a thin core) and, optionally, the area between two lines through its points
// (the fill under or around the trace). Message thread; points in the view's
// pixels, coverage in device pixels at the context's scale.

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class ScopeTraceRaster
{
public:
    struct Style
    {
        float glowRadius, coreRadius;             // view pixels
        juce::Colour glow;                        // one colour, with its alpha
        juce::Colour coreAtZero, coreAtTop;       // the core runs between them...
        float zeroY, topY;                        // ...from zeroY to topY (view pixels), clamped beyond
    };

    // One device column's share: rows [top, bottom) need blending, with their
    // coverages in glow, core and area (0..1, indexed by row); the area covers
    // rows [fullTop, fullBottom) wholly, also where they lie outside [top, bottom).
    struct Column
    {
        int top = 0, bottom = 0, fullTop = 0, fullBottom = 0;
        const float* glow = nullptr;
        const float* core = nullptr;
        const float* area = nullptr;
    };

    // Starts a picture of deviceWidth x deviceHeight pixels at the given scale
    // from n points; areaTop and areaBottom (both or neither) give, per point,
    // the lines the area lies between. Non-finite points and the segments that
    // touch them are left out. Points must run left to right or right to left.
    void start (int deviceWidth, int deviceHeight, float scale, const Style& style,
                const float* pointX, const float* pointY, const float* areaTop, const float* areaBottom, int n);

    // The device columns that can hold anything, [firstColumn, endColumn).
    int firstColumn() const { return columnsBegin; }
    int endColumn() const { return columnsEnd; }

    // Works out column x; columns must be asked for left to right. The arrays
    // stay valid until the next call.
    Column column (int x);

    // Blends the trace over p as the two strokes would: the glow, then the core.
    template <typename PixelType>
    void blendOver (PixelType& p, int y, float glowCover, float coreCover) const
    {
        if (glowCover > 0.0f)
            p.blend (glowPixel, (juce::uint32) std::min (256, (int) (glowCover * 256.0f + 0.5f)));
        if (coreCover > 0.0f)
            p.blend (corePixels[(size_t) y], (juce::uint32) std::min (256, (int) (coreCover * 256.0f + 0.5f)));
    }

    // The colours blendOver blends with, for callers that blend many rows at
    // once: the glow's, and the core's per device row (premultiplied).
    juce::PixelARGB glowColour() const { return glowPixel; }
    const juce::PixelARGB* coreColours() const { return corePixels.data(); }

    // Draws the trace alone (no area) of a width x height view onto g in the
    // oscilloscope's style, its zero line at mid and its top margin at 4.
    void paint (juce::Graphics& g, int width, int height, const float* pointX, const float* pointY, int n, float mid);

    static Style oscilloscopeStyle (float mid);

    // A stroke is the union of the capsules around its segments, and each capsule
    // meets a vertical line in one interval that follows from the segment in a
    // few operations. So each column is cut into a few vertical lines, the union
    // of the intervals is taken on each, and its exact length within each row
    // adds to that row's coverage: the pixels a path filler would find, for a
    // few intervals per line rather than an outline of thousands of edges.
    struct Segment
    {
        float ax, ay, bx, by;                     // device pixels, ax <= bx
        float slope;                              // dy/dx; 0 for a vertical segment
        float glowReach, coreReach;               // radius / sqrt (1 + slope^2), device pixels
        float areaTopA, areaTopB, areaBottomA, areaBottomB;
        bool vertical;
    };

    struct Interval
    {
        float lo, hi;
    };

private:
    // Vertical lines per device column: the opaque core's steep edges need finer
    // steps across than the faint glow and the fill, whose edges lie under it.
    static constexpr int kCoreLines = 8, kGlowLines = 2;

    void addUnion (Interval* spans, int count, float weight, float* cover, float* steps, int& top, int& bottom) const;

    Style style {};
    float deviceScale = 1.0f, glowRadius = 0.0f, coreRadius = 0.0f;
    int width = 0, height = 0, columnsBegin = 0, columnsEnd = 0, firstActive = 0;
    bool hasArea = false;
    std::vector<Segment> segments;
    std::vector<float> glow, core, area, glowSteps, coreSteps, areaSteps;   // a column each, plus one
    int lastTop = 0, lastBottom = 0;               // rows the last column wrote
    std::vector<int> nearColumn;                    // segments a column's core lines can meet
    std::vector<juce::PixelARGB> corePixels;        // per row, premultiplied
    struct CoreKey
    {
        int height = -1;
        float scale = 0.0f, zeroY = 0.0f, topY = 0.0f;
        juce::uint32 atZero = 0, atTop = 0;
        bool operator== (const CoreKey& o) const
        {
            return height == o.height && scale == o.scale && zeroY == o.zeroY && topY == o.topY && atZero == o.atZero && atTop == o.atTop;
        }
    } coreKey;                                      // what corePixels were made for
    juce::PixelARGB glowPixel;
    juce::Image image;                              // paint's own picture
};
