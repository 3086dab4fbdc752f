/*
 * Paints a small dark button with an accent outline and a ringed italic letter. The background
 * shows the state mainly through the outline's opacity, while the glyph and its ring scale with
 * the button's shorter side.
 */
#include "ui/controls/InfoButtonLookAndFeel.h"

#include "ui/controls/Palette.h"
#include "ui/controls/StyleDrawing.h"

void InfoButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                  bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto b = button.getLocalBounds().toFloat();
    const auto body = styledraw::rect (b.getX() + 0.5f, b.getY() + 0.5f, b.getWidth() - 1.0f, b.getHeight() - 1.0f);
    // Down is tested first, so a button both pressed and hovered gets the full 1.0.
    const auto k = shouldDrawButtonAsDown ? 1.0f : shouldDrawButtonAsHighlighted ? 0.8f : 0.6f;

    g.setColour (juce::Colour (shouldDrawButtonAsDown ? 0xff030508u : 0xff04050cu));
    g.fillRoundedRectangle (body, 4.0f);
    g.setColour (kAccentColour.withAlpha (k));
    // Inset a further 0.6 px so the 1 px stroke, centred on its path, stays inside the body.
    g.drawRoundedRectangle (styledraw::rect (body.getX() + 0.6f, body.getY() + 0.6f, body.getWidth() - 1.2f,
                                             body.getHeight() - 1.2f),
                            4.0f, 1.0f);
}

void InfoButtonLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool,
                                            bool shouldDrawButtonAsDown)
{
    const auto bounds = button.getLocalBounds().toFloat();
    // The shorter side sets the size, so the glyph fits a button that isn't square. At 20 px the
    // font height is 11.6.
    const auto s = 0.58f * juce::jmin (bounds.getWidth(), bounds.getHeight());
    const auto colour = shouldDrawButtonAsDown ? kAccentColour.brighter (0.3f) : kAccentColour;

    // The glyph is fixed; the button's own text is not drawn.
    g.setColour (colour);
    g.setFont (juce::Font (s, juce::Font::bold | juce::Font::italic));
    g.drawText ("i", bounds, juce::Justification::centred, false);

    // A radius, taken from the font height: 11.6 gives about 6.5, a ring 13 px across in a 20 px
    // button.
    const auto ring = 0.56f * s;
    g.setColour (kAccentColour.withAlpha (shouldDrawButtonAsDown ? 1.0f : 0.85f));
    g.drawEllipse (juce::Rectangle<float> (2.0f * ring, 2.0f * ring).withCentre (bounds.getCentre()), 1.6f);
}
