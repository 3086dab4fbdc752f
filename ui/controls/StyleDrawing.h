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

// The dark raised panel of the preset name and freeze buttons: a soft drop
// shadow, a body inset by 1.2 px with a gradient over the button's height and
// a darker middle at 0.4, and a shade over its top third.
inline void drawRaisedPanel (juce::Graphics& g, const juce::Rectangle<float>& b, juce::Colour top, juce::Colour bottom)
{
    const auto y = b.getY(), h = b.getHeight();
    g.setColour (juce::Colours::black.withAlpha (0.55f));
    g.fillRoundedRectangle (b.getX(), y + 1.0f, b.getWidth(), h + 1.0f, 7.0f);

    const auto body = rect (b.getX() + 1.2f, y + 1.2f, b.getWidth() - 2.4f, h - 2.4f);
    auto fill = juce::ColourGradient::vertical (top, y, bottom, y + h);
    fill.addColour (0.4, juce::Colour (0xff080a14u));
    g.setGradientFill (fill);
    g.fillRoundedRectangle (body, 5.0f);
    fillVerticalGradient (g, juce::Colours::black.withAlpha (0.5f), y, juce::Colours::transparentBlack, y + 0.35f * h,
                          body, 5.0f);
}

// The glow and border of the raised panel.
inline void drawRaisedPanelOutline (juce::Graphics& g, const juce::Rectangle<float>& b, juce::Colour c, float glowAlpha,
                                    float borderAlpha)
{
    g.setColour (c.withAlpha (glowAlpha));
    g.drawRoundedRectangle (b.getX() - 1.0f, b.getY() - 1.0f, b.getWidth() + 2.0f, b.getHeight() + 2.0f, 7.0f, 2.0f);
    g.setColour (c.withAlpha (borderAlpha));
    g.drawRoundedRectangle (rect (b.getX() + 0.6f, b.getY() + 0.6f, b.getWidth() - 1.2f, b.getHeight() - 1.2f), 6.0f,
                            1.0f);
}

// A 2 px glow just outside the bounds and a 1 px border just inside, both
// following corners of radius r.
inline void drawGlowAndBorder (juce::Graphics& g, const juce::Rectangle<float>& b, juce::Colour c, float glowAlpha,
                               float borderAlpha, float r)
{
    g.setColour (c.withAlpha (glowAlpha));
    g.drawRoundedRectangle (b.getX() - 1.0f, b.getY() - 1.0f, b.getWidth() + 2.0f, b.getHeight() + 2.0f, r + 1.0f, 2.0f);
    g.setColour (c.withAlpha (borderAlpha));
    g.drawRoundedRectangle (rect (b.getX() + 0.5f, b.getY() + 0.5f, b.getWidth() - 1.0f, b.getHeight() - 1.0f), r, 1.0f);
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
