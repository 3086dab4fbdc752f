// The head strip's right-click menu: when it opens, its items as the
// clipboard stands, and what each result copies or pastes.
#include <gtest/gtest.h>

#include "processor/PluginProcessor.h"
#include "support/HeadStripFixture.h"
#include "support/UiTestHelpers.h"
#include "ui/heads/HeadStripInner.h"
#include "ui/heads/PluginClipboard.h"

using uitest::paramValue;
using uitest::setParam;
using H = HeadStripInner;

namespace
{
// Stands in for the real strip and keeps the menu callback instead of opening a popup, so a test
// can count menus and deliver a result whenever it likes.
struct StripProbe : H
{
    using H::H;

    int menusShown = 0;
    std::function<void (int)> pendingResult;

    void showMenu (juce::PopupMenu, std::function<void (int)> onResult) override
    {
        ++menusShown;
        pendingResult = std::move (onResult);
    }
};

// A press that the framework delivered to `target` but that started on `origin`.
juce::MouseEvent pressOn (juce::Component& target, juce::Component& origin, juce::Point<float> pos, int mods)
{
    // The event component and the original component are passed separately, because the strip has
    // to tell a press on its own background from one that began on a child.
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), pos, juce::ModifierKeys (mods),
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &target, &origin, now,
                             pos, now, 1, false);
}
} // namespace

// The clipboard is static and outlives any one strip, so it is emptied before and after each test.
// Otherwise a copy from one test would enable paste items in another.
class HeadStripMenu : public HeadStripFixture<HeadStripMenu, StripProbe>
{
protected:
    void SetUp() override
    {
        uitest::resetClipboard();
        resetAll();
        strip->setAllTabs (H::filterTab);
        // The count starts at zero here so that a test sees only its own menus.
        strip->menusShown = 0;
    }
    void TearDown() override { uitest::resetClipboard(); }
};

TEST_F (HeadStripMenu, OpensOnlyForARightPressOnTheBackgroundWithoutShift)
{
    struct Case { const char* what; juce::Component* origin; int mods; int menus; };
    const std::vector<Case> cases {
        { "right on the background", strip, uitest::right, 1 },
        { "left on the background", strip, uitest::left, 0 },
        { "Shift + right on the background", strip, uitest::right | uitest::shift, 0 },
        { "right on a knob", &strip->bpfQKnobs[2], uitest::right, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        strip->menusShown = 0;
        // The handler is called directly with the strip as target in every row. For the knob row
        // only the origin differs, so the origin alone must keep the menu shut.
        strip->mouseDown (pressOn (*strip, *c.origin, { 300.0f, 175.0f }, c.mods));
        EXPECT_EQ (strip->menusShown, c.menus);
    }

    // The gap under the FILTER column's wave box belongs to the strip itself.
    strip->setVisible (true);
    // The wave box ends at y 145 + 22 = 167, so 175 lies below it, in column 2. The second point
    // is in the same column but covered by a control.
    EXPECT_EQ (strip->getComponentAt (300, 175), strip);
    EXPECT_NE (strip->getComponentAt (250, 60), strip);
}

TEST_F (HeadStripMenu, ItemsFollowTheColumnsTabAndTheClipboard)
{
    strip->tabSelectors[2].onSelect (H::modTab);
    strip->tabSelectors[4].onSelect (H::fxTab);

    // The menu is built afresh at each call, so the enabled items reflect the clipboard at that
    // moment.
    const auto items = [&] (int column) { return uitest::menuItems (strip->buildMenu (column)); };
    const auto enabledIds = [&] (int column)
    {
        std::vector<int> ids;
        // Items with id 0 are separators, not choices, and are skipped.
        for (const auto& item : items (column))
            if (item.enabled && item.id != 0)
                ids.push_back (item.id);
        return ids;
    };

    const auto mod = items (2);
    // The ids are not in display order: item 5 stands third, next to the other tab items. Heads
    // are counted from 1 in the text, so column 2 reads HEAD 3.
    const std::vector<std::pair<int, juce::String>> expected {
        { 1, "Copy MOD params" }, { 2, "Paste MOD params" }, { 5, "Paste MOD params to All Heads" },
        { 3, "Copy HEAD 3 params" }, { 4, "Paste HEAD 3 params" }, { 6, "Paste HEAD to All Heads" },
    };
    std::vector<std::pair<int, juce::String>> actual;
    for (const auto& item : mod)
        if (item.id != 0)
            actual.push_back ({ item.id, item.text });
    EXPECT_EQ (actual, expected);
    EXPECT_EQ (mod.size(), 7u) << "one separator between the tab and head items";

    struct Case { const char* clipboard; std::function<void()> fill; std::vector<int> onMod, onFx; };
    // A copied tab enables pasting only where the same tab is shown, so the FX column keeps just
    // its two copy items. A copied head fits any column but enables no tab paste. Column 6 shows
    // FILTER throughout: the tab passed to the call decides what is copied, not the one on
    // display.
    const std::vector<Case> cases {
        { "empty", [] {}, { 1, 3 }, { 1, 3 } },
        { "a MOD tab", [&] { strip->handleMenuResult (H::copyTabItem, 6, H::modTab); }, { 1, 2, 5, 3 }, { 1, 3 } },
        { "a head", [&] { strip->handleMenuResult (H::copyHeadItem, 6, H::filterTab); }, { 1, 3, 4, 6 }, { 1, 3, 4, 6 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.clipboard);
        // Each row starts from an empty clipboard, so the tab copied in one row cannot add items
        // to the next.
        uitest::resetClipboard();
        c.fill();
        EXPECT_EQ (enabledIds (2), c.onMod);
        EXPECT_EQ (enabledIds (4), c.onFx);
    }
}

TEST_F (HeadStripMenu, TabCopyPastesIntoColumnsThatStillShowThatTab)
{
    // Each value differs from the one expected in an untouched head, so a paste that wrote nothing
    // would be noticed.
    setParam (proc->apvts, "bpfFreq_2", 1234.0f);
    setParam (proc->apvts, "lfoWave_2", 3.0f);
    setParam (proc->apvts, "lfoRateSync_2", 0.0f);
    strip->handleMenuResult (H::copyTabItem, 2, H::filterTab);
    EXPECT_EQ (PluginClipboard::sTabIndex, H::filterTab);

    strip->handleMenuResult (H::pasteTabItem, 5, H::filterTab);
    EXPECT_FLOAT_EQ (paramValue (proc->apvts, "bpfFreq_5"), 1234.0f);
    EXPECT_EQ (paramValue (proc->apvts, "lfoWave_5"), 3.0f);
    EXPECT_EQ (paramValue (proc->apvts, "lfoRateSync_5"), 1.0f) << "sync switches are not part of a tab";
    // Combo box ids start at 1 because 0 means no selection, so wave value 3 is item 4.
    EXPECT_EQ (strip->lfoWaveCombos[5].getSelectedId(), 4) << "the control follows its parameter";

    // The tab argument is the one the menu was opened for. It does not match the FILTER copy in
    // the clipboard, so nothing may be written.
    strip->handleMenuResult (H::pasteTabItem, 6, H::modTab);
    EXPECT_NE (paramValue (proc->apvts, "bpfFreq_6"), 1234.0f) << "a FILTER copy does not go into a MOD column";

    // The column argument is 0 but every head is written, including head 6, which the mismatched
    // paste above had left alone.
    strip->handleMenuResult (H::pasteTabToAllItem, 0, H::filterTab);
    for (int i = 0; i < kNumHeads; ++i)
        EXPECT_FLOAT_EQ (paramValue (proc->apvts, "bpfFreq_" + juce::String (i)), 1234.0f) << i;
}

TEST_F (HeadStripMenu, HeadCopyPastesAllThirtyFourValues)
{
    // The three values belong to different tabs. The MIDI transpose is set as a counter-example:
    // it is not among the copied values, so head 4 keeps 0.
    setParam (proc->apvts, "resDecay_1", 3.5f);
    setParam (proc->apvts, "headOffset_1", -0.25f);
    setParam (proc->apvts, "resMidiTranspose_1", 12.0f);
    // A head copy ignores the tab argument: EQ is passed here, yet the RES and PHASE values arrive
    // in the other head.
    strip->handleMenuResult (H::copyHeadItem, 1, H::eqTab);
    EXPECT_TRUE (PluginClipboard::sHasHead);
    EXPECT_EQ (PluginClipboard::sHeadValues.size(), 34u);

    strip->handleMenuResult (H::pasteHeadItem, 4, H::phaseTab);
    EXPECT_FLOAT_EQ (paramValue (proc->apvts, "resDecay_4"), 3.5f);
    EXPECT_FLOAT_EQ (paramValue (proc->apvts, "headOffset_4"), -0.25f);
    EXPECT_EQ (paramValue (proc->apvts, "resMidiTranspose_4"), 0.0f);

    strip->handleMenuResult (H::pasteHeadToAllItem, 0, H::phaseTab);
    for (int i = 0; i < kNumHeads; ++i)
        EXPECT_FLOAT_EQ (paramValue (proc->apvts, "resDecay_" + juce::String (i)), 3.5f) << i;

    // Results that are no item, and dismissal, do nothing.
    for (int result : { 0, 7, -1 })
        strip->handleMenuResult (result, 3, H::filterTab);
    // The menu ids run from 1 to 6, so 7 and -1 lie just outside and 0 is a dismissal. No tab was
    // copied earlier in this test, so the flag must still be false.
    EXPECT_FALSE (PluginClipboard::sHasTab);
}

TEST_F (HeadStripMenu, AResultAfterTheStripIsGoneDoesNothing)
{
    // Declared outside the inner block so that the callback survives the strip that created it.
    std::function<void (int)> pending;
    {
        StripProbe doomed (*proc);
        doomed.mouseDown (pressOn (doomed, doomed, { 30.0f, 175.0f }, uitest::right));
        ASSERT_EQ (doomed.menusShown, 1);
        pending = doomed.pendingResult;
    }
    // The strip is already destroyed, so the callback has to notice this before using it. An empty
    // clipboard shows that the copy did not run.
    pending (H::copyHeadItem);
    EXPECT_FALSE (PluginClipboard::sHasHead);
}
