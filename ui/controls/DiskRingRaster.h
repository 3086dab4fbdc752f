#pragma once
// Draws the disk view's level ring: 360 short radial bars, each in three layers
// (wide halo, halo, core) of one colour, from pixel coverages made once per size.
// Message thread; pixels.

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <vector>

class DiskRingRaster
{
public:
    static constexpr int kSegments = 360;
    static constexpr int kLayers = 3;

    // Draws the ring of a width x height view onto g. ring holds 360 values, the newest
    // at newestIndex; it is drawn at the top, older ones clockwise. The pixels are made
    // at the context's device scale, so the ring stays sharp on dense displays.
    void paint (juce::Graphics& g, int width, int height, const float* ring, int newestIndex);

    // Blends the ring straight into a device-pixel image of the whole view, which
    // an owner composing its own frame saves the ring's layer and its blit.
    // deviceScale is the ratio of the image's pixels to the view's.
    void paintInto (juce::Image& frame, int width, int height, float deviceScale, const float* ring, int newestIndex);

    // True when the last paint had to rebuild the segment coverages (a new size).
    bool rebuiltOnLastPaint() const noexcept { return rebuilt; }

private:
    // Rebuilds the coverages when the size or scale changed; false when nothing is drawn.
    bool prepare (int width, int height, float scale);
    void rebuild (int width, int height, float scale);
    template <typename DestPixel>
    void blend (const juce::Image::BitmapData& data, const float* ring, int newestIndex);
    void placePixels (int lineStride, int pixelStride);

    // Filling 1080 small paths per frame was most of the view's paint time, almost all
    // of it spent making edge tables. The segments never move, so each one's pixels and
    // their coverage by the three layers are found once; a frame then blends every pixel
    // once with the three layers' combined alpha (they share one colour).
    // With c1..c3 the layers' coverages times their alphas, a pixel under a
    // segment of alpha a keeps 1 - (1 - a c1)(1 - a c2)(1 - a c3) of the colour,
    // which is a (s1 - a (s2 - a s3)) with the sums below made once, here times
    // 256 for an alpha out of 256. An entry no segment can lift by half a level
    // is left out.
    // The entries are kept by segment in separate arrays, so a segment's alphas
    // are made in one loop the compiler can vectorise.
    std::vector<float> sum1, sum2, sum3;
    std::vector<std::int32_t> alphas;
    std::array<std::uint32_t, kSegments + 1> segmentStart {};

    // Most pixels lie under two segments, the rest under one (more on a small
    // view, where the segments crowd together). Blending entry by entry cost
    // more in unpacking and packing the pixel than in the blend itself, so each
    // pixel is read once, takes its entries in the order the segments are drawn
    // (each blend truncating as the renderer's do) and is written once: pairs
    // first, then single entries, a pixel under more segments being split into
    // several records in that order.
    struct Pair
    {
        std::uint32_t offset, entry[2];
        std::uint16_t segment[2];
    };
    struct Single
    {
        std::uint32_t offset, entry;
        std::uint16_t segment;
    };
    std::vector<Pair> pairs;
    std::vector<Single> singles;
    std::vector<juce::Point<std::uint16_t>> pairPositions, singlePositions;   // device pixels
    int offsetLineStride = -1, offsetPixelStride = -1;

    // A slot of the ring changes only as the loop passes it, so the colour of
    // its level is kept with the value it was made from.
    struct Level
    {
        std::uint32_t bits = 0;                 // of the value it was made from
        float alpha = 0.0f;
        juce::PixelARGB colour;
    };
    std::array<Level, kSegments> levels;        // by slot of the ring
    bool levelsKnown = false;

    juce::Image layer;                      // device pixels
    juce::Rectangle<int> ringBounds;        // device pixels
    int builtWidth = 0, builtHeight = 0;
    float builtScale = 0.0f;
    bool rebuilt = false;
};
