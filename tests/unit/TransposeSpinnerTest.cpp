// TransposeSpinner: drag maths, the Shift-drag broadcast, double-click reset,
// the copy/paste menu with its handlers, and the active/idle look.
#include <gtest/gtest.h>

#include "processor/PluginProcessor.h"
#include "support/UiTestHelpers.h"
#include "ui/controls/TransposeSpinner.h"

#include <cmath>

using namespace uitest;

namespace
{
using TestSpinner = Probe<TransposeSpinner>;

// Presses at y = 100, moves through `ys` with the given modifiers, releases.
void drag (TransposeSpinner& s, std::initializer_list<float> ys, int mods)
{
    // The press point goes into every later event too, so the spinner can measure the whole
    // distance from it.
    const juce::Point<float> down { 10, 100 };
    s.mouseDown (mouseEvent (s, down, juce::ModifierKeys (mods)));
    // Follows the last move so that the release happens where the drag ended. With no moves it
    // stays at 100, the press point.
    float y = 100;
    for (float next : ys)
    {
        y = next;
        s.mouseDrag (mouseEvent (s, { 10, y }, juce::ModifierKeys (mods), down, true));
    }
    // The last argument says whether the mouse moved. An empty list makes this a still click,
    // which the menu tests depend on.
    s.mouseUp (mouseEvent (s, { 10, y }, juce::ModifierKeys (mods), down, ys.size() > 0));
}

// The clipboard is static and outlives each test, so it is reset both before and after. The value
// reports gather in changes, and a test that uses the spinner several times clears them in
// between.
struct SpinnerTest : ::testing::Test
{
    void SetUp() override
    {
        resetClipboard();
        spinner.setBounds (0, 0, 40, 30);
        spinner.onValueChange = [this] (int v) { changes.push_back (v); };
    }
    void TearDown() override { resetClipboard(); }

    TestSpinner spinner { "RES T" };
    std::vector<int> changes;
};
} // namespace

TEST_F (SpinnerTest, DragTable)
{
    // The value is the start plus one step per 3 px upwards, rounded and then limited to -96 to
    // 96. From 90, 100 px up is 33 steps, and 123 becomes 96. In the third case the first move
    // hits the limit at -96, yet the second gives -50 because it is 150 px below the press;
    // counting on from the limited value would give about -13.
    const struct { int start; std::initializer_list<float> ys; int value; } cases[] = {
        { 0, { 70 }, 10 },         // 30 px up
        { 0, { 399 }, -96 },       // 299 px down, clamped
        { 0, { 500, 250 }, -50 },  // always measured from the press
        { 0, { 99 }, 0 },          // 1 px rounds to nothing
        { 0, { 98 }, 1 },          // 2 px rounds to one step
        { 7, { 97 }, 8 },
        { 90, { 0 }, 96 },
    };
    for (const auto& c : cases)
    {
        spinner.value = c.start;
        // Cleared just before the drag, so only its own reports count.
        changes.clear();
        drag (spinner, c.ys, left);
        EXPECT_EQ (spinner.value, c.value) << c.start;
        // A drag that ends on its starting value must report nothing. Otherwise the last report
        // counts, since a drag with several moves may report values on the way.
        if (c.value == c.start)
            EXPECT_TRUE (changes.empty());
        else
            EXPECT_EQ (changes.back(), c.value);
    }
}

TEST_F (SpinnerTest, ShiftDragSendsTheRawDeltaAndThePressSnapshot)
{
    std::array<int, 8> heads { 1, 2, 3, 4, 5, 6, 7, 8 };
    // Returns a copy of the heads as they are at the moment of the call, so what the spinner gets
    // depends on when it asks.
    spinner.snapshotAllHeads = [&heads] { return heads; };
    std::vector<std::pair<int, std::array<int, 8>>> sent;
    spinner.onShiftDrag = [&sent] (int delta, const std::array<int, 8>& snap) { sent.push_back ({ delta, snap }); };

    const juce::Point<float> down { 10, 100 };
    // The snapshot has to be taken at this press, because the heads are overwritten before the
    // first move.
    spinner.mouseDown (mouseEvent (spinner, down, left | shift));
    const auto pressSnapshot = heads;
    heads.fill (0); // later changes are not the gesture's base
    spinner.mouseDrag (mouseEvent (spinner, { 10, 99 }, left | shift, down, true));   // no own change
    // 3000 px up is a delta of 1000. It is sent without a limit, while the spinner's own value
    // stops at 96.
    spinner.mouseDrag (mouseEvent (spinner, { 10, -2900 }, left | shift, down, true));
    spinner.mouseDrag (mouseEvent (spinner, { 10, -3000 }, left, down, true));        // Shift released
    spinner.mouseUp (mouseEvent (spinner, { 10, -3000 }, left, down, true));

    // The 1 px move counts as one of the two although its delta is 0; the move without Shift sends
    // nothing. Stopping here on another count keeps the indexing below in range.
    ASSERT_EQ (sent.size(), 2u);
    EXPECT_EQ (sent[0].first, 0);
    EXPECT_EQ (sent[1].first, 1000);
    EXPECT_EQ (sent[1].second, pressSnapshot);
    EXPECT_EQ (spinner.value, 96);

    // Without a snapshot hook a Shift-drag broadcasts nothing; a plain drag never does.
    spinner.snapshotAllHeads = nullptr;
    drag (spinner, { 50 }, left | shift);
    // With the hook back in place, it is the missing Shift that keeps the next drag silent.
    spinner.snapshotAllHeads = [&heads] { return heads; };
    drag (spinner, { 50 }, left);
    EXPECT_EQ (sent.size(), 2u);
}

TEST_F (SpinnerTest, ClicksAndGestures)
{
    int randomised = 0;
    std::vector<int> copied;
    spinner.onRandomise = [&] { ++randomised; };
    spinner.onShiftRightClick = [&] (int v) { copied.push_back (v); };
    spinner.value = 7;

    // R + left randomises; a drag of the same gesture starts from this press, not an older one.
    spinner.rKey = true;
    // 3 px up is one step, so 7 becomes 8: the press records its starting value even when it also
    // randomises.
    drag (spinner, { 97 }, left);
    EXPECT_EQ (randomised, 1);
    EXPECT_EQ (spinner.value, 8);
    spinner.rKey = false;
    spinner.value = 7;
    changes.clear();

    // Without Shift and the right button, 40 px would move the value by 13 steps; here it is only
    // sent out and stays 7.
    drag (spinner, { 60 }, right | shift);
    EXPECT_EQ (copied, (std::vector<int> { 7, 7 })); // press and drag
    EXPECT_EQ (spinner.value, 7);

    // A double-click resets any other value, below 0 too, and at 0 does nothing.
    for (const int start : { 7, -5, -96, 0 })
    {
        spinner.value = start;
        changes.clear();
        // The handler needs no press before it. The -96 case shows that the reset also works from
        // the end of the range.
        spinner.mouseDoubleClick (mouseEvent (spinner, { 10, 10 }, left));
        EXPECT_EQ (spinner.value, 0) << start;
        EXPECT_EQ (changes, start != 0 ? std::vector<int> { 0 } : std::vector<int> {}) << start;
    }

    EXPECT_EQ (spinner.menusShown, 0); // no parameter tree: no menu
}

namespace
{
struct SpinnerMenu : SpinnerTest
{
    void SetUp() override
    {
        // This override replaces the base version, so it has to call it for the clipboard reset
        // and the change recording.
        SpinnerTest::SetUp();
        spinner.apvts = &proc.apvts;
        // The prefix and the head index together make the parameter's ID, here
        // "resMidiTranspose_3".
        spinner.paramPrefix = "resMidiTranspose_";
        spinner.headIndex = 3;
    }
    WendrelixAudioProcessor proc;
};
} // namespace

TEST_F (SpinnerMenu, OpensOnlyForAStillPlainRightClick)
{
    // Each of the other rows differs from the first in one respect: a move, an added Shift, or the
    // left button.
    const struct { int mods; bool moved; bool menu; } cases[] = {
        { right, false, true }, { right, true, false }, { right | shift, false, false }, { left, false, false },
    };
    for (const auto& c : cases)
    {
        spinner.menusShown = 0;
        drag (spinner, c.moved ? std::initializer_list<float> { 90 } : std::initializer_list<float> {}, c.mods);
        EXPECT_EQ (spinner.menusShown, c.menu ? 1 : 0) << c.mods << " " << c.moved;
    }
}

TEST_F (SpinnerMenu, ItemsOfferPasteOnlyForTheSamePrefix)
{
    // The copy item shows the spinner's own value, while the paste items show the clipboard's.
    // After the reset in SetUp there is nothing to name, so they read plainly.
    spinner.value = -3;
    auto items = menuItems (spinner.buildMenu());
    ASSERT_EQ (items.size(), 3u);
    EXPECT_EQ (items[0].text, "Copy RES T (-3)");
    EXPECT_EQ (items[1].text, "Paste");
    EXPECT_FALSE (items[1].enabled);
    EXPECT_EQ (items[2].text, "Paste to All Heads");

    PluginClipboard::copyParam (12.7, "RES T", "resMidiTranspose_", 1);
    // The items are made from the clipboard as it is when the menu is built, so it must be built
    // again after the copy. 12.7 shows as 12, the whole number a paste would give.
    items = menuItems (spinner.buildMenu());
    EXPECT_EQ (items[1].text, "Paste RES T (12)");
    EXPECT_TRUE (items[1].enabled);
    EXPECT_EQ (items[2].text, "Paste RES T (12) to All Heads");
    EXPECT_TRUE (items[2].enabled);

    // A different prefix leaves the clipboard's name and value in the text but disables both paste
    // items.
    TestSpinner ring ("RING T");
    ring.apvts = &proc.apvts;
    ring.paramPrefix = "ringMidiTranspose_";
    items = menuItems (ring.buildMenu());
    EXPECT_EQ (items[1].text, "Paste RES T (12)");
    EXPECT_FALSE (items[1].enabled);
    EXPECT_FALSE (items[2].enabled);
}

TEST_F (SpinnerMenu, PasteTruncatesAndClamps)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Fractions are dropped towards zero, so -5.9 gives -5, not -6. 1.0e300 does not fit an int,
    // so it has to be limited before it is converted. The NaN row relies on the row before it,
    // which leaves 96 in place; moving it would change its expected value.
    const struct { double clip; int pasted; } cases[] = {
        { 5.9, 5 }, { -5.9, -5 }, { 200.0, 96 }, { -1000.7, -96 }, { 1.0e300, 96 }, { nan, 96 }, // NaN: left as it was
    };
    for (const auto& c : cases)
    {
        PluginClipboard::copyParam (c.clip, "RES T", "resMidiTranspose_", 0);
        changes.clear();
        // Menu result 1 copies, 2 pastes to this spinner's head and 3 pastes to all heads.
        spinner.handleMenuResult (2, true);
        EXPECT_EQ (paramValue (proc.apvts, "resMidiTranspose_3"), (float) c.pasted) << c.clip;
        EXPECT_EQ (spinner.value, c.pasted) << c.clip;
        EXPECT_TRUE (changes.empty()); // a paste is no user change
    }

    PluginClipboard::copyParam (-12.2, "RES T", "resMidiTranspose_", 0);
    spinner.handleMenuResult (3, true);
    for (int head = 0; head < kNumHeads; ++head)
        EXPECT_EQ (paramValue (proc.apvts, "resMidiTranspose_" + juce::String (head)), -12.0f) << head;
    EXPECT_EQ (spinner.value, 96); // the refresh timer brings the new value in

    // The copy takes the 96 the spinner still shows, not the -12 its parameter now holds.
    spinner.handleMenuResult (1, false);
    EXPECT_EQ (PluginClipboard::sParamValue, 96.0);
    EXPECT_EQ (PluginClipboard::sParamName, "RES T");
    EXPECT_EQ (PluginClipboard::sParamHeadIdx, 3);
}

TEST_F (SpinnerMenu, ResultAfterTheSpinnerIsGoneDoesNothing)
{
    // On the heap, so that it can be destroyed while its menu still waits for an answer.
    auto owned = std::make_unique<TestSpinner> ("RES T");
    owned->apvts = &proc.apvts;
    owned->paramPrefix = "resMidiTranspose_";
    PluginClipboard::copyParam (24.0, "RES T", "resMidiTranspose_", 0);
    drag (*owned, {}, right);
    ASSERT_EQ (owned->menusShown, 1);

    // Copied out first, because the stored callback is destroyed with the spinner.
    auto result = owned->pendingResult;
    owned.reset();
    // Had this paste to all heads still run, head 0 would hold 24 instead of 0.
    result (3);
    EXPECT_EQ (paramValue (proc.apvts, "resMidiTranspose_0"), 0.0f);
}

TEST_F (SpinnerTest, ActiveValueDrawsBrighter)
{
    const auto brightnessAt = [this] (int value)
    {
        spinner.value = value;
        juce::Image img (juce::Image::ARGB, 40, 30, true);
        {
            // The inner block ends the Graphics object before the pixel is read, so the drawing is
            // finished by then. The black fill gives both values the same opaque background.
            juce::Graphics g (img);
            g.fillAll (juce::Colours::black);
            spinner.paintEntireComponent (g, false);
        }
        return img.getPixelAt (3, 15).getPerceivedBrightness();
    };
    EXPECT_GT (brightnessAt (5), brightnessAt (0));
    // Any value other than 0 counts as active whatever its sign or size: -3 and 5 must look
    // equally bright at this point.
    EXPECT_FLOAT_EQ (brightnessAt (-3), brightnessAt (5));
}
