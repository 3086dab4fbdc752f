// Gallery pages of the head strip: all eight columns on each tab, the states
// that change a column (global modulation veil, MIDI heads, LFO SYNC off), the
// tab selector's looks and menus, and the strip's right-click menu.
#include "Gallery.h"

#include "processor/PluginProcessor.h"
#include "ui/heads/HeadStripInner.h"
#include "ui/heads/PluginClipboard.h"

namespace
{
using H = HeadStripInner;

// A strip with a processor of its own, which outlives it.
class StripCell : public juce::Component
{
public:
    // The members are complete before this body runs, so setUp may use both. It is called once,
    // here, and not kept; the strip has no size yet at that point.
    explicit StripCell (const std::function<void (WendrelixAudioProcessor&, H&)>& setUp)
    {
        addAndMakeVisible (strip);
        setUp (processor, strip);
    }

    void resized() override { strip.setBounds (getLocalBounds()); }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff05060c)); }

    // Declared before the strip, which takes a reference to it: members are built in this order
    // and destroyed in reverse. Swapping the two lines would break both ends.
    WendrelixAudioProcessor processor;
    H strip { processor };
};

// Takes the value in the parameter's own units, such as Hz or degrees, and converts it, since
// setValueNotifyingHost expects 0 to 1. The id must name an existing parameter.
void setParam (WendrelixAudioProcessor& proc, const juce::String& id, float value)
{
    auto* p = proc.apvts.getParameter (id);
    p->setValueNotifyingHost (p->convertTo0to1 (value));
}

// The set-up has already run when this returns, so lambdas passed in may capture the caller's
// locals. The sheet owns the cell, and the reference holds as long as the sheet does.
StripCell& stripCell (gallery::Sheet& s, const juce::String& caption,
                      const std::function<void (WendrelixAudioProcessor&, H&)>& setUp)
{
    return s.add (std::make_unique<StripCell> (setUp), H::kStripWidth, H::kStripHeight, caption);
}

// Some values away from the defaults, different per head, so columns differ.
void varyValues (WendrelixAudioProcessor& proc)
{
    for (int i = 0; i < kNumHeads; ++i)
    {
        const juce::String h (i);
        // Dividing by 7 spreads eight heads over exactly 0 to 1: the phase offset below goes from
        // -180 at head 0 to 180 at head 7, and the drive falls while the LFO depth rises.
        const float f = (float) i / 7.0f;
        setParam (proc, "lfoDepth_" + h, f);
        setParam (proc, "headDrive_" + h, 1.0f - f);
        setParam (proc, "headModDepth_" + h, 0.3f + 0.5f * f);
        setParam (proc, "headModPhaseOff_" + h, -180.0f + 360.0f * f);
        setParam (proc, "tremoDep_" + h, f);
        setParam (proc, "ringMix_" + h, 0.5f * f);
        setParam (proc, "resMode_" + h, (float) i);
        setParam (proc, "headOffsetL_" + h, -0.8f + 0.2f * (float) i);
        setParam (proc, "headOffsetR_" + h, 0.6f - 0.15f * (float) i);
        setParam (proc, "headPhaseL_" + h, (float) (i % 2));
        setParam (proc, "headSwap_" + h, (float) (i % 3 == 0));
        setParam (proc, "eqEnable_" + h, (float) (i % 2));
        // The band narrows from 20 to 18000 Hz at head 0 down to 440 to 4000 Hz at head 7, so the
        // corners never cross.
        setParam (proc, "eqLowCut_" + h, 20.0f + 60.0f * (float) i);
        setParam (proc, "eqHighCut_" + h, 18000.0f - 2000.0f * (float) i);
    }
}

void buildTabs (gallery::Sheet& s)
{
    for (int tab = 0; tab < H::kNumTabs; ++tab)
    {
        s.newRow (juce::String ("All eight columns on ") + H::kTabDefs[tab].name);
        // Each tab gets a new strip and processor, so nothing carries over from the row before.
        // Individual modulation is switched on because in global mode the MOD columns would be
        // veiled.
        stripCell (s, H::kTabDefs[tab].name, [tab] (WendrelixAudioProcessor& proc, H& strip)
        {
            varyValues (proc);
            strip.setIndividualModMode (true);
            strip.setAllTabs (tab);
        });
    }
}

void buildStates (gallery::Sheet& s)
{
    s.newRow ("Global modulation: MOD columns greyed under the veil, other tabs unveiled");
    stripCell (s, "global modulation", [] (WendrelixAudioProcessor& proc, H& strip)
    {
        varyValues (proc);
        strip.setIndividualModMode (false);
        // Calling onSelect picks a tab without mouse events. Heads 0 to 4 go to MOD and 5 to 7 to
        // FILTER, which puts both cases side by side in one strip.
        for (int i = 0; i < kNumHeads; ++i)
            strip.tabSelectors[(size_t) i].onSelect (i < 5 ? H::modTab : H::filterTab);
    });

    s.newRow ("MIDI on for heads 2, 3, 6 and 7: RES T and RING T in place of RES PITCH and RING FREQ");
    stripCell (s, "MIDI heads", [] (WendrelixAudioProcessor& proc, H& strip)
    {
        setParam (proc, "midiEnabled", 1.0f);
        for (int i = 0; i < kNumHeads; ++i)
        {
            // Integer division pairs the heads: 2 / 2 is 1, so head 2 is on, while 4 / 2 is 2 and
            // head 4 is off. The heading above counts these heads from 0.
            setParam (proc, "headMidiEn_" + juce::String (i), (i / 2) % 2 == 1 ? 1.0f : 0.0f);
            strip.resTransposeSpinners[(size_t) i].value = i * 5 - 12;
            strip.ringTransposeSpinners[(size_t) i].value = 24 - i * 7;
            // Even heads show RES and odd ones FX, so each tab appears both with MIDI (2 and 6, 3
            // and 7) and without it (0 and 4, 1 and 5).
            strip.tabSelectors[(size_t) i].onSelect (i % 2 == 0 ? H::resTab : H::fxTab);
        }
    });

    s.newRow ("LFO SYNC off on heads 1, 3, 5, 7 (rate knob); MOD SYNC off on heads 2, 4, 6, 8");
    stripCell (s, "sync off", [] (WendrelixAudioProcessor& proc, H& strip)
    {
        strip.setIndividualModMode (true);
        for (int i = 0; i < kNumHeads; ++i)
        {
            // Each head loses the sync that belongs to the tab it is then switched to, so the
            // change is visible. The heading counts from 1 here: i = 0 is head 1.
            setParam (proc, (i % 2 == 0 ? "lfoRateSync_" : "headModRateSync_") + juce::String (i), 0.0f);
            strip.tabSelectors[(size_t) i].onSelect (i % 2 == 0 ? H::filterTab : H::modTab);
        }
    });
}

// A selector posed in one of its looks.
H::TabSelector& selector (gallery::Sheet& s, int tab, int hover, bool pressed, const juce::String& caption)
{
    auto& t = s.make<H::TabSelector> (110, 20, caption);
    // Index, name and colour are separate fields, so all three are taken from the same table entry
    // to agree with one another.
    t.currentTab = tab;
    t.tabName = H::kTabDefs[tab].name;
    t.tabColour = H::kTabDefs[tab].colour;
    t.hoverZone = hover;
    t.isPressed = pressed;
    return t;
}

// The menu is copied but the style is held by reference until the sheet is painted, so a style
// local to the page builder would be gone by then. Pass the menu's number of rows as items: 6
// gives 148 pixels.
void menuCell (gallery::Sheet& s, const juce::String& caption, juce::LookAndFeel& style, const juce::PopupMenu& menu,
               int items, int highlighted)
{
    s.draw (250, items * 24 + 4, caption, [&style, menu, highlighted] (juce::Graphics& g, juce::Rectangle<int> r)
    {
        gallery::paintMenu (g, r, style, menu, highlighted, juce::PopupMenu::Options());
    });
}

void buildSelectorsAndMenus (gallery::Sheet& s)
{
    s.newRow ("Tab selectors: the six tabs at rest");
    for (int tab = 0; tab < H::kNumTabs; ++tab)
        selector (s, tab, H::TabSelector::kOutside, false, H::kTabDefs[tab].name);

    s.newRow ("Tab selector looks: hover left, middle, right; pressed left, middle, right");
    // The zone is -1 for left, 0 for middle and 1 for right; the resting selectors above use
    // kOutside instead, because 0 already means a hover.
    for (int zone : { -1, 0, 1 })
        selector (s, H::filterTab, zone, false, "hover " + juce::String (zone));
    for (int zone : { -1, 0, 1 })
        selector (s, H::filterTab, zone, true, "pressed " + juce::String (zone));

    s.newRow ("Tab selector menu (RES current), in the menu accent of the opening tab");
    // Owned by the sheet, so it is still alive when the menu cell paints with it.
    auto& accentStyle = s.style<VarlinLookAndFeel>();
    accentStyle.menuAccent = H::kTabDefs[H::resTab].colour;
    accentStyle.useMenuAccent = true;
    auto& res = selector (s, H::resTab, 0, true, "open");
    menuCell (s, "tab menu", accentStyle, res.buildMenu(), 6, 2);

    s.newRow ("Strip menu of column 3 on FILTER: empty clipboard, after a FILTER copy, after a MOD copy and a head copy");
    // Copies of the shared clipboard, put back at the end so that this page does not change what
    // later pages draw.
    const auto tabBefore = std::make_tuple (PluginClipboard::sHasTab, PluginClipboard::sTabIndex, PluginClipboard::sTabValues);
    const auto headBefore = std::make_tuple (PluginClipboard::sHasHead, PluginClipboard::sHeadValues);
    // Clearing the flags makes the first menu independent of the pages built before. The stored
    // values can stay, as the saved tuples hold them too.
    PluginClipboard::sHasTab = false;
    PluginClipboard::sTabIndex = -1;
    PluginClipboard::sHasHead = false;

    auto& cell = stripCell (s, "the strip", [] (WendrelixAudioProcessor&, H&) {});
    auto& menuStyle = *PluginClipboard::getMenuLnF();
    // Menus and copies must alternate in this order, since each menu is built from the clipboard
    // of that moment. Column 3 is index 2, and the copies come from head 5.
    menuCell (s, "empty clipboard", menuStyle, cell.strip.buildMenu (2), 7, 0);
    PluginClipboard::copyTab (cell.processor.apvts, 5, H::filterTab);
    menuCell (s, "FILTER copied: tab paste enabled", menuStyle, cell.strip.buildMenu (2), 7, 1);
    // The clipboard has room for one tab, so this copy replaces the FILTER one; the head copy is
    // kept in fields of its own.
    PluginClipboard::copyTab (cell.processor.apvts, 5, H::modTab);
    PluginClipboard::copyHead (cell.processor.apvts, 5);
    menuCell (s, "MOD and a head copied", menuStyle, cell.strip.buildMenu (2), 7, 5);

    std::tie (PluginClipboard::sHasTab, PluginClipboard::sTabIndex, PluginClipboard::sTabValues) = tabBefore;
    std::tie (PluginClipboard::sHasHead, PluginClipboard::sHeadValues) = headBefore;
}
// Each strip binds 264 attachments and hooks into shared styles; all of it must
// come apart cleanly, whatever order the processor and strips go in.
void buildLifecycle (gallery::Sheet& s)
{
    s.newRow ("Built and torn down 50 times; the last one kept");
    // One processor serves all fifty strips, so anything a destroyed strip left attached to it
    // would still be there in the next round.
    WendrelixAudioProcessor processor;

    for (int n = 0; n < 50; ++n)
    {
        H strip (processor);
        // The remainder cycles through the tabs, so every tab is rendered and torn down several
        // times in the 50 rounds.
        strip.setAllTabs (n % H::kNumTabs);
        strip.wireOverlayToAllKnobs ([] (juce::Component*, const juce::String&, juce::Colour) {});
        // The image is thrown away; rendering is there to run the paint code before the strip is
        // destroyed at the end of the round.
        juce::ignoreUnused (paintprobe::render (strip));
    }

    // This strip stays on the sheet after the function ends, so it uses its cell's own processor
    // and not the local one above.
    stripCell (s, "after 50 rounds", [] (WendrelixAudioProcessor&, H& strip) { strip.setAllTabs (H::modTab); });
}
} // namespace

// Within this file pages are registered, and so painted, in the order of these lines, not in that
// of the functions: the lifecycle page comes first.
static gallery::Registrar stripLifecycle ("heads-strip-lifecycle", buildLifecycle);
static gallery::Registrar stripTabs ("heads-strip-tabs", buildTabs);
static gallery::Registrar stripStates ("heads-strip-states", buildStates);
static gallery::Registrar stripMenus ("heads-strip-selectors-menus", buildSelectorsAndMenus);
