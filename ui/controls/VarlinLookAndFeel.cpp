/*
 * Draws scroll bars, toggle buttons, popup menus, combo boxes and rotary sliders, and shows note
 * lengths such as "16nt" as a fraction, with a note symbol in menus. The combo box and menu
 * methods store the outline colour of the box at hand in the shared accent, which later drawing
 * reads when it has no colour of its own, so the order of painting matters. In menus,
 * useMenuAccent puts menuAccent ahead of it. Combo box text is split between two methods:
 * positionComboBoxText hides the label's text in just the cases where drawComboBox paints the
 * fraction itself.
 */
#include "ui/controls/VarlinLookAndFeel.h"

#include "ui/controls/StyleDrawing.h"

#include <cmath>

namespace
{
// The value is the number below the fraction line, so 16 stands for 1/16. It stays 0 when no
// leading digit was found.
struct NoteUnit
{
    int value = 0;
    juce::String suffix; // "", "." (dotted) or "t" (triplet)
};

// Splits "16nd" into 16 and "."; false for texts without a note-unit ending
// or without a positive leading number.
bool parseNoteUnit (const juce::String& text, NoteUnit& out)
{
    auto t = text.trim();
    int drop = 0;

    if (t.endsWith ("nd"))      { out.suffix = "."; drop = 2; }
    else if (t.endsWith ("nt")) { out.suffix = "t"; drop = 2; }
    else if (t.endsWith ("n"))  { out.suffix = {};  drop = 1; }
    else return false;

    // Leading digits only, capped so a long run of digits cannot overflow.
    auto rest = t.dropLastCharacters (drop);
    // The suffix is already set by now, so a caller must not use the result after a false return:
    // "and" leaves "." and 0 behind.
    int v = 0;
    // The cap is tested before each digit is added, so the largest result is 999999999, which fits
    // an int. Reading stops at the first character that is not a digit, so "16 n" still gives 16.
    for (auto p = rest.getCharPointer(); p.isDigit() && v < 100000000; ++p)
        v = v * 10 + (int) (*p - '0');

    out.value = v;
    return v > 0;
}

juce::Colour outlineOf (const juce::ComboBox& box)
{
    return box.findColour (juce::ComboBox::outlineColourId);
}

// Gives null when the menu has no target component or the target is not a combo box, so callers
// test the result before use.
juce::ComboBox* comboTargetOf (const juce::PopupMenu::Options& options)
{
    return dynamic_cast<juce::ComboBox*> (options.getTargetComponent());
}

// Angles are in radians, clockwise from twelve o'clock. The butt ends stop the stroke exactly at
// both angles, so a wide glow and the thin line over it end together.
void strokeArc (juce::Graphics& g, float cx, float cy, float radius, float from, float to, float thickness)
{
    juce::Path arc;
    arc.addCentredArc (cx, cy, radius, radius, 0.0f, from, to, true);
    g.strokePath (arc, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
}
} // namespace

VarlinLookAndFeel::VarlinLookAndFeel() = default;

//==============================================================================
juce::String VarlinLookAndFeel::noteUnitToFraction (const juce::String& text)
{
    NoteUnit unit;
    // Other texts pass through unchanged: "8nt" becomes "1/8t", while "Off" stays "Off".
    if (! parseNoteUnit (text, unit))
        return text;

    return "1/" + juce::String (unit.value) + unit.suffix;
}

// Looser than parseNoteUnit, as the digit may stand anywhere. "x2n" passes here but does not
// parse; it is still shown, because noteUnitToFraction hands it back unchanged and drawComboBox
// draws that in place of the hidden label text.
bool VarlinLookAndFeel::isNoteUnitText (const juce::String& text)
{
    auto t = text.trim();
    return (t.endsWith ("nd") || t.endsWith ("nt") || t.endsWith ("n")) && t.containsAnyOf ("0123456789");
}

// Width of the strip at the right that holds the divider and the arrow. It shrinks from 18 to 10
// px when the fraction is wider than w - 28: at w = 50, anything over 22 px. The font measured
// here must stay the one drawComboBox uses for the fraction, or the choice no longer fits the
// text.
int VarlinLookAndFeel::comboArrowZoneWidth (int w, const juce::String& text)
{
    if (isNoteUnitText (text))
    {
        const auto fractionWidth = juce::Font (11.0f).getStringWidthFloat (noteUnitToFraction (text));
        if ((float) (w - 28) < fractionWidth)
            return 10;
    }
    return 18;
}

//==============================================================================
void VarlinLookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar&, int x, int y, int width, int height,
                                       bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                                       bool, bool)
{
    g.setColour (juce::Colour (0xff141628u));
    g.fillRect (x, y, width, height);

    // The track is already painted, so a bar with nothing to scroll still shows as an empty strip.
    if (thumbSize <= 0)
        return;

    // The thumb is inset 2 px on either side across the track and runs its full thumbSize along
    // it: a vertical bar 12 px wide gets a thumb 8 px wide.
    const auto thumb = isScrollbarVertical
        ? styledraw::rect ((float) x + 2.0f, (float) (y + thumbStartPosition), (float) width - 4.0f, (float) thumbSize)
        : styledraw::rect ((float) (x + thumbStartPosition), (float) y + 2.0f, (float) thumbSize, (float) height - 4.0f);

    g.setColour (juce::Colour (0xff6030a0u));
    g.fillRoundedRectangle (thumb, 3.0f);
    // The thumb outline keeps the fixed cyan even when the accent changes.
    g.setColour (kAccentColour.withAlpha (0.5f));
    g.drawRoundedRectangle (styledraw::rect (thumb.getX() + 0.5f, thumb.getY() + 0.5f,
                                         thumb.getWidth() - 1.0f, thumb.getHeight() - 1.0f), 3.0f, 1.0f);
}

//==============================================================================
void VarlinLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                              bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto bounds = button.getLocalBounds().toFloat();
    const auto x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    const auto r = 0.18f * juce::jmin (w, h);
    // Made opaque because the LED disc below takes its alpha from this colour through brighter;
    // the other uses set their own alpha.
    const auto b = button.findColour (juce::TextButton::textColourOnId).withAlpha (1.0f);

    if (button.getToggleState())
    {
        const auto centre = bounds.getCentre();
        // The glow fades out from the centre towards the left edge, over half the button's width.
        // It has to come before the body, which is painted over it and leaves the 3 px rim outside
        // the bounds to the glow.
        g.setGradientFill (juce::ColourGradient (b.withAlpha (0.35f), centre, b.withAlpha (0.0f),
                                                 { x, centre.y }, true));
        g.fillRoundedRectangle (x - 3.0f, y - 3.0f, w + 6.0f, h + 6.0f, r + 2.0f);

        g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff1a1a1au), y,
                                                           juce::Colour (0xff0d0d0du), y + h));
        g.fillRoundedRectangle (bounds, r);

        g.setGradientFill (juce::ColourGradient::vertical (b.withAlpha (0.18f), y, b.withAlpha (0.0f), y + 0.35f * h));
        g.fillRoundedRectangle (x, y, w, 0.35f * h, r);

        g.setColour (b.withAlpha (0.55f));
        g.drawRoundedRectangle (styledraw::rect (x + 0.5f, y + 0.5f, w - 1.0f, h - 1.0f), r, 1.0f);

        // The LED grows with the button up to a radius of 5 px. A height of 20 gives q = 2.8 and a
        // reach of 6.16; from about 36 px on, q stays 5 and the reach 11, which is again 2.2 times
        // q.
        auto q = 0.14f * h, reach = 2.2f * q;
        if (q >= 5.0f) { q = 5.0f; reach = 11.0f; }
        const juce::Point<float> led { x + w - q - 4.0f, y + q + 4.0f };

        g.setGradientFill (juce::ColourGradient (b.withAlpha (0.7f), led, b.withAlpha (0.0f),
                                                 led.translated (reach, 0.0f), true));
        // The halo has a radius of 1.5 q but its gradient runs to 2.2 q, so about 0.22 of alpha is
        // left at the rim.
        g.fillEllipse (juce::Rectangle<float> (3.0f * q, 3.0f * q).withCentre (led));
        g.setColour (b.brighter (0.5f));
        g.fillEllipse (juce::Rectangle<float> (2.0f * q, 2.0f * q).withCentre (led));
        g.setColour (juce::Colours::white.withAlpha (0.8f));
        g.fillEllipse (led.x - 0.45f * q, led.y - 0.6f * q, 0.7f * q, 0.55f * q);
    }
    else
    {
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff111111u), y,
                                                           juce::Colour (0xff1e1e1eu), y + h));
        g.fillRoundedRectangle (bounds, r);

        g.setColour (juce::Colours::black.withAlpha (0.6f));
        // A dark line along the top and a light one along the bottom make the button look sunken.
        // Both start and end r in from the sides, clear of the rounded corners.
        g.drawLine (x + r, y + 0.5f, x + w - r, y + 0.5f, 1.0f);
        g.setColour (juce::Colours::white.withAlpha (0.08f));
        g.drawLine (x + r, y + h - 0.5f, x + w - r, y + h - 0.5f, 1.0f);

        g.setColour (juce::Colours::white.withAlpha (shouldDrawButtonAsHighlighted ? 0.15f : 0.07f));
        g.drawRoundedRectangle (styledraw::rect (x + 0.5f, y + 0.5f, w - 1.0f, h - 1.0f), r, 0.8f);

        // Same size and place as the lit LED above, so that it does not jump when the button is
        // toggled. A change to one needs the same change to the other.
        const auto q = juce::jmin (0.14f * h, 5.0f);
        g.setColour (juce::Colours::white.withAlpha (0.12f));
        g.fillEllipse (juce::Rectangle<float> (2.0f * q, 2.0f * q).withCentre ({ x + w - q - 4.0f, y + q + 4.0f }));
    }

    // Comes last so that it darkens the body and the LED alike, in either toggle state.
    if (shouldDrawButtonAsDown)
    {
        g.setColour (juce::Colours::black.withAlpha (0.25f));
        g.fillRoundedRectangle (bounds, r);
    }
}

void VarlinLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto on = button.getToggleState();
    g.setColour (button.findColour (on ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId));
    g.setFont (juce::Font (10.5f, juce::Font::bold));

    auto box = button.getLocalBounds();
    box = { box.getX() + 2, box.getY() + 1, juce::jmax (0, box.getWidth() - 4), juce::jmax (0, box.getHeight() - 2) };

    if (on)
    {
        // Leave room for the LED in the top-right corner.
        const auto q = 0.14f * (float) button.getHeight();
        // The room taken is the LED's diameter plus 5 px, and 15 is that sum at the largest
        // radius. A height of 20 gives q = 2.8 and takes 10 px. As the text is centred, it moves
        // left while the button is on.
        box.setWidth (juce::jmax (0, box.getWidth() - (q < 5.0f ? (int) (2.0f * q + 5.0f) : 15)));
    }

    g.drawFittedText (button.getButtonText(), box, juce::Justification::centred, 1);
}

//==============================================================================
void VarlinLookAndFeel::drawPopupMenuBackgroundWithOptions (juce::Graphics& g, int width, int height,
                                                            const juce::PopupMenu::Options& options)
{
    juce::Colour outline;
    // A fixed menu accent wins. Otherwise the target box's outline is used and kept in accent, and
    // a menu without a combo box takes whatever accent held before.
    if (useMenuAccent)
    {
        outline = menuAccent;
    }
    else
    {
        if (auto* box = comboTargetOf (options))
            accent = outlineOf (*box);
        outline = accent;
    }

    g.fillAll (kMenuBaseColour);
    g.setGradientFill (juce::ColourGradient::vertical (kMenuTopColour.withAlpha (0.7f), 0.0f,
                                                       kMenuBottomColour.withAlpha (0.7f), (float) height));
    g.fillRect (0, 0, width, height);

    g.setColour (outline.withAlpha (0.5f));
    g.drawRect (0, 0, width, height, 1);
    g.setColour (kMenuBorderColour);
    g.drawRect (1, 1, juce::jmax (0, width - 2), juce::jmax (0, height - 2), 1);
}

void VarlinLookAndFeel::drawMenuItemHighlight (juce::Graphics& g, juce::Rectangle<int> area, juce::Colour c) const
{
    g.setGradientFill (juce::ColourGradient::vertical (kMenuHighlightTopColour, (float) area.getY(),
                                                       kMenuHighlightBottomColour, (float) area.getBottom()));
    g.fillRect (area);
    g.setColour (c);
    g.fillRect (area.getX(), area.getY(), 3, area.getHeight());
}

// The dot covers 8 to 14 px from the left edge, which is why ticked items start their text at 20
// px instead of 10.
void VarlinLookAndFeel::drawMenuItemTick (juce::Graphics& g, juce::Rectangle<int> area, juce::Colour c) const
{
    g.setColour (c);
    g.fillEllipse ((float) area.getX() + 8.0f, (float) (area.getY() + area.getHeight() / 2 - 3), 6.0f, 6.0f);
}

void VarlinLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                           bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                                           bool, const juce::String& text, const juce::String&,
                                           const juce::Drawable*, const juce::Colour* textColour)
{
    // An item's own colour comes first, then the fixed menu accent, then the shared accent.
    const auto c = textColour != nullptr ? *textColour : (useMenuAccent ? menuAccent : accent);
    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();

    if (isSeparator)
    {
        g.setColour (kMenuBorderColour);
        // A dark bar two pixels high; the tinted line then covers its lower pixel, which leaves a
        // dark edge above a faint coloured one.
        g.fillRect (x + 4, y + h / 2 - 1, juce::jmax (0, w - 8), 2);
        g.setColour (c.withAlpha (0.2f));
        g.fillRect (x + 4, y + h / 2, juce::jmax (0, w - 8), 1);
        return;
    }

    juce::Colour textCol;
    // A disabled item gets no highlight even under the mouse and keeps its dimmed text.
    if (isHighlighted && isActive)
    {
        drawMenuItemHighlight (g, area, c);
        textCol = c.brighter (0.5f);
    }
    else
    {
        textCol = isActive ? c.brighter (0.2f) : c.darker (1.2f).withAlpha (0.5f);
    }

    if (isTicked)
        drawMenuItemTick (g, area, c);

    const auto inset = isTicked ? 20 : 10;
    g.setColour (textCol);
    g.setFont (juce::Font (0.58f * (float) h));
    // The text keeps 6 px free at the right: an unticked item 100 px wide leaves 100 - 10 - 6 = 84
    // px. The inner limit and the outer one keep the width from going negative in a very narrow
    // menu.
    g.drawText (text, x + inset, y, juce::jmax (0, juce::jmax (0, w - inset) - 6), h,
                juce::Justification::centredLeft, true);
}

void VarlinLookAndFeel::drawPopupMenuItemWithOptions (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                      bool isHighlighted, const juce::PopupMenu::Item& item,
                                                      const juce::PopupMenu::Options& options)
{
    // Set again for each item, since another box may have been painted since the menu's background
    // and left its own colour in accent.
    if (auto* box = comboTargetOf (options))
        accent = outlineOf (*box);

    // A default colour, which is transparent black, marks an item that was given none. The pointer
    // below stays null in that case, so that drawPopupMenuItem falls back to the accents by
    // itself.
    const auto hasOwnColour = item.colour != juce::Colour();
    const auto c = hasOwnColour ? item.colour : (useMenuAccent ? menuAccent : accent);
    const auto* ownColour = hasOwnColour ? &item.colour : nullptr;

    if (item.isSeparator)
    {
        drawPopupMenuItem (g, area, true, true, false, false, false, {}, {}, nullptr, ownColour);
        return;
    }

    // The highlight and tick are painted here because drawNoteUnitItem adds only the symbol and
    // the text, and both must lie on top of the highlight.
    if (isHighlighted && item.isEnabled)
        drawMenuItemHighlight (g, area, c);
    if (item.isTicked)
        drawMenuItemTick (g, area, c);

    if (drawNoteUnitItem (g, area, item.text, c, isHighlighted, item.isEnabled, item.isTicked))
        return;

    const auto hasSubMenu = item.subMenu != nullptr && (item.itemID == 0 || item.subMenu->getNumItems() > 0);
    drawPopupMenuItem (g, area, false, item.isEnabled, isHighlighted, item.isTicked, hasSubMenu,
                       item.text, item.shortcutKeyDescription, item.image.get(), ownColour);
}

int VarlinLookAndFeel::getPopupMenuBorderSize()
{
    // Room for the two one pixel frames that drawPopupMenuBackgroundWithOptions draws, so that the
    // items do not cover them.
    return 2;
}

// Draws a note symbol with its fraction beside it. Returns false before painting anything when the
// text is not a note unit, and the caller then draws a plain item.
bool VarlinLookAndFeel::drawNoteUnitItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                          const juce::String& text, const juce::Colour& colour,
                                          bool isHighlighted, bool isActive, bool isTicked)
{
    NoteUnit unit;
    if (! parseNoteUnit (text, unit))
        return false;

    const auto n = unit.value;
    const auto x = (float) area.getX(), y = (float) area.getY();
    const auto w = (float) area.getWidth(), h = (float) area.getHeight();
    const auto halfH = (float) (area.getHeight() / 2);

    const auto g0 = x + (isTicked ? 20.0f : 6.0f);
    // The symbol is scaled from the row height. For a row of 26 px, S is 15.6, the head is about
    // 8.1 by 5.9 px with its centre 17.4 px down, and the stem ends about 4.1 px below the row's
    // top.
    const auto S = 0.6f * h;
    const auto headW = 0.52f * S, headH = 0.38f * S;
    const juce::Point<float> head { g0 + 8.0f, y + halfH + 0.28f * S };
    // The stem stands slightly inside the head's right rim (0.44 of the width, where the rim is at
    // 0.5) and starts within the head's height, so the two join without a gap.
    const auto sx = head.x + 0.44f * headW;
    const auto stemBottom = head.y - 0.3f * headH;
    const auto top = head.y - 0.85f * S;

    const auto col = isActive ? colour.brighter (isHighlighted ? 0.5f : 0.2f)
                              : colour.darker (1.2f).withAlpha (0.5f);
    g.setColour (col);

    const auto headRect = juce::Rectangle<float> (headW, headH).withCentre (head);
    auto flags = 0;

    // A whole note is an open head without a stem, a half note an open head with one, and all
    // others have a filled head.
    if (n == 1)
    {
        g.drawEllipse (headRect, 1.4f);
    }
    else if (n == 2)
    {
        g.drawEllipse (headRect, 1.3f);
        g.drawLine (sx, stemBottom, sx, top, 1.2f);
    }
    else
    {
        g.fillEllipse (headRect);
        g.drawLine (sx, stemBottom, sx, top, 1.2f);
        // One flag from 8 up and one more at each doubling, with five from 128 on. A quarter note
        // has none, and a value in between takes the lower step: 12 gets one flag, like 8.
        flags = n >= 128 ? 5 : n >= 64 ? 4 : n >= 32 ? 3 : n >= 16 ? 2 : n >= 8 ? 1 : 0;

        for (int j = 0; j < flags; ++j)
        {
            const auto fy = top + (float) j * 0.2f * S;
            g.drawLine (sx, fy, sx + 0.55f * headW, fy + 0.15f * S, 1.3f);
        }
    }

    if (unit.suffix == ".")
    {
        const auto radius = 0.13f * S;
        // The dot starts 0.72 of a head width right of the head's centre, clear of the rim at 0.5,
        // and is level with that centre.
        g.fillEllipse (head.x + 0.72f * headW, head.y - radius, 2.0f * radius, 2.0f * radius);
    }
    else if (unit.suffix == "t")
    {
        const auto f3 = 0.38f * h;
        g.setColour (col.withAlpha (0.9f));
        g.setFont (juce::Font (f3));
        // The triplet's 3 ends 2 px left of the stem and is centred on the height of the stem's
        // top, away from the flags on the right.
        g.drawText ("3", (int) (sx - 1.4f * f3 - 2.0f), (int) (top - 0.6f * f3), (int) (1.4f * f3), (int) (1.2f * f3),
                    juce::Justification::centredRight, true);
        // Back to the full colour, as the fraction below is drawn with it too.
        g.setColour (col);
    }

    const auto textX = g0 + 24.0f;
    g.setFont (juce::Font (0.52f * h));
    g.drawText (noteUnitToFraction (text), styledraw::rect (textX, y, x + w - textX - 4.0f, h),
                juce::Justification::centredLeft, true);
    return true;
}

//==============================================================================
void VarlinLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown,
                                      int, int, int, int, juce::ComboBox& box)
{
    const auto enabled = box.isEnabled();
    const auto a = enabled ? 1.0f : 0.3f;
    const auto o = outlineOf (box);
    // Kept for drawing that has no box to ask, such as a slider that is not an AccentedSlider,
    // which therefore takes the outline of the box handled last.
    accent = o;

    const auto w = (float) width, h = (float) height;

    g.setColour (juce::Colour (0xff030201u).withAlpha (a));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 4.0f);

    const auto inner = styledraw::rect (1.0f, 1.0f, w - 2.0f, h - 2.0f);
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff080a18u).withAlpha (a), 0.0f,
                                                       juce::Colour (0xff1a1308u).withAlpha (a), h));
    g.fillRoundedRectangle (inner, 3.0f);
    // A thin wash of the outline colour over the dark gradient, followed by a shadow that fades
    // out 45% of the way down. The order counts, as each layer is translucent and tints those
    // below it.
    g.setColour (o.withAlpha (enabled ? 0.09f : 0.03f));
    g.fillRoundedRectangle (inner, 3.0f);
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::black.withAlpha (enabled ? 0.35f : 0.15f), 0.0f,
                                                       juce::Colours::transparentBlack, 0.45f * h));
    g.fillRoundedRectangle (inner, 3.0f);

    g.setColour (o.withAlpha (! enabled ? 0.08f : isButtonDown ? 0.3f : 0.14f));
    g.drawRoundedRectangle (-0.5f, -0.5f, w + 1.0f, h + 1.0f, 4.5f, 2.0f);
    g.setColour (o.withAlpha (! enabled ? 0.15f : isButtonDown ? 0.9f : 0.55f));
    g.drawRoundedRectangle (styledraw::rect (0.6f, 0.6f, w - 1.2f, h - 1.2f), 4.0f, 1.0f);

    const auto text = box.getText();
    const auto z = comboArrowZoneWidth (width, text);

    g.setColour (o.withAlpha (enabled ? 0.28f : 0.1f));
    g.fillRect (w - (float) z, 3.0f, 1.0f, juce::jmax (0.0f, h - 6.0f));

    const auto small = z < 14;
    const auto halfH = small ? 1.75f : 2.25f, halfW = small ? 2.5f : 3.5f, arrowW = small ? 5.0f : 7.0f;
    // Centres the arrow in its zone: with w = 100 and z = 18 it runs from 87.5 to 94.5, around 91.
    // arrowW has to stay twice halfW, or the tip moves off the middle.
    const auto ax = w - (float) z / 2.0f - halfW, ay = h / 2.0f + 0.5f;
    juce::Path arrow;
    arrow.addTriangle (ax, ay - halfH, ax + arrowW, ay - halfH, ax + halfW, ay + halfH);
    g.setColour (o.withAlpha (! enabled ? 0.2f : isButtonDown ? 1.0f : 0.85f));
    g.fillPath (arrow);

    if (isNoteUnitText (text))
    {
        g.setColour (o.withAlpha (enabled ? 0.9f : 0.35f));
        g.setFont (juce::Font (11.0f));
        // Starts 4 px in and ends 2 px before the divider, whichever width the arrow zone has.
        g.drawText (noteUnitToFraction (text), 4, 0, juce::jmax (0, width - z - 6), height,
                    juce::Justification::centred, true);
    }
}

void VarlinLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The label ends 20 px from the right, 2 px short of the wide arrow zone. It can ignore the
    // narrow zone, which is chosen only for note units, and their label text is hidden.
    label.setBounds (4, 1, juce::jmax (0, box.getWidth() - 24), juce::jmax (0, box.getHeight() - 2));
    label.setFont (juce::Font (11.0f));
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    // A note unit is drawn as a fraction by drawComboBox, so the label hides its raw text.
    label.setColour (juce::Label::textColourId, isNoteUnitText (box.getText()) ? juce::Colours::transparentBlack
                                                                               : outlineOf (box).brighter (0.4f));
}

juce::PopupMenu::Options VarlinLookAndFeel::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label)
{
    // Set before the menu opens, so that its first paint already has this box's colour.
    accent = outlineOf (box);
    return LookAndFeel_V4::getOptionsForComboBoxPopupMenu (box, label).withStandardItemHeight (26);
}

//==============================================================================
juce::Colour VarlinLookAndFeel::accentOf (const juce::Slider& slider) const
{
    // A slider with a colour of its own keeps it, whatever box was drawn last; others share the
    // accent.
    if (auto* own = dynamic_cast<const AccentedSlider*> (&slider))
        return own->accent;

    return accent;
}

void VarlinLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                          float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    const auto a = slider.isEnabled() ? 1.0f : 0.3f;
    const auto tint = accentOf (slider);
    const auto cx = (float) x + (float) width / 2.0f, cy = (float) y + (float) height / 2.0f;
    // For a 60 px square, R is 27.5, the knob's radius K is 19.8 and the arc's radius A is 24.75.
    // The limit at 0 keeps the radii from going negative in an area under 5 px.
    const auto R = juce::jmax (0.0f, (float) juce::jmin (width, height) / 2.0f - 2.5f);
    const auto K = 0.72f * R, A = 0.9f * R;
    const auto start = rotaryStartAngle, end = rotaryEndAngle;
    // A slider holding NaN draws at its start rather than hand NaN to the renderer.
    const auto angle = start + (std::isfinite (sliderPos) ? sliderPos : 0.0f) * (end - start);

    g.setGradientFill (juce::ColourGradient (juce::Colours::transparentBlack, cx, cy,
                                             juce::Colour (0x50000000u).withMultipliedAlpha (a), cx, cy + R + 2.0f, true));
    g.fillEllipse (cx - R, cy - R + 3.0f, 2.0f * R, 2.0f * R);

    g.setColour (tint.withAlpha (0.18f * a));
    strokeArc (g, cx, cy, A, start, end, 2.0f);

    auto arcFrom = start, arcTo = angle;
    bool hasArc;
    // With this property set the arc grows from the middle instead of the start. With a range of
    // -2 to 2, an angle of 1 fills 0 to 1 and an angle of -1 fills -1 to 0; sorting the two ends
    // keeps arcFrom the smaller. Exactly at the middle there is no arc.
    if ((bool) slider.getProperties().getWithDefault ("centerFill", false))
    {
        const auto mid = start + 0.5f * (end - start);
        arcFrom = juce::jmin (angle, mid);
        arcTo = juce::jmax (angle, mid);
        hasArc = angle != mid;
    }
    else
    {
        hasArc = angle > start;
    }

    if (hasArc)
    {
        g.setColour (tint.withAlpha (0.22f * a));
        strokeArc (g, cx, cy, A, arcFrom, arcTo, 4.5f);
        g.setColour (tint.withAlpha (0.95f * a));
        strokeArc (g, cx, cy, A, arcFrom, arcTo, 2.0f);
    }

    // With a radius of 0 the two gradient points would coincide, so the body is left out.
    if (K > 0.0f)
    {
        const auto bodyDark = kKnobBodyColour.withAlpha (a);
        // The gradient starts up and to the left of the centre, as if lit from there, and reaches
        // the dark body colour at 55% of its length.
        juce::ColourGradient body (tint.withMultipliedBrightness (0.18f).withMultipliedSaturation (0.5f).withAlpha (a),
                                   cx - 0.3f * K, cy - 0.3f * K, bodyDark, cx + 0.5f * K, cy + 0.5f * K, true);
        body.addColour (0.55, bodyDark);
        g.setGradientFill (body);
        g.fillEllipse (cx - K, cy - K, 2.0f * K, 2.0f * K);
        g.setColour (tint.withAlpha (0.15f * a));
        g.drawEllipse (cx - K, cy - K, 2.0f * K, 2.0f * K, 0.8f);
    }

    const auto pointAt = [&] (float radius) {
        // Angle 0 points straight up and grows clockwise, hence sine for x and minus cosine for y:
        // at 0 the point is (cx, cy - radius).
        return juce::Point<float> (cx + radius * std::sin (angle), cy - radius * std::cos (angle));
    };
    const auto inner = pointAt (0.2f * K), outer = pointAt (0.9f * K);
    g.setColour (tint.withAlpha (0.28f * a));
    g.drawLine ({ inner, outer }, 3.5f);
    g.setColour (tint.brighter (0.6f).withAlpha (0.95f * a));
    g.drawLine ({ inner, outer }, 1.1f);
    g.setColour (juce::Colours::white.withAlpha (0.85f * a));
    g.fillEllipse (juce::Rectangle<float> (3.2f, 3.2f).withCentre (outer));

    // The hub is painted last, with sizes in fixed pixels, so it covers the pointer's inner end at
    // 0.2 K while that lies within 4.5 px of the centre, that is for K below 22.5.
    g.setColour (juce::Colour (0xff232838u).withAlpha (a));
    g.fillEllipse (juce::Rectangle<float> (9.0f, 9.0f).withCentre ({ cx, cy }));
    g.setColour (juce::Colour (0xff4c5470u).withAlpha (0.85f * a));
    g.fillEllipse (juce::Rectangle<float> (5.0f, 5.0f).withCentre ({ cx, cy }));
    g.setColour (juce::Colours::white.withAlpha (0.5f * a));
    g.fillEllipse (cx - 1.3f, cy - 2.0f, 1.8f, 1.8f);
}
