// The button, preset and dialog styles, probed in pixels: one table of
// (style, button text and state) to what must or must not be drawn where.
#include <gtest/gtest.h>

#include "support/PaintProbe.h"
#include "ui/controls/FreezeLookAndFeel.h"
#include "ui/controls/InfoButtonLookAndFeel.h"
#include "ui/controls/PillLookAndFeel.h"
#include "ui/controls/PresetButtonLookAndFeel.h"
#include "ui/controls/PresetDialogLookAndFeel.h"
#include "ui/controls/PresetLookAndFeel.h"
#include "ui/controls/StopArrowLookAndFeel.h"
#include "ui/controls/TabLookAndFeel.h"
#include "ui/controls/VarlinLookAndFeel.h"

using namespace paintprobe;

namespace
{
// As an accent this is easy to tell from the grey-blue and cyan used elsewhere in the table: its
// red exceeds its blue by 192 (224 - 32), so a probe can show that a style used the accent it was
// given.
const juce::Colour kRed { 0xffe04020u };
const juce::Colour kDark { 0xff101218u };
const juce::Colour kLitText { 0xff07080fu };

// One claim about the rendered picture. With expected true a single matching pixel in the area is
// enough; with expected false no pixel of the area may match, so a region with false proves that
// something is absent from all of it.
struct Probe
{
    juce::Rectangle<int> area;  // a single pixel or a region
    PixelTest test;
    bool expected;              // some pixel of the area passes the test
    const char* what;
};

// One row of the table, filled by position. The probes come last, so a row that has probes must
// also spell out the colours and the three flags before them, even where they equal the defaults.
struct ButtonCase
{
    const char* name;
    // A factory rather than a finished style, so each row gets a style of its own, made when the
    // test reaches it, and no state passes from one row to the next.
    std::function<std::unique_ptr<juce::LookAndFeel>()> makeStyle;
    juce::String text;
    int w, h;
    juce::Colour buttonColour = kDark;     // buttonColourId
    juce::Colour onColour = kAccentColour; // textColourOnId
    bool down = false, enabled = true, toggledOn = false;
    std::vector<Probe> probes;
};

// For styles with a public accent member. The accent is captured by value and set while the
// pointer still has the concrete type, because juce::LookAndFeel has no such member; the move then
// hands ownership over as a base pointer.
template <typename Style>
std::function<std::unique_ptr<juce::LookAndFeel>()> style (juce::Colour accent)
{
    return [accent] {
        auto s = std::make_unique<Style>();
        s->accent = accent;
        return std::unique_ptr<juce::LookAndFeel> (std::move (s));
    };
}

// Chosen when no accent is passed, as in style<TabLookAndFeel>(). It asks nothing of the style but
// a default constructor, so it also fits styles without an accent member.
template <typename Style>
std::function<std::unique_ptr<juce::LookAndFeel>()> style()
{
    return [] { return std::unique_ptr<juce::LookAndFeel> (std::make_unique<Style>()); };
}

// A one-pixel region, so that single pixels and areas go through the same anyPixel call.
juce::Rectangle<int> at (int x, int y)
{
    return { x, y, 1, 1 };
}

// This and the next test leave a gap between 0.35 and 0.95 alpha where neither holds. A
// half-covered edge pixel therefore fails both, and a probe has to sit clearly inside or outside a
// shape.
bool transparentish (juce::Colour c) { return c.getFloatAlpha() < 0.35f; }
bool opaque (juce::Colour c) { return c.getFloatAlpha() > 0.95f; }
// The margin of 60 keeps near-greys out: kDark has less red than blue (16 against 24), while kRed
// passes with 224 > 32 + 60.
bool reddish (juce::Colour c) { return c.getRed() > c.getBlue() + 60; }
// A smaller margin than for red, because the cancel colour is muted: 0x708090 has blue 144 against
// red 112, which passes 112 + 15 = 127.
bool bluish (juce::Colour c) { return c.getBlue() > c.getRed() + 15; }
// Looks at green alone, which is enough to tell a turquoise line (green 224) from a dark body such
// as kDark (green 18). White would pass as well.
bool brightTurquoise (juce::Colour c) { return c.getGreen() > 90; }

std::vector<ButtonCase> cases()
{
    const auto presetText = near (juce::Colour (0xffe8c878u));
    // Serves for the arrows of the preset buttons and for the text of the dialog's Delete button,
    // as both are expected in the accent brightened by 0.3, roughly (231, 108, 83).
    const auto redArrow = near (kRed.brighter (0.3f));
    const auto cancelText = near (juce::Colour (0xff708090u).brighter (0.3f));
    // The bound on red keeps white or pale text from counting as a lit LED.
    const auto greenLed = [] (juce::Colour c) { return c.getGreen() > 200 && c.getRed() < 150; };

    // The arrow probes lie above the middle row, at y = 9 of 24 or y = 6 of 20. At mid height a
    // triangle is filled from its point to its wide side, so both probes would match; higher up
    // only the wide side has ink, which tells "<" from ">". The empty region at the left proves
    // that the arrow was not also written as text.
    return {
        // The preset bar's arrows are triangles; any other text is text.
        { "preset <", style<PresetLookAndFeel>(), "<", 100, 24, kDark, kAccentColour, false, true, false,
          { { at (52, 9), presetText, true, "wide side on the right" },
            { at (47, 9), presetText, false, "point on the left" },
            { { 8, 2, 20, 20 }, presetText, false, "no text" } } },
        { "preset >", style<PresetLookAndFeel>(), ">", 100, 24, kDark, kAccentColour, false, true, false,
          { { at (47, 9), presetText, true, "wide side on the left" }, { at (52, 9), presetText, false, "point on the right" } } },
        { "preset <<", style<PresetLookAndFeel>(), "<<", 100, 24, kDark, kAccentColour, false, true, false,
          { { { 8, 2, 20, 20 }, presetText, true, "text at the left" } } },
        { "preset button <", style<PresetButtonLookAndFeel> (kRed), "<", 20, 20, kDark, kAccentColour, false, true, false,
          { { at (14, 6), redArrow, true, "wide side on the right" }, { at (5, 6), redArrow, false, "point on the left" } } },
        { "preset button >", style<PresetButtonLookAndFeel> (kRed), ">", 20, 20, kDark, kAccentColour, false, true, false,
          { { at (5, 6), redArrow, true, "wide side on the left" }, { at (14, 6), redArrow, false, "point on the right" } } },

        // Dialog buttons: "Cancel" in any case is grey-blue, everything else the dialog's accent.
        { "dialog Cancel", style<PresetDialogLookAndFeel> (kRed), "Cancel", 100, 26, kDark, kAccentColour, false, true, false,
          { { at (50, 0), bluish, true, "grey-blue border" }, { { 4, 1, 92, 24 }, cancelText, true, "grey text" } } },
        { "dialog CANCEL", style<PresetDialogLookAndFeel> (kRed), "CANCEL", 100, 26, kDark, kAccentColour, false, true, false,
          { { at (50, 0), bluish, true, "grey-blue border" }, { { 4, 1, 92, 24 }, cancelText, true, "grey text" } } },
        { "dialog Delete", style<PresetDialogLookAndFeel> (kRed), "Delete", 100, 26, kDark, kAccentColour, false, true, false,
          { { at (50, 0), reddish, true, "red border" }, { { 4, 1, 92, 24 }, redArrow, true, "red text" } } },
        { "dialog Save", style<PresetDialogLookAndFeel> (kAccentColour), "Save", 100, 26, kDark, kAccentColour, false, true,
          false, { { at (50, 0), [] (juce::Colour c) { return c.getGreen() > c.getRed() + 60; }, true, "cyan border" } } },

        // Tabs switch from outline to filled look just above brightness 0.12.
        { "tab just dark", style<TabLookAndFeel>(), "FILTER", 70, 22, juce::Colour (0xff1e1e1eu), kGlobalColour, false, true,
          false, { { at (3, 11), transparentish, true, "faint fill" }, { { 2, 1, 66, 20 }, near (kGlobalColour), true, "on-colour text" } } },
        { "tab just lit", style<TabLookAndFeel>(), "FILTER", 70, 22, juce::Colour (0xff202020u), kGlobalColour, false, true,
          false, { { at (3, 11), opaque, true, "solid fill" }, { { 2, 1, 66, 20 }, near (kGlobalColour), false, "no on-colour text" } } },
        { "tab lit", style<TabLookAndFeel>(), "FILTER", 70, 22, kAccentColour, kGlobalColour, false, true, false,
          { { { 2, 1, 66, 20 }, near (kLitText), true, "dark text" } } },

        // "MIDI Enable" 40 x 20: "MIDI" in (2, 0, 24, 20), keys from x = 27 to 37.
        { "MIDI Enable", style<TabLookAndFeel>(), "MIDI Enable", 40, 20, kDark, juce::Colours::white, false, true, false,
          { { at (28, 14), isWhite, true, "first white key" },
            { at (30, 5), isWhite, false, "first black key" },
            { { 26, 0, 1, 20 }, isWhite, false, "gap after the text" },
            { { 38, 0, 2, 20 }, isWhite, false, "margin at the right" },
            { { 2, 0, 24, 20 }, isWhite, true, "the word" } } },

        // The stepper's arrows round the outer ends only; its label is square with top and bottom lines.
        { "stop <", style<StopArrowLookAndFeel> (juce::Colours::turquoise), "<", 18, 22, kDark, kAccentColour, false, true,
          false, { { at (0, 0), transparentish, true, "round left corner" }, { at (17, 0), opaque, true, "square right corner" },
                   { at (0, 21), transparentish, true, "round bottom-left" } } },
        { "stop >", style<StopArrowLookAndFeel> (juce::Colours::turquoise), ">", 18, 22, kDark, kAccentColour, false, true,
          false, { { at (17, 0), transparentish, true, "round right corner" }, { at (0, 0), opaque, true, "square left corner" } } },

        { "freeze at rest", style<FreezeLookAndFeel>(), "FREEZE", 70, 26, kDark, kAccentColour, false, true, false,
          { { at (4, 13), reddish, false, "dark body" } } },
        { "freeze down", style<FreezeLookAndFeel>(), "FREEZE", 70, 26, kDark, kAccentColour, true, true, false,
          { { at (4, 13), reddish, true, "red body" } } },
        { "info", style<InfoButtonLookAndFeel>(), "Info", 40, 40, kDark, kAccentColour, false, true, false,
          { { { 32, 18, 2, 4 }, near (kAccentColour, 60), true, "ring right of the glyph" } } },
        { "pill lit", style<PillLookAndFeel>(), "ON", 40, 16, juce::Colour (0xff30e070u), kAccentColour, false, true, false,
          { { at (20, 12), [] (juce::Colour c) { return c.getGreen() > 150; }, true, "green body" } } },
        { "pill dark", style<PillLookAndFeel>(), "ON", 40, 16, juce::Colour (0xff0d0f1cu), kAccentColour, false, true, false,
          { { at (20, 12), [] (juce::Colour c) { return c.getGreen() > 150; }, false, "dark body" } } },

        // The base style's toggle shows a lit LED in the on-colour at the top right.
        { "toggle on", style<VarlinLookAndFeel>(), "FREEZE", 80, 24, kDark, juce::Colour (0xff00ff00u), false, true, true,
          { { at (72, 7), greenLed, true, "lit LED" } } },
        { "toggle off", style<VarlinLookAndFeel>(), "FREEZE", 80, 24, kDark, juce::Colour (0xff00ff00u), false, true, false,
          { { at (72, 7), greenLed, false, "dark LED" } } },
    };
}
} // namespace

// Each row is posed, rendered once and then probed at all its places. The checks are non-fatal, so
// one failing probe does not hide the others and the style is still detached at the end of the
// row.
TEST (ButtonStylePaint, ProbedLooks)
{
    for (const auto& c : cases())
    {
        SCOPED_TRACE (c.name);
        // Declared before the button, which keeps just a plain reference to the style: locals are
        // destroyed in reverse order, so the style outlives the button.
        auto lookAndFeel = c.makeStyle();
        PosedButton button (c.text, false, c.down, c.toggledOn);
        // A colour set on the component itself is found before one from the look-and-feel, so the
        // row's colours reach the drawing code whatever defaults the style sets.
        button.setColour (juce::TextButton::buttonColourId, c.buttonColour);
        button.setColour (juce::TextButton::textColourOnId, c.onColour);
        button.setEnabled (c.enabled);
        button.setLookAndFeel (lookAndFeel.get());
        button.setSize (c.w, c.h);

        const auto image = render (button);
        for (const auto& p : c.probes)
            EXPECT_EQ (anyPixel (image, p.area, p.test), p.expected) << p.what;

        // JUCE requires a look-and-feel to be out of use before it is destroyed, and this one dies
        // at the end of the iteration.
        button.setLookAndFeel (nullptr);
    }
}

// The label fits between the two arrow buttons, so its corners must be filled right to the edge,
// and a line down either side would show as a seam.
TEST (ButtonStylePaint, StepperLabelHasOnlyTopAndBottomLines)
{
    StopArrowLookAndFeel style;
    style.accent = juce::Colours::turquoise;
    juce::Label label ({}, {});
    label.setLookAndFeel (&style);
    label.setSize (90, 22);

    const auto image = render (label);
    // Opposite corners of the 90 x 22 label. A rounded corner would leave them transparent, as it
    // does at the outer ends of the arrows.
    EXPECT_TRUE (opaque (image.getPixelAt (0, 0)));
    EXPECT_TRUE (opaque (image.getPixelAt (89, 21)));
    EXPECT_TRUE (brightTurquoise (image.getPixelAt (45, 0)));
    EXPECT_TRUE (brightTurquoise (image.getPixelAt (45, 21)));
    // Row 11 is half-way down, far from both lines, so turquoise in the first or last column here
    // could come only from a side border.
    EXPECT_FALSE (brightTurquoise (image.getPixelAt (0, 11)));
    EXPECT_FALSE (brightTurquoise (image.getPixelAt (89, 11)));
    label.setLookAndFeel (nullptr);
}

// Calls the drawing method directly, without opening a menu, so the item's layout can be checked
// in a plain 200 x 24 image.
TEST (ButtonStylePaint, PresetMenuItemTickedWithSubMenu)
{
    PresetLookAndFeel style;
    const juce::Rectangle<int> area { 0, 0, 200, 24 };
    // Goes by alpha and ignores colour, so it finds the arrow and the text without knowing what
    // colour the style gives them.
    const auto ink = [] (juce::Colour c) { return c.getFloatAlpha() > 0.3f; };

    for (const auto ticked : { true, false })
    {
        SCOPED_TRACE (ticked);
        const auto image = render (200, 24, [&] (juce::Graphics& g) {
            // The flags after the area are, in order: separator, active, highlighted, ticked, has
            // a sub-menu. The two null pointers mean no icon and no text colour of the item's own.
            style.drawPopupMenuItem (g, area, false, true, false, ticked, true, "Folder", {}, nullptr, nullptr);
        });

        // near returns a predicate, applied here to one pixel. Comparing its result with ticked
        // checks both that the disc is there and that it is missing without a tick.
        EXPECT_EQ (near (kAccentColour, 40) (image.getPixelAt (14, 12)), ticked) << "tick disc";
        EXPECT_TRUE (ink (image.getPixelAt (190, 12))) << "sub-menu arrow";
        // The text starts at the inset: 22 px after a tick, 14 px otherwise.
        const auto inset = ticked ? 22 : 14;
        // Starts at x = 17, to the right of the disc. With a tick the checked gap is the five
        // columns 17 to 21, and text that began too early would leave ink there.
        EXPECT_FALSE (anyPixel (image, { 17, 0, inset - 17, 24 }, ink));
        // The first ten columns from the inset must hold some ink, so text that starts much too
        // far right fails too.
        EXPECT_TRUE (anyPixel (image, { inset, 0, 10, 24 }, ink));
    }
}
