/*
 * Paints a text button in two looks chosen by the down flag. While down, the background is a red
 * gradient with a gloss and red outlines, and the method returns early; otherwise it is a raised
 * panel whose outline strengthens on hover. The text colour follows the same flag, so both methods
 * must agree on what it means.
 */
#include "ui/controls/FreezeLookAndFeel.h"

#include "ui/controls/StyleDrawing.h"

namespace
{
const juce::Colour kPink { 0xffff4488u };
} // namespace

void FreezeLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                              bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto b = button.getLocalBounds().toFloat();
    const auto x = b.getX(), y = b.getY(), w = b.getWidth(), h = b.getHeight();
    const auto body = styledraw::rect (x + 1.2f, y + 1.2f, w - 2.4f, h - 2.4f);
    const auto border = styledraw::rect (x + 0.6f, y + 0.6f, w - 1.2f, h - 1.2f);

    if (shouldDrawButtonAsDown)
    {
        g.setColour (juce::Colours::black.withAlpha (0.55f));
        g.fillRoundedRectangle (x, y + 1.0f, w, h + 1.0f, 7.0f);

        const juce::Colour red { 0xffff0055u };
        // Three stops: the brightest red sits at 40% of the height, between a mid red at the top
        // and a dark one at the bottom.
        auto fill = juce::ColourGradient::vertical (juce::Colour (0xffcc0044u), y, juce::Colour (0xff880022u), y + h);
        fill.addColour (0.4, juce::Colour (0xffee0050u));
        g.setGradientFill (fill);
        g.fillRoundedRectangle (body, 5.0f);
        // White gloss over the red, fading to nothing at 45% of the height, so it must come after
        // the body fill.
        styledraw::fillVerticalGradient (g, juce::Colour (0x55ffffffu), y, juce::Colour (0x00ffffffu), y + 0.45f * h,
                                         body, 5.0f);

        g.setColour (red.withAlpha (0.35f));
        g.drawRoundedRectangle (x - 2.0f, y - 2.0f, w + 4.0f, h + 4.0f, 8.0f, 3.5f);
        g.setColour (red.withAlpha (0.7f));
        g.drawRoundedRectangle (border, 6.0f, 1.5f);
        return;
    }

    styledraw::drawRaisedPanel (g, b, juce::Colour (0xff05060eu), juce::Colour (0xff181208u));

    // Outline strength: 0.5 at rest passes 0.1 and 0.5 to the outline call, 0.8 on hover passes
    // 0.16 and 0.8. The hover tint goes on before the outline, which therefore keeps its own
    // colour.
    auto k = 0.5f;
    if (shouldDrawButtonAsHighlighted)
    {
        k = 0.8f;
        g.setColour (kPink.withAlpha (0.1f));
        g.fillRoundedRectangle (body, 5.0f);
    }

    styledraw::drawRaisedPanelOutline (g, b, kPink, 0.2f * k, k);
}

void FreezeLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool,
                                        bool shouldDrawButtonAsDown)
{
    const auto bounds = button.getLocalBounds();
    g.setColour (shouldDrawButtonAsDown ? juce::Colours::white : kPink);
    g.setFont (juce::Font (11.0f, juce::Font::bold));
    // The text box is inset 3 px at the sides and 2 px above and below: an 80 x 24 button leaves
    // 74 x 20.
    styledraw::fittedText (g, button.getButtonText(),
                           styledraw::rect (bounds.getX() + 3, bounds.getY() + 2, bounds.getWidth() - 6,
                                            bounds.getHeight() - 4),
                           juce::Justification::centred, 0.9f);
}
