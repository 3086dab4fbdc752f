/*
 * Draws a button as a pill with fully rounded ends, either lit or dark. The button's own
 * buttonColourId decides which: both methods pass it to styledraw::isLit, so background and text
 * agree. Owners switch the look by changing that colour, not the toggle state.
 */
#include "ui/controls/PillLookAndFeel.h"

#include "ui/controls/Palette.h"
#include "ui/controls/StyleDrawing.h"

void PillLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                            bool shouldDrawButtonAsHighlighted, bool)
{
    const auto b = button.getLocalBounds().toFloat();
    const auto x = b.getX(), y = b.getY(), w = b.getWidth(), h = b.getHeight();
    const auto r = h / 2.0f;
    const auto bc = button.findColour (juce::TextButton::buttonColourId);

    if (styledraw::isLit (bc))
    {
        const auto cx = b.getCentreX();
        // Radial glow: for a height of 20 it fades from the centre to nothing over 14 pixels.
        g.setGradientFill (juce::ColourGradient (bc.withAlpha (0.3f), cx, y + r, bc.withAlpha (0.0f), cx, y - 4.0f, true));
        // Reaches two pixels past the bounds, so the outer rim shows only where the button's
        // clipping allows it.
        g.fillRoundedRectangle (x - 2.0f, y - 2.0f, w + 4.0f, h + 4.0f, r + 2.0f);

        styledraw::fillVerticalGradient (g, bc.brighter (0.25f), y, bc.darker (0.15f), y + h, b, r);
        styledraw::fillVerticalGradient (g, juce::Colours::white.withAlpha (0.22f), y, juce::Colours::transparentWhite,
                                         y + 0.4f * h, styledraw::rect (x, y, w, 0.4f * h), r);
        // A lit pill has no hover effect or outline.
        return;
    }

    g.setColour (kKnobBodyColour);
    g.fillRoundedRectangle (b, r);
    if (shouldDrawButtonAsHighlighted)
    {
        g.setColour (juce::Colours::white.withAlpha (0.07f));
        g.fillRoundedRectangle (b, r);
    }
    g.setColour (button.findColour (juce::TextButton::textColourOnId).withAlpha (0.55f));
    // The half-pixel inset keeps the 0.7-pixel stroke inside the bounds.
    g.drawRoundedRectangle (styledraw::rect (x + 0.5f, y + 0.5f, w - 1.0f, h - 1.0f), r, 0.7f);
}

void PillLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto lit = styledraw::isLit (button.findColour (juce::TextButton::buttonColourId));
    // A lit pill takes the "off" text colour; the "on" colour serves the dark state, matching its
    // outline.
    g.setColour (button.findColour (lit ? juce::TextButton::textColourOffId : juce::TextButton::textColourOnId));
    g.setFont (juce::Font (styledraw::toggleFontHeight (button.getWidth())));
    styledraw::fittedText (g, button.getButtonText(), styledraw::buttonTextBox (button.getLocalBounds()),
                           juce::Justification::centred);
}
