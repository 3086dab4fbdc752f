/*
 * Paints the preset bar's buttons and its popup menu in one fixed cyan, with the state of each
 * button or row passed in by the framework. A button gets a raised panel, then an arrow glyph or a
 * left-aligned name. For the menu, the variants that take an options or item object unpack it and
 * forward to the plain ones, so the look of a background or a row is decided in one place. Nothing
 * is remembered between calls.
 */
#include "ui/controls/PresetLookAndFeel.h"

#include "ui/controls/Palette.h"
#include "ui/controls/StyleDrawing.h"

namespace
{
// The preset bar keeps its own fixed cyan, whatever the editor's accents.
const juce::Colour& kCyan = kAccentColour;
} // namespace

void PresetLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                              bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto b = button.getLocalBounds().toFloat();
    const auto x = b.getX(), y = b.getY(), w = b.getWidth(), h = b.getHeight();

    if (shouldDrawButtonAsDown)
        styledraw::drawRaisedPanel (g, b, juce::Colour (0xff030508u), juce::Colour (0xff0c0a04u));
    else
        styledraw::drawRaisedPanel (g, b, juce::Colour (0xff05060eu), juce::Colour (0xff181208u));

    // The hover tint is inset by 1.2 px on each side, so it stays off the panel's rim.
    const auto body = styledraw::rect (x + 1.2f, y + 1.2f, w - 2.4f, h - 2.4f);
    // k drives border and glow together: at rest 0.6 gives a glow of 0.09, hovering 0.8 gives
    // 0.12, and a press 1.0 gives 0.15. Press is tested first, so a pressed button gets no hover
    // tint.
    auto k = 0.6f;
    if (shouldDrawButtonAsDown)
    {
        k = 1.0f;
    }
    else if (shouldDrawButtonAsHighlighted)
    {
        k = 0.8f;
        g.setColour (kCyan.withAlpha (0.07f));
        g.fillRoundedRectangle (body, 5.0f);
    }

    styledraw::drawRaisedPanelOutline (g, b, kCyan, 0.15f * k, k);
}

void PresetLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool shouldDrawButtonAsDown)
{
    const auto bounds = button.getLocalBounds();
    g.setColour (juce::Colour (0xffe8c878u).withAlpha (shouldDrawButtonAsDown ? 0.75f : 1.0f));

    const auto text = button.getButtonText();
    // The previous and next buttons share this style; their captions become glyphs here and never
    // reach the name's layout below.
    if (styledraw::drawArrowGlyph (g, text, bounds.toFloat(), 0.16f * (float) bounds.getHeight(), 0.82f))
        return;

    // The right 22 px stay free for the arrow buttons that sit on the name button.
    g.setFont (juce::Font (12.0f, juce::Font::bold));
    // A button 160 px wide gives the name 160 - 16 - 22 = 122 px, from 8 to 130: the right side
    // keeps 8 px of padding besides the arrows' 22.
    styledraw::fittedText (g, text,
                           styledraw::rect (bounds.getX() + 8, bounds.getY() + 2,
                                            juce::jmax (0, bounds.getWidth() - 16) - 22, bounds.getHeight() - 4),
                           juce::Justification::centredLeft, 0.9f);
}

void PresetLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (kMenuBaseColour);
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff0c0e18u).withAlpha (0.6f), 0.0f,
                                                       kMenuBottomColour.withAlpha (0.6f), (float) height));
    g.fillRect (0, 0, width, height);

    // Two frames of one pixel each, cyan outside and dark blue inside; together they fill the 2 px
    // that getPopupMenuBorderSize reserves.
    g.setColour (kCyan.withAlpha (0.55f));
    g.drawRect (0, 0, width, height, 1);
    g.setColour (juce::Colour (0xff202850u).withAlpha (0.8f));
    g.drawRect (1, 1, juce::jmax (0, width - 2), juce::jmax (0, height - 2), 1);
}

void PresetLookAndFeel::drawPopupMenuBackgroundWithOptions (juce::Graphics& g, int width, int height,
                                                            const juce::PopupMenu::Options&)
{
    drawPopupMenuBackground (g, width, height);
}

void PresetLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                           bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                                           bool hasSubMenu, const juce::String& text, const juce::String&,
                                           const juce::Drawable*, const juce::Colour*)
{
    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    const auto cy = y + h / 2;

    // A separator has no text, tick or arrow, so it is finished here. In a row 10 px high at y =
    // 0, cy is 5: the dark band covers rows 4 to 6 and the cyan line row 5.
    if (isSeparator)
    {
        g.setColour (kMenuBorderColour);
        g.fillRect (x + 6, cy - 1, juce::jmax (0, w - 12), 3);
        g.setColour (kCyan.withAlpha (0.25f));
        g.fillRect (x + 6, cy, juce::jmax (0, w - 12), 1);
        return;
    }

    // A disabled row under the mouse is not lit: it gets neither the band nor the bright text.
    const auto lit = isHighlighted && isActive;
    if (lit)
    {
        g.setGradientFill (juce::ColourGradient::vertical (kMenuHighlightTopColour, (float) y,
                                                           juce::Colour (0xff180e30u), (float) (y + h)));
        g.fillRect (area);
        g.setColour (kCyan);
        g.fillRect (x, y, 4, h);
        g.setColour (kCyan.withAlpha (0.35f));
        g.fillRect (x + 4, y, juce::jmax (0, w - 4), 1);
        g.fillRect (x + 4, y + h - 1, juce::jmax (0, w - 4), 1);
    }

    // Both dots are centred 12 px from the left edge, and the larger ends at 15 px, clear of the
    // ticked text's inset of 22.
    if (isTicked)
    {
        g.setColour (kCyan);
        g.fillEllipse ((float) x + 9.0f, (float) cy - 3.0f, 6.0f, 6.0f);
        g.setColour (juce::Colour (0xff80e8ffu).withAlpha (0.6f));
        g.fillEllipse ((float) x + 10.5f, (float) cy - 1.5f, 3.0f, 3.0f);
    }

    if (hasSubMenu)
    {
        // The triangle spans 11 to 6 px from the right edge, with its tip to the right.
        const auto ex = (float) (x + w - 11);
        juce::Path arrow;
        arrow.addTriangle (ex, (float) cy - 4.0f, ex + 5.0f, (float) cy, ex, (float) cy + 4.0f);
        g.setColour (kCyan.withAlpha (isHighlighted ? 0.95f : 0.55f));
        g.fillPath (arrow);
    }

    const auto inset = isTicked ? 22 : 14;
    g.setColour (! isActive ? juce::Colour (0xff202850u) : lit ? juce::Colour (0xff80e8ffu) : juce::Colour (0xff80b8e0u));
    g.setFont (juce::Font (12.5f));
    // In an unticked row 200 px wide the text runs from 14 to 192. With a submenu it gives up 10
    // px and ends at 182, 7 px before the arrow starts.
    g.drawText (text, styledraw::rect (x + inset, y, juce::jmax (0, w - inset) + (hasSubMenu ? 0 : 10) - 18, h),
                juce::Justification::centredLeft, true);
}

// An item with a submenu shows the arrow if its ID is 0, even when that submenu is empty; with any
// other ID the submenu needs at least one entry.
void PresetLookAndFeel::drawPopupMenuItemWithOptions (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                      bool isHighlighted, const juce::PopupMenu::Item& item,
                                                      const juce::PopupMenu::Options&)
{
    // The preset menu ignores item colours: every entry is drawn in the bar's cyan.
    const auto hasSubMenu = item.subMenu != nullptr && (item.itemID == 0 || item.subMenu->getNumItems() > 0);
    drawPopupMenuItem (g, area, item.isSeparator, item.isEnabled, isHighlighted, item.isTicked, hasSubMenu,
                       item.text, item.shortcutKeyDescription, item.image.get(), nullptr);
}

void PresetLookAndFeel::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                    const juce::String& sectionName)
{
    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();

    g.setColour (juce::Colour (0xff0a0e20u));
    g.fillRect (area);
    g.setColour (kCyan);
    g.fillRect (x, y, 3, h);
    g.setColour (kCyan.withAlpha (0.18f));
    g.fillRect (x, y + h - 1, w, 1);

    g.setColour (kCyan.withAlpha (0.75f));
    g.setFont (juce::Font (9.5f, juce::Font::bold));
    // The name starts 10 px in, past the 3 px bar, and stops 6 px before the right edge.
    g.drawText (sectionName, styledraw::rect (x + 10, y, juce::jmax (0, w - 10) - 6, h),
                juce::Justification::centredLeft, true);
}

void PresetLookAndFeel::drawPopupMenuUpDownArrow (juce::Graphics& g, int width, int height, bool isScrollUpArrow)
{
    const auto cx = (float) width / 2.0f, cy = (float) height / 2.0f;
    // The flat side faces away from the way the list scrolls.
    const auto d = isScrollUpArrow ? 2.25f : -2.25f;

    juce::Path arrow;
    // For scrolling up in a strip 20 px high, the base lies at 12.25 and the tip at 7.75; a
    // negative d swaps the two, and the arrow points down.
    arrow.addTriangle (cx - 7.0f, cy + d, cx + 7.0f, cy + d, cx, cy - d);
    g.setColour (kCyan.withAlpha (0.6f));
    g.fillPath (arrow);
}

// Must match the two one-pixel frames of drawPopupMenuBackground: with a smaller border, rows
// could paint over the inner frame.
int PresetLookAndFeel::getPopupMenuBorderSize()
{
    return 2;
}
