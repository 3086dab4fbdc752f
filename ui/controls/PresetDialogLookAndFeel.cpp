/*
 * Paints a dialog's box, buttons and text editors from one accent colour. The alert box takes a
 * detour: the framework's layout carries the title and the message together, so the title's glyphs
 * are stripped from a copy, the message is moved up, and the title is then drawn separately in its
 * own row. The height that this frees can be asked for separately, by laying out the same title
 * with a dummy message. Both calculations rely on the title and message fonts that the framework's
 * own layout uses.
 */
#include "ui/controls/PresetDialogLookAndFeel.h"

#include "ui/controls/StyleDrawing.h"

void PresetDialogLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                    bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // The caption alone decides, ignoring case: a button worded otherwise takes the accent, here
    // and in drawButtonText.
    const auto c = isCancelText (button.getButtonText()) ? juce::Colour (0xff304060u) : accent;
    const auto b = button.getLocalBounds().toFloat();
    const auto y = b.getY(), h = b.getHeight();
    const auto r = 0.38f * h;

    styledraw::fillVerticalGradient (g, juce::Colour (0xff050810u), y, juce::Colour (0xff0e0c06u), y + h, b, r);

    if (shouldDrawButtonAsHighlighted)
    {
        g.setColour (c.withAlpha (0.1f));
        g.fillRoundedRectangle (b, r);
    }
    if (shouldDrawButtonAsDown)
    {
        g.setColour (juce::Colours::black.withAlpha (0.25f));
        g.fillRoundedRectangle (b, r);
    }

    // Press wins over hover, and the glow follows the border: hovering gives k = 0.85 and a glow
    // of 0.18 * 0.85 = 0.153.
    const auto k = shouldDrawButtonAsDown ? 1.0f : shouldDrawButtonAsHighlighted ? 0.85f : 0.6f;
    styledraw::drawGlowAndBorder (g, b, c, 0.18f * k, k, r);
}

void PresetDialogLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool,
                                              bool shouldDrawButtonAsDown)
{
    const auto text = button.getButtonText();
    const auto base = isCancelText (text) ? juce::Colour (0xff708090u) : accent;
    g.setColour (base.brighter (0.3f).withAlpha (shouldDrawButtonAsDown ? 0.7f : 1.0f));
    g.setFont (juce::Font (12.0f, juce::Font::bold));

    const auto bounds = button.getLocalBounds();
    styledraw::fittedText (g, text,
                           styledraw::rect (bounds.getX() + 4, bounds.getY() + 1, bounds.getWidth() - 8,
                                            bounds.getHeight() - 2),
                           juce::Justification::centred);
}

namespace
{
// Shapes the text with the font and counts the glyphs, the unit in which messageOnly compares line
// starts. A character count could differ where a font joins letters.
int glyphCount (const juce::Font& font, const juce::String& text)
{
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    font.getGlyphPositions (text, glyphs, offsets);
    return glyphs.size();
}
} // namespace

juce::TextLayout PresetDialogLookAndFeel::messageOnly (const juce::TextLayout& layout, const juce::String& title)
{
    // The framework lays out the name, two line breaks and the message, and
    // counts the glyphs of each line from the start of that text. Lines of the
    // name keep their place but lose their glyphs; the message moves up to the
    // top of the layout. Width and justification stay, so it sits as before.
    const int titleGlyphs = glyphCount (getAlertWindowTitleFont(), title)
                            + 2 * glyphCount (getAlertWindowMessageFont(), "\n");

    // Works on a copy, so the window's own layout still holds its title for the next paint.
    juce::TextLayout message (layout);
    // Negative means that no message line has been met yet; the first one found sets the shift for
    // the whole layout.
    float top = -1.0f;
    for (auto& line : message)
    {
        // With a title of 6 glyphs and one glyph for each break, titleGlyphs is 8: lines starting
        // at 0 to 7 are emptied, and the line starting at 8 is the first of the message.
        if (line.stringRange.getStart() < titleGlyphs)
        {
            line.runs.clear();
            continue;
        }
        // lineOrigin lies on the baseline, so taking off the ascent gives the line's upper edge.
        if (top < 0.0f)
            top = line.lineOrigin.y - line.ascent;
    }

    // One shift for all lines keeps their spacing. If no message line was found, top is still -1
    // and jmax turns the shift into 0.
    for (auto& line : message)
        line.lineOrigin.y -= juce::jmax (0.0f, top);
    return message;
}

float PresetDialogLookAndFeel::titleLinesHeight (const juce::String& title)
{
    // Laid out as the framework lays out a window's texts, with a one-letter
    // message: where that letter's line starts.
    juce::AttributedString text;
    text.append (title, getAlertWindowTitleFont());
    text.append ("\n\nx", getAlertWindowMessageFont());
    text.setJustification (juce::Justification::centredTop);
    juce::TextLayout layout;
    // The width of 10000 px keeps an ordinary title from wrapping, so the result counts only the
    // line breaks written in the text.
    layout.createLayout (text, 1.0e4f);
    if (layout.getNumLines() == 0)
        return 0.0f;
    // The last line holds the "x"; its upper edge is found as in messageOnly, so both agree on
    // where a message starts.
    const auto& message = layout.getLine (layout.getNumLines() - 1);
    return juce::jmax (0.0f, message.lineOrigin.y - message.ascent);
}

void PresetDialogLookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert,
                                            const juce::Rectangle<int>& textArea, juce::TextLayout& textLayout)
{
    // The window's name holds its title, drawn once, by this style.
    auto message = messageOnly (textLayout, alert.getName());
    drawDialogBox (g, alert.getLocalBounds(), alert.getName(), textArea, message);
}

void PresetDialogLookAndFeel::drawDialogBox (juce::Graphics& g, juce::Rectangle<int> bounds, const juce::String& title,
                                             const juce::Rectangle<int>& textArea, juce::TextLayout& textLayout) const
{
    const auto b = bounds.toFloat();
    const auto x = b.getX(), y = b.getY(), w = b.getWidth(), h = b.getHeight();

    g.setColour (juce::Colour (0xff0a0c1au));
    g.fillRoundedRectangle (b, 8.0f);
    styledraw::fillVerticalGradient (g, juce::Colour (0xff0e1228u).withAlpha (0.6f), y,
                                     juce::Colour (0xff060810u).withAlpha (0.6f), y + h, b, 8.0f);

    g.setColour (accent.withAlpha (0.15f));
    g.drawRoundedRectangle (x - 1.0f, y - 1.0f, w + 2.0f, h + 2.0f, 9.0f, 2.0f);
    g.setColour (accent.withAlpha (0.65f));
    // The half-pixel inset keeps nearly all of the 1.2 px stroke inside the window, as 0.6 px
    // falls on either side of its path.
    g.drawRoundedRectangle (styledraw::rect (x + 0.5f, y + 0.5f, w - 1.0f, h - 1.0f), 8.0f, 1.2f);
    g.setColour (accent.withAlpha (0.85f));
    g.fillRoundedRectangle (styledraw::rect (x + 1.0f, y + 1.0f, w - 2.0f, 3.0f), 2.0f);

    g.setColour (accent.brighter (0.2f));
    g.setFont (juce::Font (14.0f, juce::Font::bold));
    g.drawText (title, styledraw::rect (textArea.getX(), textArea.getY(), textArea.getWidth(), 22),
                juce::Justification::centredLeft, true);

    // The title row takes 22 px and a 2 px gap follows, so a text area 100 px high leaves 76 px
    // for the message.
    textLayout.draw (g, styledraw::rect ((float) textArea.getX(), (float) textArea.getY() + 24.0f,
                                         (float) textArea.getWidth(), (float) textArea.getHeight() - 24.0f));
}

void PresetDialogLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor&)
{
    g.setColour (juce::Colour (0xff060914u));
    g.fillRoundedRectangle (styledraw::rect (0.0f, 0.0f, (float) width, (float) height), 4.0f);
}

void PresetDialogLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor&)
{
    g.setColour (accent.withAlpha (0.55f));
    // With a half-pixel inset, a 1 px stroke fills exactly the outermost pixel row and column
    // instead of blurring over two.
    g.drawRoundedRectangle (styledraw::rect (0.5f, 0.5f, (float) width - 1.0f, (float) height - 1.0f), 4.0f, 1.0f);
}
