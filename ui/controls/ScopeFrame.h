#pragma once
// The frame and the cached scanline/vignette overlay shared by the oscilloscope and
// spectrum panels. Message thread; sizes in pixels of the component's local bounds.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

struct ScopeFrame
{
    // A panel whose owner hands it what lies behind it keeps its frame over that
    // backdrop in an opaque image made once per size and device scale, and covers
    // its whole bounds: the owner can mark it opaque and skip painting under it.
    // The backdrop is drawn in the panel's coordinates and must show nothing that moves.
    struct Cache
    {
        std::function<void (juce::Graphics&)> paintBackdrop;
        juce::Image image;                  // device pixels, RGB
        float scale = 0.0f;
    };

    // Shadow, dark body and the two outlines; drawn before the panel's content.
    static void paintFrame (juce::Graphics& g, float w, float h);

    // The same, from the cache when it has a backdrop (rebuilding it when the size
    // or scale changed), else drawn as above.
    static void paintFrame (juce::Graphics& g, float w, float h, Cache& cache);

    // Rebuilds the overlay when the truncated size differs from the one it was made
    // for. Returns true when it was rebuilt.
    static bool prepareOverlay (juce::Image& overlay, int (&overlaySize)[2], float w, float h);

    // Draws the overlay over everything, first rebuilding it as above. Returns true
    // when it was rebuilt.
    static bool paintOverlay (juce::Graphics& g, juce::Image& overlay, int (&overlaySize)[2], float w, float h);
};
