#pragma once
// Painting components and style functions into images with no display, and
// probing the result: pixels, regions and colours. Shared by tests and gallery.

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

namespace paintprobe
{
// A text button that paints as if the mouse were over it or pressing it, so
// those looks can be drawn without input.
class PosedButton : public juce::TextButton
{
public:
    PosedButton (const juce::String& buttonText, bool over = false, bool down = false, bool on = false)
        : juce::TextButton (buttonText), posedOver (over), posedDown (down)
    {
        setToggleState (on, juce::dontSendNotification);
    }

    void paintButton (juce::Graphics& g, bool, bool) override { juce::TextButton::paintButton (g, posedOver, posedDown); }

    bool posedOver, posedDown;
};

// The component and its children, drawn into a transparent image of its size.
inline juce::Image render (juce::Component& c)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, c.getWidth()), juce::jmax (1, c.getHeight()), true);
    juce::Graphics g (image);
    c.paintEntireComponent (g, false);
    return image;
}

// Whatever the function draws, in a transparent w x h image.
inline juce::Image render (int w, int h, const std::function<void (juce::Graphics&)>& draw)
{
    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (image);
    draw (g);
    return image;
}

using PixelTest = std::function<bool (juce::Colour)>;

inline bool anyPixel (const juce::Image& image, juce::Rectangle<int> area, const PixelTest& test)
{
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (test (image.getPixelAt (x, y)))
                return true;
    return false;
}

// Opaque enough and within tolerance of the colour on every channel.
inline PixelTest near (juce::Colour expected, int tolerance = 30)
{
    return [=] (juce::Colour c) {
        return c.getFloatAlpha() > 0.5f && std::abs (c.getRed() - expected.getRed()) <= tolerance
               && std::abs (c.getGreen() - expected.getGreen()) <= tolerance
               && std::abs (c.getBlue() - expected.getBlue()) <= tolerance;
    };
}

inline bool isWhite (juce::Colour c)
{
    return c.getFloatAlpha() > 0.8f && c.getRed() > 200 && c.getGreen() > 200 && c.getBlue() > 200;
}
} // namespace paintprobe
