// Gallery page of the button styles: tabs and toggles, freeze, info, pills,
// panic and the stop-mode stepper, lit and unlit.
#include "Gallery.h"

#include "ui/controls/FreezeLookAndFeel.h"
#include "ui/controls/InfoButtonLookAndFeel.h"
#include "ui/controls/PanicLookAndFeel.h"
#include "ui/controls/PillLookAndFeel.h"
#include "ui/controls/StopArrowLookAndFeel.h"
#include "ui/controls/TabLookAndFeel.h"

namespace
{
// Sets the colours on the button itself, so one style object can serve many differently coloured
// buttons. The pose is fixed at construction, and the returned reference lets a caller change one
// more thing, such as the enabled state. The style must come from the same sheet, which drops its
// cells before its styles.
gallery::PosedButton& button (gallery::Sheet& s, juce::LookAndFeel& style, const juce::String& text, int w, int h,
                              const juce::String& caption, juce::Colour bc = juce::Colour (0xff101218u),
                              juce::Colour on = kAccentColour, bool over = false, bool down = false)
{
    auto& b = s.add (std::make_unique<gallery::PosedButton> (text, over, down), w, h, caption);
    b.setColour (juce::TextButton::buttonColourId, bc);
    b.setColour (juce::TextButton::textColourOnId, on);
    b.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff07080fu));
    b.setLookAndFeel (&style);
    return b;
}

void buildTabs (gallery::Sheet& s)
{
    auto& tab = s.style<TabLookAndFeel>();

    s.newRow ("Tabs and toggles");
    button (s, tab, "FILTER", 70, 22, "dark");
    button (s, tab, "FILTER", 70, 22, "dark, over", juce::Colour (0xff101218u), kAccentColour, true);
    button (s, tab, "FILTER", 70, 22, "lit", kAccentColour);
    button (s, tab, "MOD", 70, 22, "lit MOD", kModColour, kModColour);
    // Two nearly equal greys, 30 and 32 in each channel, sit on either side of the point where the
    // captions expect the look to turn from dark to lit.
    button (s, tab, "FILTER", 70, 22, "just dark", juce::Colour (0xff1e1e1eu));
    button (s, tab, "FILTER", 70, 22, "just lit", juce::Colour (0xff202020u));
    button (s, tab, "FX", 30, 18, "narrow", juce::Colour (0xff101218u), kGlobalColour);
    button (s, tab, "FILTER", 70, 22, "disabled").setEnabled (false);

    s.newRow ("MIDI Enable");
    // The same long text is drawn in a tight and a roomy button, each dark and lit, to show how
    // the style fits it.
    button (s, tab, "MIDI Enable", 40, 20, "40 x 20 dark");
    button (s, tab, "MIDI Enable", 40, 20, "40 x 20 lit", kGlobalColour, kGlobalColour);
    button (s, tab, "MIDI Enable", 120, 40, "120 x 40 dark");
    button (s, tab, "MIDI Enable", 120, 40, "120 x 40 lit", kAccentColour);
}

void buildOthers (gallery::Sheet& s)
{
    auto& freeze = s.style<FreezeLookAndFeel>();
    auto& info = s.style<InfoButtonLookAndFeel>();
    auto& pill = s.style<PillLookAndFeel>();
    auto& panic = s.style<PanicLookAndFeel>();

    s.newRow ("Freeze and info");
    button (s, freeze, "FREEZE", 70, 26, "rest");
    // The empty braces pass a default-constructed, fully transparent colour; they do not select
    // the helper's default arguments. They are there to reach the over and down flags behind them.
    button (s, freeze, "FREEZE", 70, 26, "over", {}, {}, true);
    button (s, freeze, "FREEZE", 70, 26, "down", {}, {}, false, true);
    button (s, info, "Info", 22, 22, "info");
    button (s, info, "Info", 22, 22, "info, over", {}, {}, true);
    button (s, info, "Info", 22, 22, "info, down", {}, {}, false, true);
    button (s, info, "Info", 60, 40, "info, wide");

    s.newRow ("Pills and panic");
    const juce::Colour green { 0xff30e070u }, yellow { 0xffffd000u };
    button (s, pill, "ON", 34, 16, "ON lit", green, green).setColour (juce::TextButton::textColourOffId,
                                                                      juce::Colour (0xff07080fu));
    // The on-text colour stays green while the button colour goes dark, so lit and dark differ
    // only in the button colour.
    button (s, pill, "ON", 34, 16, "ON dark", juce::Colour (0xff0d0f1cu), green);
    button (s, pill, "ON", 34, 16, "ON dark, over", juce::Colour (0xff0d0f1cu), green, true);
    button (s, pill, "S", 20, 16, "S lit", yellow, yellow);
    button (s, pill, "SOLO", 60, 20, "wide pill", yellow, yellow);
    button (s, panic, "PANIC", 70, 26, "panic", juce::Colour (0xff802020u));

    s.newRow ("Stop-mode stepper");
    for (auto enabled : { true, false })
    {
        // Each pass builds one stepper of three cells, arrow, label and arrow, sharing a style
        // object and an enabled state.
        auto& stop = s.style<StopArrowLookAndFeel>();
        stop.accent = juce::Colours::turquoise;
        // Being a juce::String, the suffix makes "<" + suffix a string concatenation; two plain
        // literals could not be added.
        const auto suffix = enabled ? juce::String() : juce::String (", disabled");
        button (s, stop, "<", 18, 22, "<" + suffix).setEnabled (enabled);
        // After the size and caption come the label's own arguments: "stop" is its component name
        // and "Stop Res Ring" the text it shows.
        auto& label = s.make<juce::Label> (90, 22, "label" + suffix, "stop", "Stop Res Ring");
        label.setFont (juce::Font (11.0f));
        label.setLookAndFeel (&stop);
        label.setEnabled (enabled);
        button (s, stop, ">", 18, 22, ">" + suffix).setEnabled (enabled);
    }
    auto& stop = s.style<StopArrowLookAndFeel>();
    stop.accent = juce::Colours::turquoise;
    // These two cells show the pressed and hovered poses, which the loop above leaves out; the
    // last flags are over, then down.
    button (s, stop, "<", 18, 22, "< down", {}, {}, false, true);
    button (s, stop, ">", 18, 22, "> over", {}, {}, true);
}
} // namespace

// The names differ from those of the other pages, so each page can be told apart.
static gallery::Registrar tabs ("styles-tabs", buildTabs);
static gallery::Registrar others ("styles-buttons", buildOthers);
