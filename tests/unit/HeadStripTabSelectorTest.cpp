// The tab selector of a head column: arrow zones, Shift and tab-link choices
// for all heads, its menu of the six tabs and the shared style's menu accent.
#include <gtest/gtest.h>

#include "processor/PluginProcessor.h"
#include "support/PaintProbe.h"
#include "support/UiTestHelpers.h"
#include "ui/heads/HeadStripInner.h"

using H = HeadStripInner;

namespace
{
// Records menus instead of opening them, as the popup would otherwise wait for a user. The stored
// callback lets a test choose an item or dismiss the menu at a moment of its own.
struct SelectorProbe : H::TabSelector
{
    int menusShown = 0;
    std::function<void (int)> pendingResult;

    void showMenu (juce::PopupMenu, std::function<void (int)> onResult) override
    {
        ++menusShown;
        pendingResult = std::move (onResult);
    }
};

// Collects the arguments of the three callbacks in separate lists, so a test can also see that the
// other two were not called.
struct Calls
{
    std::vector<int> select, step, selectAll;
};

// The callbacks refer to calls, so it must still exist whenever one of them runs. The link state
// is captured by value and stays fixed for the selector. A width of 110 puts the borders of the
// arrow zones at 18 and 92.
void hook (SelectorProbe& s, Calls& calls, bool linked = false)
{
    s.onSelect = [&calls] (int t) { calls.select.push_back (t); };
    s.onStep = [&calls] (int d) { calls.step.push_back (d); };
    s.onSelectAll = [&calls] (int t) { calls.selectAll.push_back (t); };
    s.isLinked = [linked] { return linked; };
    s.menuLnf = &H::getSharedLnF();
    s.setSize (110, 20);
}

void press (juce::Component& c, float x, int mods = uitest::left)
{
    // The modifiers are held for the duration of the press as well as being written into the
    // event, so both sources agree.
    uitest::ScopedModifiers held (mods);
    c.mouseDown (uitest::mouseEvent (c, { x, 10.0f }, juce::ModifierKeys (mods)));
}
} // namespace

TEST (HeadStripTabSelector, ArrowsStepAndTheMiddleOpensTheMenu)
{
    struct Case { float x; int mods; bool linked; std::vector<int> step, selectAll; int menus; };
    // The selector shows FX, which is tab 3. A plain arrow reports only a direction, -1 or 1,
    // while Shift or the link reports the finished target for all heads: 4 to the right, 2 to the
    // left.
    const std::vector<Case> cases {
        { 17.9f, uitest::left, false, { -1 }, {}, 0 },
        { 18.0f, uitest::left, false, {}, {}, 1 },         // the arrow zones end strictly before 18
        { 92.0f, uitest::left, false, {}, {}, 1 },         // and start strictly after width - 18
        { 92.5f, uitest::left, false, { 1 }, {}, 0 },
        { 100.0f, uitest::left | uitest::shift, false, {}, { 4 }, 0 },
        { 5.0f, uitest::left | uitest::shift, false, {}, { 2 }, 0 },
        { 100.0f, uitest::left, true, {}, { 4 }, 0 },
        { 100.0f, uitest::right, false, { 1 }, {}, 0 },    // any button
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.x);
        SelectorProbe s;
        Calls calls;
        hook (s, calls, c.linked);
        s.currentTab = H::fxTab;

        press (s, c.x, c.mods);
        EXPECT_EQ (calls.step, c.step);
        EXPECT_EQ (calls.selectAll, c.selectAll);
        EXPECT_EQ (s.menusShown, c.menus);
        EXPECT_TRUE (s.isPressed);

        s.mouseUp (uitest::mouseEvent (s, { c.x, 10.0f }, {}));
        // A press that opened a menu stays pressed until the menu returns a result, so the release
        // is checked only for the arrow cases.
        if (c.menus == 0)
        {
            EXPECT_FALSE (s.isPressed);
        }
        // The menu rows never deliver a result, which is what would clear the accent. The style is
        // shared by all selectors, so it is cleared by hand before the next row.
        H::getSharedLnF().useMenuAccent = false;
    }
}

TEST (HeadStripTabSelector, MenuListsTheSixTabsInTheirColoursWithOneTick)
{
    SelectorProbe s;
    s.currentTab = H::resTab;
    int n = 0;
    const auto menu = s.buildMenu();

    // The counter n is both the position in the menu and the index into the tab table, and ends as
    // the number of items.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next(); ++n)
    {
        const auto& item = it.getItem();
        SCOPED_TRACE (n);
        // Ids are one higher than the tab index because a popup menu returns 0 when it is
        // dismissed.
        EXPECT_EQ (item.itemID, n + 1);
        EXPECT_EQ (item.text, H::kTabDefs[n].name);
        EXPECT_TRUE (item.isEnabled);
        EXPECT_EQ (item.isTicked, n == H::resTab);
        EXPECT_EQ (item.colour, H::kTabDefs[n].colour);
    }
    EXPECT_EQ (n, 6);
}

TEST (HeadStripTabSelector, MenuResultsAndDismissal)
{
    struct Case { bool shift, linked; int result; std::vector<int> select, selectAll; };
    // A result is the tab index plus one: 3 selects tab 2, and 6 selects tab 5. Shift or the link
    // sends the same choice to all heads, and 0 calls nothing even with Shift held.
    const std::vector<Case> cases {
        { false, false, 0, {}, {} },
        { false, false, 3, { 2 }, {} },
        { true, false, 3, {}, { 2 } },
        { false, true, 6, {}, { 5 } },
        { true, false, 0, {}, {} },
    };

    auto& style = H::getSharedLnF();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.result);
        SelectorProbe s;
        Calls calls;
        hook (s, calls, c.linked);
        s.tabColour = H::kTabDefs[H::resTab].colour;

        // An x of 55 is the middle of the selector, well away from both arrow zones.
        press (s, 55.0f, uitest::left | (c.shift ? uitest::shift : 0));
        ASSERT_EQ (s.menusShown, 1);
        EXPECT_TRUE (s.isPressed) << "pressed while the menu is open";
        EXPECT_TRUE (style.useMenuAccent);
        EXPECT_EQ (style.menuAccent, s.tabColour);

        {
            uitest::ScopedModifiers released (0); // Shift released before choosing: captured at opening
            s.pendingResult (c.result);
        }
        // Dismissal has to clean up as well, so these two checks apply to every row, including
        // those with result 0.
        EXPECT_FALSE (s.isPressed);
        EXPECT_FALSE (style.useMenuAccent);
        EXPECT_EQ (calls.select, c.select);
        EXPECT_EQ (calls.selectAll, c.selectAll);
    }
}

TEST (HeadStripTabSelector, AResultAfterTheSelectorIsGoneOnlyClearsTheMenuAccent)
{
    Calls calls;
    std::function<void (int)> pending;
    {
        SelectorProbe s;
        hook (s, calls);
        press (s, 55.0f);
        // The callback is copied out because the probe that stores it ends with this block.
        pending = s.pendingResult;
    }
    // The accent is still on after the selector has gone, so only the pending callback is left to
    // clear it.
    ASSERT_TRUE (H::getSharedLnF().useMenuAccent);
    // The shared style outlives the selector, so its accent must be cleared even though the choice
    // itself is dropped. Otherwise later menus using that style would keep the colour.
    pending (2);
    EXPECT_TRUE (calls.select.empty());
    EXPECT_FALSE (H::getSharedLnF().useMenuAccent);
}

TEST (HeadStripTabSelector, StripSelectorsActOnTheirHeadOrAllHeads)
{
    WendrelixAudioProcessor proc;
    H strip (proc);
    // Heads 0 and 3 start on different tabs, so the loop below cannot pass just because the heads
    // agreed from the beginning.
    strip.tabSelectors[3].onSelect (H::fxTab);
    strip.tabSelectors[0].onSelect (H::eqTab);

    // Shift + right arrow on a head showing FX puts every head on RES.
    press (strip.tabSelectors[3], 100.0f, uitest::left | uitest::shift);
    for (int i = 0; i < kNumHeads; ++i)
        EXPECT_EQ (strip.tabForHead[i], H::resTab) << i;

    // The editor's tab link does the same without Shift.
    bool linked = true;
    // The flag is captured by reference, so changing it later unlinks the strip without a new
    // callback.
    strip.isTabLinked = [&] { return linked; };
    // Head 6 shows RES after the step above, so its left arrow leads to FX, and the link carries
    // that to every head.
    press (strip.tabSelectors[6], 5.0f);
    for (int i = 0; i < kNumHeads; ++i)
        EXPECT_EQ (proc.headTab[i].load(), H::fxTab) << i;

    linked = false;
    // With the link off the same selector moves alone: head 6 goes on to RES while head 5 stays on
    // FX.
    press (strip.tabSelectors[6], 100.0f);
    EXPECT_EQ (strip.tabForHead[6], H::resTab);
    EXPECT_EQ (strip.tabForHead[5], H::fxTab);
    EXPECT_EQ (strip.tabSelectors[6].tabName, "RES");
}

TEST (HeadStripTabSelector, PaintShowsTheTabColourAndName)
{
    SelectorProbe s;
    s.setSize (110, 20);
    s.tabColour = H::kTabDefs[H::eqTab].colour;
    s.tabName = "EQ";

    const auto image = paintprobe::render (s);
    // The point at x 30 lies outside the 18 pixel arrow zone and left of the text, so it shows the
    // plain tab colour.
    EXPECT_TRUE (paintprobe::near (s.tabColour, 40) (image.getPixelAt (30, 6)));
    EXPECT_TRUE (paintprobe::anyPixel (image, { 45, 4, 20, 12 }, [] (juce::Colour c) { return c.getBrightness() < 0.2f && c.getAlpha() > 200; }))
        << "the name in black";

    s.isPressed = true;
    // Zone -1 is the left arrow, matching its step value. The pixel compared below, at x 9, is in
    // the middle of that zone.
    s.hoverZone = -1;
    const auto pressed = paintprobe::render (s);
    EXPECT_LT (pressed.getPixelAt (9, 4).getBrightness(), image.getPixelAt (9, 4).getBrightness()) << "the pressed arrow darkens";
}
