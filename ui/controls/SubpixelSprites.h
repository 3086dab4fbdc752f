#pragma once
// A small drawing that moves about without turning (a dot with its glow), drawn
// once for each sixteenth of a device pixel its centre can stand at and blended
// from there on: a frame then blends a few hundred pixels instead of filling
// paths, and the drawing stands at most a 32nd of a pixel from where it
// belongs, which moves no pixel by more than a few levels. Message thread.

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

class SubpixelSprites
{
public:
    static constexpr int kSteps = 16;

    // Draws the drawing with its centre at the given point, in device pixels,
    // onto a clear image.
    using Draw = std::function<void (juce::Graphics&, juce::Point<float> centre)>;

    // Forgets every sprite made so far. reach: how far from its centre the
    // drawing can colour a pixel, in device pixels.
    void reset (float reach, Draw drawing);

    // Blends the drawing onto an RGB or ARGB bitmap with its centre at the
    // given point (device pixels), clipped to the bitmap.
    void blendAt (const juce::Image::BitmapData& data, juce::Point<float> centre);

private:
    // Each sprite cut to what its drawing reached, and where that lies in the
    // square it was drawn in.
    std::array<juce::Image, kSteps * kSteps> sprites;
    std::array<juce::Point<int>, kSteps * kSteps> offsets;
    Draw draw;
    int half = 0;
};
