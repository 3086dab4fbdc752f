#pragma once
// Paints a component at a given size into an off-screen image, the way the tests
// look at pixels without a display.

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>

inline juce::Image paintAtSize (juce::Component& c, int width, int height)
{
    c.setSize (width, height);
    juce::Image image (juce::Image::ARGB, std::max (1, width), std::max (1, height), true);
    juce::Graphics g (image);
    c.paint (g);
    return image;
}
