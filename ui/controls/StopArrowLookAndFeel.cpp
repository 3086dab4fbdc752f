/*
 * Draws two arrow buttons and a label so that, set side by side, they read as one box. All three
 * get their background from fillBox and their outlines and text from accent, so a change of accent
 * recolours the whole stepper. Each button rounds only its outer corners and the label leaves its
 * sides open, which hides the joins. Disabled parts keep the same layers at lower alpha.
 */
#include "ui/controls/StopArrowLookAndFeel.h"

#include "ui/controls/StyleDrawing.h"

void StopArrowLookAndFeel::fillBox (juce::Graphics& g, const juce::Path& shape, const juce::Rectangle<float>& b,
                                    bool enabled) const
{
    const auto a = enabled ? 1.0f : 0.3f;
    const auto y = b.getY(), h = b.getHeight();

    // The layers go on in this order over the same shape. Enabled, the gradient is opaque and
    // hides this base; disabled, both are at 0.3 and together cover 1 - 0.7 * 0.7 = 0.51 of what
    // lies behind.
    g.setColour (juce::Colour (0xff030201u).withAlpha (a));
    g.fillPath (shape);
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff080a18u).withAlpha (a), y,
                                                       juce::Colour (0xff1a1308u).withAlpha (a), y + h));
    g.fillPath (shape);
    g.setColour (accent.withAlpha (enabled ? 0.09f : 0.03f));
    g.fillPath (shape);
    // Shades the top edge and fades out at 45% of the height, 9 pixels down in a box 20 high.
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::black.withAlpha (enabled ? 0.35f : 0.15f), y,
                                                       juce::Colours::transparentBlack, y + 0.45f * h));
    g.fillPath (shape);
}

void StopArrowLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                 bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto b = button.getLocalBounds().toFloat();
    const auto enabled = button.isEnabled();
    // The left arrow rounds the stepper's left end, the right arrow its right end.
    const auto left = button.getButtonText().startsWith ("<");

    juce::Path shape;
    // The flags run top left, top right, bottom left, bottom right. Any text not starting with "<"
    // is treated as the right arrow.
    shape.addRoundedRectangle (b.getX(), b.getY(), b.getWidth(), b.getHeight(), 4.0f, 4.0f,
                               left, ! left, left, ! left);
    fillBox (g, shape, b, enabled);

    // Alpha of the wide outer stroke: 0.08 disabled, 0.14 enabled, 0.3 pressed. Hovering leaves it
    // at 0.14 and only adds a light wash; pressed is tested first, so it wins over hover.
    auto s = 0.08f;
    if (enabled)
    {
        s = 0.14f;
        if (shouldDrawButtonAsDown)
        {
            g.setColour (accent.withAlpha (0.18f));
            g.fillPath (shape);
            s = 0.3f;
        }
        else if (shouldDrawButtonAsHighlighted)
        {
            g.setColour (accent.withAlpha (0.08f));
            g.fillPath (shape);
        }
    }

    // The wide faint stroke goes under the thin strong one. Both are centred on the bounds, so
    // half of each width falls outside them.
    g.setColour (accent.withAlpha (s));
    g.strokePath (shape, juce::PathStrokeType (2.0f));
    g.setColour (accent.withAlpha (! enabled ? 0.15f : shouldDrawButtonAsDown ? 0.9f : 0.55f));
    g.strokePath (shape, juce::PathStrokeType (1.0f));
}

void StopArrowLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto c = accent.brighter (0.4f);
    g.setColour (button.isEnabled() ? c : c.withMultipliedAlpha (0.5f));
    g.setFont (juce::Font (11.0f));
    styledraw::fittedText (g, button.getButtonText(), button.getLocalBounds(), juce::Justification::centred);
}

void StopArrowLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto b = label.getLocalBounds().toFloat();
    const auto enabled = label.isEnabled();

    juce::Path shape;
    shape.addRectangle (b);
    fillBox (g, shape, b, enabled);

    // Only top and bottom edges: the label joins the two arrow buttons into one box.
    g.setColour (accent.withAlpha (enabled ? 0.55f : 0.15f));
    // The half-pixel offset centres the 1-pixel line on a pixel row, which keeps it sharp.
    g.drawLine (b.getX(), b.getY() + 0.5f, b.getRight(), b.getY() + 0.5f, 1.0f);
    g.drawLine (b.getX(), b.getBottom() - 0.5f, b.getRight(), b.getBottom() - 0.5f, 1.0f);

    // During editing the text editor shows the text, so drawing it here as well would double it.
    if (label.isBeingEdited())
        return;

    const auto c = accent.brighter (0.4f);
    g.setColour (enabled ? c : c.withMultipliedAlpha (0.5f));
    g.setFont (label.getFont());
    const auto box = label.getLocalBounds();
    styledraw::fittedText (g, label.getText(), styledraw::rect (box.getX() + 2, box.getY(), box.getWidth() - 4,
                                                                box.getHeight()),
                           juce::Justification::centred);
}
