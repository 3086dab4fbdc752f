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

    // True when the last paint had to rebuild the segment coverages (a new size).
    bool rebuiltOnLastPaint() const noexcept { return rebuilt; }

private:
    void rebuild (int width, int height, float scale);

    // Filling 1080 small paths per frame was most of the view's paint time, almost all
    // of it spent making edge tables. The segments never move, so each one's pixels and
    // their coverage by the three layers are found once; a frame then blends every pixel
    // once with the three layers' combined alpha (they share one colour).
    struct Pixel
    {
        std::uint32_t x, y;
        std::array<std::uint8_t, kLayers> cover;
    };
    std::vector<Pixel> pixels;
    std::array<std::uint32_t, kSegments + 1> segmentStart {};
    juce::Image layer;                      // device pixels
    juce::Rectangle<int> ringBounds;        // device pixels
    int builtWidth = 0, builtHeight = 0;
    float builtScale = 0.0f;
    bool rebuilt = false;
};
