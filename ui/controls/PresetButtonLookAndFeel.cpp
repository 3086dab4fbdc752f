/*
 * Paints a small button in two passes: the body first, then an arrow glyph or a bold caption on
 * top. Both methods read the public accent at every paint, so a new accent shows at the next
 * repaint. Nothing is kept between paints: hover and press arrive as arguments, and press wins
 * over hover.
 */
#include "ui/controls/PresetButtonLookAndFeel.h"

#include "ui/controls/StyleDrawing.h"

void PresetButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                    bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto b = button.getLocalBounds().toFloat();
    const auto x = b.getX(), y = b.getY(), w = b.getWidth(), h = b.getHeight();
    const auto r = 0.4f * h;

    g.setColour (juce::Colours::black.withAlpha (0.55f));
    // The shadow goes down before the opaque body and reaches two pixels below it, so only its
    // lower rim stays visible.
    g.fillRoundedRectangle (x, y + 1.0f, w, h + 1.0f, r + 1.0f);

    if (shouldDrawButtonAsDown)
        styledraw::fillVerticalGradient (g, juce::Colour (0xff020408u), y, juce::Colour (0xff0e0a04u), y + h, b, r);
    else
        styledraw::fillVerticalGradient (g, juce::Colour (0xff04060eu), y, juce::Colour (0xff181208u), y + h, b, r);

    styledraw::fillVerticalGradient (g, juce::Colours::black.withAlpha (shouldDrawButtonAsDown ? 0.4f : 0.3f), y,
                                     juce::Colours::transparentBlack, y + r, b, r);

    // Glow is 0.18 of the strength in each state: 0.55 gives 0.099, 0.8 gives 0.144 and 1.0 gives
    // 0.18.
    auto strength = 0.55f, glow = 0.099f;
    if (shouldDrawButtonAsDown)
    {
        strength = 1.0f;
        glow = 0.18f;
    }
    else if (shouldDrawButtonAsHighlighted)
    {
        strength = 0.8f;
        glow = 0.144f;
        g.setColour (accent.withAlpha (0.07f));
        g.fillRoundedRectangle (b, r);
    }

    styledraw::drawGlowAndBorder (g, b, accent, glow, strength, r);
}

void PresetButtonLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool,
                                              bool shouldDrawButtonAsDown)
{
    const auto bounds = button.getLocalBounds();
    g.setColour (accent.brighter (0.3f).withAlpha (shouldDrawButtonAsDown ? 0.7f : 1.0f));

    const auto text = button.getButtonText();
    // A caption drawn as an arrow ends here, so no text is painted over the glyph.
    if (styledraw::drawArrowGlyph (g, text, bounds.toFloat(), 0.38f * (float) bounds.getHeight(), 0.85f))
        return;

    g.setFont (juce::Font (9.5f, juce::Font::bold));
    styledraw::fittedText (g, text,
                           styledraw::rect (bounds.getX() + 3, bounds.getY() + 1, bounds.getWidth() - 6,
                                            bounds.getHeight() - 2),
                           juce::Justification::centred);
}
