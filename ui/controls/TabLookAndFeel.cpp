/*
 * Paints text buttons in one of three looks: disabled, lit or outlined. The background and text
 * methods both test the enabled state first and then styledraw::isLit on the button colour, so the
 * text always suits the body beneath it. Nothing is kept between calls, and neither the toggle
 * state nor a held mouse button changes the result.
 */
#include "ui/controls/TabLookAndFeel.h"

#include "ui/controls/StyleDrawing.h"

namespace
{
const juce::Colour kLitTextColour { 0xff07080fu };
} // namespace

void TabLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                           bool shouldDrawButtonAsHighlighted, bool)
{
    const auto b = button.getLocalBounds().toFloat();
    const auto x = b.getX(), y = b.getY(), w = b.getWidth(), h = b.getHeight();
    // Half a pixel in, so that a one pixel outline centred on this rectangle stays inside the
    // button.
    const auto inner = styledraw::rect (x + 0.5f, y + 0.5f, w - 1.0f, h - 1.0f);
    const auto bc = button.findColour (juce::TextButton::buttonColourId);

    if (! button.isEnabled())
    {
        g.setColour (juce::Colour (0xff08090fu));
        g.fillRoundedRectangle (b, 3.0f);
        g.setColour (juce::Colours::white.withAlpha (0.06f));
        g.drawRoundedRectangle (inner, 3.0f, 0.7f);
    }
    else if (styledraw::isLit (bc))
    {
        styledraw::fillVerticalGradient (g, bc.brighter (0.15f), y, bc.darker (0.15f), y + h, b, 3.0f);
        g.setColour (bc.withAlpha (0.3f));
        g.drawRoundedRectangle (x - 1.5f, y - 1.5f, w + 3.0f, h + 3.0f, 4.5f, 2.0f);
    }
    else
    {
        const auto t = button.findColour (juce::TextButton::textColourOnId);
        g.setColour (t.withAlpha (shouldDrawButtonAsHighlighted ? 0.18f : 0.09f));
        g.fillRoundedRectangle (b, 3.0f);
        g.setColour (t.withAlpha (0.55f));
        g.drawRoundedRectangle (inner, 3.0f, 1.0f);
    }
}

void TabLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto box = styledraw::buttonTextBox (button.getLocalBounds());

    if (! button.isEnabled())
    {
        g.setColour (juce::Colours::white.withAlpha (0.18f));
        g.setFont (juce::Font (13.0f));
        styledraw::fittedText (g, button.getButtonText(), box, juce::Justification::centred);
        return;
    }

    const auto bc = button.findColour (juce::TextButton::buttonColourId);
    const auto lit = styledraw::isLit (bc);
    const auto text = lit ? kLitTextColour.withAlpha (0.85f) : button.findColour (juce::TextButton::textColourOnId);
    g.setColour (text);
    g.setFont (juce::Font (styledraw::toggleFontHeight (button.getWidth())));

    // The icon hangs on this exact caption; a button with any other wording gets plain text.
    if (button.getButtonText() == "MIDI Enable")
        drawMidiEnable (g, button, text, lit, bc);
    else
        styledraw::fittedText (g, button.getButtonText(), box, juce::Justification::centred);
}

void TabLookAndFeel::drawMidiEnable (juce::Graphics& g, juce::TextButton& button, juce::Colour text, bool lit,
                                     juce::Colour bc)
{
    const auto W = (float) button.getWidth(), H = (float) button.getHeight();
    styledraw::fittedText (g, "MIDI", styledraw::rect (2, 0, (int) (0.65f * W) - 2, (int) H),
                           juce::Justification::centred);

    // The text takes the left 65% and the keys the rest, less 3 px at the right. With W = 100 the
    // keys start at 66 and each is (100 - 66 - 3) / 3, about 10.3 px wide.
    const auto kx = 0.65f * W + 1.0f, ky = 0.14f * H, kh = 0.72f * H;
    const auto kw = (W - kx - 3.0f) / 3.0f;

    g.setColour (text);
    // Each white key gives up half a pixel on both sides, which leaves a one pixel gap between
    // neighbours.
    for (int j = 0; j < 3; ++j)
        g.fillRect (styledraw::rect (kx + (float) j * kw + 0.5f, ky, kw - 1.0f, kh));

    // Black keys and the lower key gaps are cut out in the colour behind the icon.
    g.setColour (lit ? bc.brighter (0.15f) : juce::Colour (0xff07080fu));
    // The two inner edges between the three white keys, at kx + kw and kx + 2 * kw. A black key is
    // centred on each edge and covers the upper 55% of the key height.
    for (int j = 1; j <= 2; ++j)
    {
        const auto edge = kx + (float) j * kw;
        g.fillRect (styledraw::rect (edge - 0.275f * kw, ky, 0.55f * kw, 0.55f * kh));
        // Below the black key the one pixel gap is painted too, from 55% of the height down to the
        // keys' lower end.
        g.fillRect (styledraw::rect (edge - 0.5f, ky + 0.55f * kh, 1.0f, kh - 0.55f * kh));
    }
}
