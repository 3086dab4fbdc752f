#pragma once
// The frame and the cached scanline/vignette overlay shared by the oscilloscope and
// spectrum panels. Message thread; sizes in pixels of the component's local bounds.

#include <juce_gui_basics/juce_gui_basics.h>

struct ScopeFrame
{
    // Shadow, dark body and the two outlines; drawn before the panel's content.
    static void paintFrame (juce::Graphics& g, float w, float h);

    // Draws the overlay over everything, first rebuilding it when the truncated size
    // differs from the one it was made for. Returns true when it was rebuilt.
    static bool paintOverlay (juce::Graphics& g, juce::Image& overlay, int (&overlaySize)[2], float w, float h);
};
