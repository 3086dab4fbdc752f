// The base style's drawing, probed in pixels: knob arcs, combo-box arrow zone,
// the accent hand-over from combo boxes to menus, note glyphs and scroll bars.
#include <gtest/gtest.h>

#include "support/PaintProbe.h"
#include "ui/controls/VarlinLookAndFeel.h"

using namespace paintprobe;

namespace
{
struct Knob
{
    explicit Knob (double min, double value, bool centreFill = false, bool enabled = true)
    {
        slider.setRange (min, 1.0);
        slider.setValue (value, juce::dontSendNotification);
        slider.getProperties().set ("centerFill", centreFill);
        slider.setEnabled (enabled);
        slider.setLookAndFeel (&style);
        slider.setSize (60, 60);
    }
    ~Knob() { slider.setLookAndFeel (nullptr); }

    // Alpha at the arc radius, at a fraction of the way round the rotary range.
    float arcAlpha (float fraction)
    {
        const auto image = render (slider);
        const auto params = slider.getRotaryParameters();
        const auto angle = params.startAngleRadians + fraction * (params.endAngleRadians - params.startAngleRadians);
        const auto radius = 0.9f * (30.0f - 2.5f);
        return image.getPixelAt ((int) (30.0f + radius * std::sin (angle)), (int) (30.0f - radius * std::cos (angle)))
            .getFloatAlpha();
    }

    VarlinLookAndFeel style;
    juce::Slider slider { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox };
};

struct ArcCase
{
    const char* name;
    double min, value;
    bool centreFill;
    float probe;   // fraction of the rotary range
    bool arc;      // the value arc is drawn there
};

const ArcCase kArcCases[] = {
    { "unipolar at minimum", 0.0, 0.0, false, 0.05f, false },
    { "unipolar at minimum, further on", 0.0, 0.0, false, 0.5f, false },
    { "unipolar half way, inside", 0.0, 0.5, false, 0.25f, true },
    { "unipolar half way, beyond", 0.0, 0.5, false, 0.75f, false },
    { "unipolar at maximum", 0.0, 1.0, false, 0.95f, true },
    { "centre fill at centre, left", -1.0, 0.0, true, 0.4f, false },
    { "centre fill at centre, right", -1.0, 0.0, true, 0.6f, false },
    { "centre fill at maximum, right", -1.0, 1.0, true, 0.75f, true },
    { "centre fill at maximum, left", -1.0, 1.0, true, 0.25f, false },
    { "centre fill at minimum, left", -1.0, -1.0, true, 0.25f, true },
};
} // namespace

TEST (BaseStylePaint, KnobValueArc)
{
    for (const auto& c : kArcCases)
    {
        SCOPED_TRACE (c.name);
        Knob knob (c.min, c.value, c.centreFill);
        const auto alpha = knob.arcAlpha (c.probe);
        // The arc is drawn nearly opaque; the track and shadow under it stay faint.
        if (c.arc)
            EXPECT_GT (alpha, 0.85f);
        else
            EXPECT_LT (alpha, 0.5f);
    }
}

TEST (BaseStylePaint, DisabledKnobIsDrawnAtThirtyPercent)
{
    Knob enabled (0.0, 1.0), disabled (0.0, 1.0, false, false);
    const auto on = render (enabled.slider), off = render (disabled.slider);

    // The body straight above the centre (the pointer is lower right): opaque
    // when enabled, about 30 % when not (plus a little shadow beneath).
    const auto bodyOn = on.getPixelAt (30, 21).getFloatAlpha(), bodyOff = off.getPixelAt (30, 21).getFloatAlpha();
    EXPECT_GT (bodyOn, 0.97f);
    EXPECT_NEAR (bodyOff, 0.3f, 0.08f);

    EXPECT_GT (enabled.arcAlpha (0.5f), 0.85f);
    EXPECT_LT (disabled.arcAlpha (0.5f), 0.5f);
}

namespace
{
struct Combo
{
    Combo (const juce::String& text, int w)
    {
        box.addItem (text, 1);
        box.setSelectedId (1, juce::dontSendNotification);
        box.setColour (juce::ComboBox::outlineColourId, juce::Colour (0xffff0000u));
        box.setLookAndFeel (&style);
        box.setSize (w, 22);
    }
    ~Combo() { box.setLookAndFeel (nullptr); }

    // The divider is the reddest column left of the border at a row above the arrow.
    int dividerX()
    {
        const auto image = render (box);
        int best = -1, bestRed = -1;
        for (int x = 3; x < box.getWidth() - 3; ++x)
            if (image.getPixelAt (x, 4).getRed() > bestRed)
                bestRed = image.getPixelAt (x, 4).getRed(), best = x;
        return best;
    }

    juce::Label& label() { return *dynamic_cast<juce::Label*> (box.getChildComponent (0)); }

    VarlinLookAndFeel style;
    juce::ComboBox box;
};
} // namespace

TEST (BaseStylePaint, ComboArrowZoneFollowsMeasuredFraction)
{
    // The narrow zone appears exactly when w - 28 drops below the fraction's width in 11 px text.
    const auto fractionWidth = juce::Font (11.0f).getStringWidthFloat ("1/4.");
    const auto roomy = 28 + (int) std::ceil (fractionWidth);
    const auto tight = 28 + (int) std::floor (fractionWidth) - 1;

    struct Case { const char* text; int w; int zone; bool labelShowsText; };
    const Case cases[] = {
        { "4nd", roomy, 18, false },
        { "4nd", tight, 10, false },
        { "Sine", 30, 18, true },
        { "Round Robin", 120, 18, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.text) + " at " + juce::String (c.w));
        EXPECT_EQ (VarlinLookAndFeel::comboArrowZoneWidth (c.w, c.text), c.zone);

        Combo combo (c.text, c.w);
        EXPECT_EQ (combo.dividerX(), c.w - c.zone);

        auto& label = combo.label();
        EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (4, 1, juce::jmax (0, c.w - 24), 20));
        EXPECT_EQ (label.findColour (juce::Label::textColourId).isTransparent(), ! c.labelShowsText);
    }
}

TEST (BaseStylePaint, ComboOutlineColourCarriesIntoTheNextMenu)
{
    VarlinLookAndFeel shared;
    const juce::Rectangle<int> area { 0, 0, 120, 26 };
    juce::PopupMenu::Item item ("Triangle");

    const auto barColour = [&] (const juce::PopupMenu::Options& options) {
        return render (120, 26, [&] (juce::Graphics& g) { shared.drawPopupMenuItemWithOptions (g, area, true, item, options); })
            .getPixelAt (1, 13);
    };

    EXPECT_TRUE (near (kAccentColour, 2) (barColour ({})));

    juce::ComboBox red, green;
    red.setColour (juce::ComboBox::outlineColourId, juce::Colour (0xffe04020u));
    green.setColour (juce::ComboBox::outlineColourId, juce::Colour (0xff20e040u));
    red.setSize (80, 22);
    render (80, 22, [&] (juce::Graphics& g) { shared.drawComboBox (g, 80, 22, false, 0, 0, 0, 0, red); });

    // A menu with no target takes the last box's colour; one opened from a box takes that box's.
    EXPECT_TRUE (near (juce::Colour (0xffe04020u), 2) (barColour ({})));
    EXPECT_TRUE (near (juce::Colour (0xff20e040u), 2) (barColour (juce::PopupMenu::Options().withTargetComponent (&green))));

    // While the tab selector's menu accent is on, it wins over both.
    shared.useMenuAccent = true;
    shared.menuAccent = kModColour;
    EXPECT_TRUE (near (kModColour, 2) (barColour (juce::PopupMenu::Options().withTargetComponent (&red))));
}

TEST (BaseStylePaint, NoteGlyphs)
{
    // A 50 px high item: the glyph's head is centred at (14, 33), its stem runs
    // up x = 21 to y = 8, flag j crosses (23, 9 + 6 j), the fifth also (27, 35); the dot sits right of
    // the head and the triplet "3" above-left of the stem.
    struct Case { const char* text; bool filled, stem; int flags; bool dot, three; };
    const Case cases[] = {
        { "1n", false, false, 0, false, false },
        { "2n", false, true, 0, false, false },
        { "4n", true, true, 0, false, false },
        { "8n", true, true, 1, false, false },
        { "16n", true, true, 2, false, false },
        { "128n", true, true, 5, false, false },
        { "8nd", true, true, 1, true, false },
        { "8nt", true, true, 1, false, true },
    };
    const auto ink = [] (juce::Colour c) { return c.getFloatAlpha() > 0.4f; };
    const auto inkAround = [&] (const juce::Image& image, int x, int y) {
        return anyPixel (image, { x - 1, y - 1, 3, 3 }, ink);
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        bool drawn = false;
        const auto image = render (200, 50, [&] (juce::Graphics& g) {
            drawn = VarlinLookAndFeel::drawNoteUnitItem (g, { 0, 0, 200, 50 }, c.text, kAccentColour, false, true, false);
        });
        ASSERT_TRUE (drawn);

        EXPECT_EQ (ink (image.getPixelAt (14, 33)), c.filled);
        EXPECT_EQ (inkAround (image, 21, 20), c.stem);
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ (inkAround (image, 23, 9 + 6 * j), j < c.flags) << "flag " << j;
        // The fifth flag reaches down beside the head: probed further out, where only the dot could also be.
        if (! c.dot)
        {
            EXPECT_EQ (inkAround (image, 27, 35), c.flags == 5);
        }
        EXPECT_EQ (inkAround (image, 28, 33), c.dot);
        EXPECT_EQ (anyPixel (image, { 5, 0, 14, 16 }, ink), c.three);
        // The fraction text starts 24 px right of the glyph origin.
        EXPECT_TRUE (anyPixel (image, { 30, 10, 40, 30 }, ink));
    }

    bool drawn = true;
    const auto blank = render (200, 50, [&] (juce::Graphics& g) {
        drawn = VarlinLookAndFeel::drawNoteUnitItem (g, { 0, 0, 200, 50 }, "Sine", kAccentColour, false, true, false);
    });
    EXPECT_FALSE (drawn);
    EXPECT_FALSE (anyPixel (blank, blank.getBounds(), ink));
}

TEST (BaseStylePaint, ScrollBarThumb)
{
    VarlinLookAndFeel style;
    juce::ScrollBar bar (true);

    for (const auto thumb : { 0, 40 })
    {
        SCOPED_TRACE (thumb);
        const auto image = render (12, 100, [&] (juce::Graphics& g) {
            style.drawScrollbar (g, bar, 0, 0, 12, 100, true, 20, thumb, true, true);
        });
        const auto trackOnly = ! anyPixel (image, image.getBounds(), [] (juce::Colour c) {
            return c.getARGB() != 0xff141628u;
        });
        EXPECT_EQ (trackOnly, thumb == 0);
        EXPECT_EQ (image.getPixelAt (6, 40).getARGB() == 0xff6030a0u, thumb > 0);
    }
}
