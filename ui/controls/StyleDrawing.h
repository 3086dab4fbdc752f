// Small drawing helpers shared by the style classes: clamped rectangles,
// one-line fitted text and the "<" / ">" arrow glyph. Message thread; pixels.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace styledraw
{
// A rectangle whose width and height are clamped at 0.
inline juce::Rectangle<float> rect (float x, float y, float w, float h)
{
    return { x, y, juce::jmax (0.0f, w), juce::jmax (0.0f, h) };
}

inline juce::Rectangle<int> rect (int x, int y, int w, int h)
{
    return { x, y, juce::jmax (0, w), juce::jmax (0, h) };
}

// Text squeezed onto one line of the box (the framework's fitted text).
inline void fittedText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> box,
                        juce::Justification justification, float minimumHorizontalScale = 0.0f)
{
    g.drawFittedText (text, box, justification, 1, minimumHorizontalScale);
}

// The text box of the toggle-like buttons: 2 px in at the sides, 1 px at top and bottom.
inline juce::Rectangle<int> buttonTextBox (const juce::Rectangle<int>& b)
{
    return rect (b.getX() + 2, b.getY() + 1, b.getWidth() - 4, b.getHeight() - 2);
}

// Owners light a button with a bright button colour and darken it with a near-black one.
inline bool isLit (juce::Colour buttonColour)
{
    return buttonColour.getBrightness() > 0.12f;
}

// Narrow toggles (the per-head columns) use a small font.
inline float toggleFontHeight (int buttonWidth)
{
    return buttonWidth > 49 ? 13.0f : 8.0f;
}

inline void fillVerticalGradient (juce::Graphics& g, juce::Colour top, float topY, juce::Colour bottom, float bottomY,
                                  const juce::Rectangle<float>& area, float corner)
{
    g.setGradientFill (juce::ColourGradient::vertical (top, topY, bottom, bottomY));
    g.fillRoundedRectangle (area, corner);
}

// Buttons whose whole text is "<" or ">" show a filled triangle of half-height
// s and half-width widthFactor * s around the centre instead of the text.
// Returns false, drawing nothing, for any other text.
inline bool drawArrowGlyph (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> bounds,
                            float s, float widthFactor)
{
    if (text != "<" && text != ">")
        return false;

    const auto c = bounds.getCentre();
    const auto hw = widthFactor * s;
    // The point faces the way the text points.
    const auto tip = text == "<" ? -hw : hw;
    juce::Path arrow;
    arrow.addTriangle (c.x - tip, c.y - s, c.x - tip, c.y + s, c.x + tip, c.y);
    g.fillPath (arrow);
    return true;
}
} // namespace styledraw
