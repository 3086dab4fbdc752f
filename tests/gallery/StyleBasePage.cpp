// Gallery pages of the base style: knobs, combo boxes, menus, scroll bars and toggles.
#include "Gallery.h"

#include "ui/controls/VarlinLookAndFeel.h"

namespace
{
// Sets the range before the value, because a slider clamps to its current range: -0.4 would be
// lost under a range that starts at 0.
juce::Slider& knob (gallery::Sheet& s, VarlinLookAndFeel& lnf, double value, const juce::String& caption,
                    bool centreFill = false, bool enabled = true, int size = 56)
{
    auto& k = s.make<juce::Slider> (size, size, caption, juce::Slider::RotaryHorizontalVerticalDrag,
                                    juce::Slider::NoTextBox);
    k.setRange (centreFill ? -1.0 : 0.0, 1.0);
    k.setValue (value, juce::dontSendNotification);
    // A Slider has no such option of its own, so the flag travels in the component's properties,
    // where a look-and-feel can read it.
    k.getProperties().set ("centerFill", centreFill);
    k.setEnabled (enabled);
    k.setLookAndFeel (&lnf);
    return k;
}

// Item ids start at 1 because JUCE keeps 0 for "nothing selected", but the selection goes by
// index: with the note list, selected = 1 shows "4nd", whose id is 2.
juce::ComboBox& combo (gallery::Sheet& s, VarlinLookAndFeel& lnf, const juce::StringArray& items, int selected,
                       juce::Colour outline, int w, const juce::String& caption, bool enabled = true)
{
    auto& c = s.make<juce::ComboBox> (w, 22, caption);
    c.addItemList (items, 1);
    c.setSelectedItemIndex (selected, juce::dontSendNotification);
    c.setColour (juce::ComboBox::outlineColourId, outline);
    c.setEnabled (enabled);
    c.setLookAndFeel (&lnf);
    c.setSize (w, 22); // places the label with this style
    return c;
}

void buildKnobs (gallery::Sheet& s)
{
    auto& cyan = s.style<VarlinLookAndFeel>();
    // A second style object is needed because the accent belongs to the style; changing it on a
    // shared one would recolour the other knobs.
    auto& orange = s.style<VarlinLookAndFeel>();
    orange.accent = kGlobalColour;

    s.newRow ("Knobs (unipolar)");
    for (auto v : { 0.0, 0.25, 0.5, 0.75, 1.0 })
        knob (s, cyan, v, "value " + juce::String (v));
    knob (s, orange, 0.6, "global accent");
    knob (s, cyan, 0.6, "disabled", false, false);
    knob (s, cyan, 0.6, "small", false, true, 24);
    knob (s, cyan, 0.6, "large", false, true, 120);

    s.newRow ("Knobs (centre fill)");
    // The values run across the -1 to 1 range that centreFill selects, with 0.0 as the case that
    // sits exactly on the centre.
    for (auto v : { -1.0, -0.4, 0.0, 0.4, 1.0 })
        knob (s, cyan, v, "value " + juce::String (v), true);
    knob (s, orange, 0.5, "global accent", true);
    knob (s, cyan, 0.5, "disabled", true, false);
}

void buildCombos (gallery::Sheet& s)
{
    auto& lnf = s.style<VarlinLookAndFeel>();
    const juce::StringArray waves { "Sine", "Triangle", "Saw", "Square" };
    const juce::StringArray notes { "1n", "4nd", "8nt", "16n", "128nt" };

    s.newRow ("Combo boxes");
    combo (s, lnf, waves, 0, kAccentColour, 90, "Sine");
    combo (s, lnf, notes, 1, kAccentColour, 90, "4nd wide");
    combo (s, lnf, notes, 1, kGlobalColour, 40, "4nd narrow");
    combo (s, lnf, notes, 4, kModColour, 60, "128nt");
    combo (s, lnf, waves, 2, kAccentColour, 90, "disabled", false);
    combo (s, lnf, notes, 3, kAccentColour, 90, "disabled note", false);

    // The red box and its menu share this style object, apart from the one the other boxes use.
    auto& menuStyle = s.style<VarlinLookAndFeel>();
    auto& red = combo (s, menuStyle, waves, 0, juce::Colour (0xffe04020u), 90, "red box");

    s.newRow ("Menus");
    // Counted as paintMenu does, "Copy" is 0, "Paste" 1 and the separator 2, so the highlight of 1
    // below falls on the ticked "Paste". "More" has an empty submenu, which JUCE shows as
    // disabled.
    juce::PopupMenu plain;
    plain.addItem (1, "Copy");
    plain.addItem (2, "Paste", true, true);
    plain.addSeparator();
    plain.addItem (3, "Disabled", false);
    plain.addItem (4, "Coloured");
    plain.addColouredItem (5, "Own colour", juce::Colours::orange);
    plain.addSubMenu ("More", juce::PopupMenu());

    // The painter runs after this function has returned, so it takes its own copy of the menu; the
    // style is captured by reference because the sheet keeps it until its cells are gone.
    s.draw (170, 190, "plain, 'Paste' highlighted", [&lnf, plain] (juce::Graphics& g, juce::Rectangle<int> r) {
        gallery::paintMenu (g, r, lnf, plain, 1, juce::PopupMenu::Options());
    });

    juce::PopupMenu noteMenu;
    int id = 1;
    // Ten units plus the disabled "16nt" make the 11 rows that the cell height 11 * 26 + 4 = 290
    // allows for. The tick is on "4n" at index 2, so a highlight of 3 lands on "8n", directly
    // below it.
    for (auto t : { "1n", "2n", "4n", "8n", "16n", "32n", "64n", "128n", "8nd", "8nt" })
        noteMenu.addItem (id++, t, true, juce::String (t) == "4n");
    noteMenu.addItem (id++, "16nt", false);

    // The menu of the red box takes the box's outline colour.
    s.draw (150, 11 * 26 + 4, "note units of the red box", [&menuStyle, noteMenu, &red] (juce::Graphics& g,
                                                                                          juce::Rectangle<int> r) {
        // The box is captured by reference: the sheet owns it on the heap, so it stays put when
        // more cells are added.
        gallery::paintMenu (g, r, menuStyle, noteMenu, 3, juce::PopupMenu::Options().withTargetComponent (&red), 26);
    });

    // The menu accent is also a setting of the style object, so it gets a separate one; set on
    // menuStyle, it would reach the red box's menu too, as painting happens later.
    auto& tabMenuStyle = s.style<VarlinLookAndFeel>();
    tabMenuStyle.useMenuAccent = true;
    tabMenuStyle.menuAccent = kModColour;
    s.draw (150, 11 * 26 + 4, "menu accent", [&tabMenuStyle, noteMenu] (juce::Graphics& g, juce::Rectangle<int> r) {
        gallery::paintMenu (g, r, tabMenuStyle, noteMenu, 0, juce::PopupMenu::Options(), 26);
    });
}

void buildBarsAndToggles (gallery::Sheet& s)
{
    auto& lnf = s.style<VarlinLookAndFeel>();

    s.newRow ("Scroll bars");
    const auto bar = [&] (bool vertical, double start, double size, const juce::String& caption) {
        auto& b = s.make<juce::ScrollBar> (vertical ? 12 : 160, vertical ? 120 : 12, caption, vertical);
        // With auto-hide on, a scroll bar disappears when its range covers the limits, and the
        // "full range" case would show nothing.
        b.setAutoHide (false);
        // The limits go first because the current range is constrained to them.
        b.setRangeLimits (0.0, 100.0);
        // The second number is a length, not an end: 20 and 30 give a thumb from 20 to 50.
        b.setCurrentRange (start, size);
        b.setLookAndFeel (&lnf);
    };
    bar (true, 20.0, 30.0, "vertical");
    bar (false, 50.0, 25.0, "horizontal");
    bar (true, 0.0, 100.0, "full range");

    s.newRow ("Toggles");
    const auto toggle = [&] (bool on, bool over, bool down, juce::Colour colour, int w, int h,
                             const juce::String& caption) {
        // The button takes over, down, on, while this helper takes on, over, down; keep the two
        // orders apart when adding poses.
        auto& b = s.add (std::make_unique<gallery::PosedButton> ("FREEZE", over, down, on), w, h, caption);
        b.setColour (juce::TextButton::textColourOnId, colour);
        b.setColour (juce::TextButton::textColourOffId, juce::Colours::grey);
        b.setLookAndFeel (&lnf);
    };
    toggle (false, false, false, kGlobalColour, 80, 24, "off");
    toggle (false, true, false, kGlobalColour, 80, 24, "off, over");
    toggle (true, false, false, kGlobalColour, 80, 24, "on");
    toggle (true, false, true, kGlobalColour, 80, 24, "on, down");
    toggle (true, false, false, kAccentColour, 120, 48, "on, tall");
    toggle (true, false, false, kMod, 50, 16, "on, small");
}
} // namespace

// Static objects within one source file are constructed in the order written, so the pages are
// handed over as knobs, combos, bars.
static gallery::Registrar knobs ("styles-knobs", buildKnobs);
static gallery::Registrar combos ("styles-combos-menus", buildCombos);
static gallery::Registrar bars ("styles-bars-toggles", buildBarsAndToggles);
