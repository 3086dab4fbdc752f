// HeadHeaderBar: exclusive solo against the processor's state, the "M" button's
// all-heads gesture, meters and notes, the knob gestures, the head menu, hover
// and layout.
#include <gtest/gtest.h>

#include "processor/PluginProcessor.h"
#include "support/PaintProbe.h"
#include "support/UiTestHelpers.h"
#include "ui/heads/HeadHeaderBar.h"
#include "ui/heads/HeadStripInner.h"
#include "ui/heads/PluginClipboard.h"

#include <cmath>
#include <set>
#include <vector>

using namespace uitest;

namespace
{
// The bar with its menu recorded instead of shown.
struct TestBar : HeadHeaderBar
{
    using HeadHeaderBar::HeadHeaderBar;

    int menusShown = 0;
    juce::PopupMenu lastMenu;
    // Kept so that a test can choose an item whenever it likes, even after the bar is gone.
    std::function<void (int)> pendingResult;

    void showMenu (juce::PopupMenu menu, std::function<void (int)> onResult) override
    {
        ++menusShown;
        lastMenu = std::move (menu);
        pendingResult = std::move (onResult);
    }
};

// A click by the user's mouse, with the framework's modifier keys as a real
// event would leave them.
void userClick (juce::Button& b, int mods = 0)
{
    // Code that reads the event's modifiers and code that reads the framework's current ones see
    // the same keys. They stay held until mouseUp has returned, because a JUCE button clicks on
    // release.
    ScopedModifiers held (mods);
    const auto m = juce::ModifierKeys (left | mods);
    juce::Component& c = b;   // the button's own mouse handlers are protected
    c.mouseDown (mouseEvent (b, { 4, 4 }, m));
    c.mouseUp (mouseEvent (b, { 4, 4 }, m));
}

// Counts the parameter writes announced to listeners. The tests add it only around a call that
// must write nothing, so their own set-up writes don't count.
struct WriteCounter : juce::AudioProcessorListener
{
    int writes = 0;
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++writes; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
};

// Holds the index of each announced write. A multiset also shows a parameter that was written
// twice, which a plain set would hide.
struct WrittenParams : juce::AudioProcessorListener
{
    std::multiset<int> indices;
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { indices.insert (index); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
};

// The head clipboard is static and outlives a fixture, so it is emptied before and after each
// test. A copied head left in it would enable the paste items in the menu of the next test.
struct HeaderBar : ::testing::Test
{
    void SetUp() override { resetClipboard(); }
    void TearDown() override { resetClipboard(); }

    bool enabled (int head) { return paramValue (proc.apvts, headEnabledIDStr[head]) > 0.5f; }
    bool midiOn (int head) { return paramValue (proc.apvts, headMidiEnIDStr[head]) > 0.5f; }

    std::vector<int> enabledHeads()
    {
        std::vector<int> heads;
        for (int h = 0; h < kNumHeads; ++h)
            if (enabled (h))
                heads.push_back (h);
        return heads;
    }

    // Only `head`'s "S" lit, in the bar's own colour for a lit solo.
    void expectSoloShown (int head)
    {
        for (int h = 0; h < kNumHeads; ++h)
        {
            // With -1 for `head` no index matches, so the same loop then demands that every solo
            // button is dark.
            EXPECT_EQ (bar.soloButtons[h].getToggleState(), h == head) << h;
            EXPECT_EQ (bar.soloButtons[h].findColour (juce::TextButton::buttonColourId).getARGB(),
                       h == head ? 0xffff8000u : 0xff000000u) << h;
        }
        EXPECT_EQ (bar.getSoloedHead(), head);
    }

    // A host restore of the current state with the solo fields replaced.
    void restoreWithSolo (int soloed, const std::vector<bool>& saved)
    {
        // The chunk starts as the processor's present state, so the parameters come back as they
        // are and only the solo fields differ. Those are written as raw attributes, which lets a
        // test store a head number that no click could produce.
        juce::MemoryBlock block;
        proc.getStateInformation (block);
        auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
        xml->setAttribute ("soloedHead", soloed);
        for (int k = 0; k < kNumHeads; ++k)
            xml->setAttribute ("savedEnabled" + juce::String (k), saved[(size_t) k] ? 1 : 0);
        block.reset();
        juce::AudioProcessor::copyXmlToBinary (*xml, block);
        proc.setStateInformation (block.getData(), (int) block.getSize());
    }

    // Declared before the bar, which is built on it and has to be destroyed first.
    WendrelixAudioProcessor proc;
    TestBar bar { proc };
};

const std::vector<int> allHeads { 0, 1, 2, 3, 4, 5, 6, 7 };
} // namespace

TEST_F (HeaderBar, MovedSoloKeepsTheStatesFromBeforeTheFirstSolo)
{
    // Heads are numbered from 1 on screen: head 3 is index 2.
    setParam (proc.apvts, headEnabledIDStr[4], 0.0f);
    setParam (proc.apvts, headEnabledIDStr[5], 0.0f);

    userClick (bar.soloButtons[2]);
    expectSoloShown (2);
    EXPECT_EQ (enabledHeads(), std::vector<int> ({ 2 }));
    EXPECT_EQ (proc.soloedHead.load(), 2);
    // The saved set is the one from before the click: indices 4 and 5 were off, and the rest count
    // as on although the solo has just switched all of them but index 2 off.
    for (int h = 0; h < kNumHeads; ++h)
        EXPECT_EQ (proc.savedEnabled[h].load(), h != 4 && h != 5) << h;
    // The "ON" buttons follow through their attachments and recolour themselves.
    EXPECT_EQ (bar.enableButtons[2].findColour (juce::TextButton::buttonColourId).getARGB(), 0xff20c060u);
    EXPECT_EQ (bar.enableButtons[0].findColour (juce::TextButton::buttonColourId).getARGB(), 0xff000000u);

    // Moving the solo must not save again. At this moment only index 2 is enabled, so a second
    // save would make the unsolo below bring back that head alone.
    userClick (bar.soloButtons[3]);
    expectSoloShown (3);
    EXPECT_EQ (enabledHeads(), std::vector<int> ({ 3 }));
    EXPECT_EQ (proc.soloedHead.load(), 3);

    userClick (bar.soloButtons[3]);
    expectSoloShown (-1);
    EXPECT_EQ (enabledHeads(), std::vector<int> ({ 0, 1, 2, 3, 6, 7 }));
    EXPECT_EQ (proc.soloedHead.load(), -1);
}

TEST_F (HeaderBar, UnsoloRestoresTheSavedStatesEvenAfterOnClicks)
{
    setParam (proc.apvts, headEnabledIDStr[1], 0.0f);
    userClick (bar.soloButtons[6]);

    // The two clicks change the live enables from { 6 } to { 0, 6 } and then to { 0 }, but not the
    // saved set, in which only index 1 is off.
    userClick (bar.enableButtons[0]);   // on while soloed
    userClick (bar.enableButtons[6]);   // the soloed head off
    EXPECT_EQ (enabledHeads(), std::vector<int> ({ 0 }));

    // The restore writes the saved set over whatever was clicked meanwhile, so index 6 comes back
    // on although it was switched off by hand.
    userClick (bar.soloButtons[6]);
    EXPECT_EQ (enabledHeads(), std::vector<int> ({ 0, 2, 3, 4, 5, 6, 7 }));
}

TEST_F (HeaderBar, RestoredSoloShowsWithinOneSyncAndWritesNoParameter)
{
    restoreWithSolo (2, std::vector<bool> (8, true));

    // Added after the restore, so that only writes made by the sync itself are counted.
    WriteCounter counter;
    proc.addListener (&counter);
    // The sync changes what the bar shows and nothing else. Index 2 appears soloed while all eight
    // enables stay on; switching heads off here would overwrite the state the host has just
    // loaded.
    bar.syncSoloFromProcessor();
    proc.removeListener (&counter);

    expectSoloShown (2);
    EXPECT_EQ (counter.writes, 0);
    EXPECT_EQ (enabledHeads(), allHeads);   // the restored tree's enables, untouched
}

TEST_F (HeaderBar, StoredSoloOutsideTheHeadsIsNoSolo)
{
    // The state chunk keeps whatever integer it held; its saved enables were
    // filled by no solo of this session.
    restoreWithSolo (12, std::vector<bool> (8, false));
    bar.syncSoloFromProcessor();
    expectSoloShown (-1);

    // If 12 passed for a live solo, this click would count as a move and keep the stored enables,
    // which are all off, and the unsolo below would leave every head silent. As no solo, it makes
    // the click save the live enables, all on.
    userClick (bar.soloButtons[1]);
    expectSoloShown (1);
    EXPECT_EQ (enabledHeads(), std::vector<int> ({ 1 }));

    userClick (bar.soloButtons[1]);
    expectSoloShown (-1);
    EXPECT_EQ (enabledHeads(), allHeads);

    // And a stored -5 after a live solo clears the bar's solo without a write.
    userClick (bar.soloButtons[4]);
    // Put straight into the processor while the bar still shows index 4, so that the sync has a
    // solo to clear.
    proc.soloedHead = -5;
    WriteCounter counter;
    proc.addListener (&counter);
    bar.syncSoloFromProcessor();
    proc.removeListener (&counter);
    expectSoloShown (-1);
    EXPECT_EQ (counter.writes, 0);
}

TEST_F (HeaderBar, UnsoloRestoresWhatTheProcessorHoldsAfterAHostRestore)
{
    userClick (bar.soloButtons[3]);   // saved: all enabled

    // The host loads another project that was saved with the same head soloed
    // and head 8 switched off before its solo.
    std::vector<bool> saved (8, true);
    saved[7] = false;
    // The soloed head is index 3 before and after, so a check for a changed head number alone
    // would find nothing new here, although the saved enables have changed.
    restoreWithSolo (3, saved);
    bar.syncSoloFromProcessor();
    expectSoloShown (3);

    // The set to restore has to come from the processor. A copy kept by the bar since its own
    // click would have every head on and would wrongly bring back index 7.
    userClick (bar.soloButtons[3]);
    EXPECT_EQ (enabledHeads(), std::vector<int> ({ 0, 1, 2, 3, 4, 5, 6 }));
}

TEST_F (HeaderBar, ResetSoloForgetsTheSoloAndKeepsTheEnables)
{
    userClick (bar.soloButtons[5]);
    bar.resetSolo();

    expectSoloShown (-1);
    EXPECT_EQ (proc.soloedHead.load(), -1);
    EXPECT_EQ (enabledHeads(), std::vector<int> ({ 5 }));

    // A later solo starts afresh; nothing is restored from before the reset.
    userClick (bar.soloButtons[0]);
    // The click before this one saved the enables of that moment, index 5 alone, and this one
    // restores them. A set left from before the reset would switch on all eight heads.
    userClick (bar.soloButtons[0]);
    EXPECT_EQ (enabledHeads(), std::vector<int> ({ 5 }));
}

TEST_F (HeaderBar, ShiftClickOnMSwitchesEveryHeadAndEachChangedHeadReports)
{
    std::vector<std::pair<int, bool>> reports;
    bar.onMidiToggled = [&] (int h, bool on) { reports.emplace_back (h, on); };
    // This write makes the bar report index 5 by itself, hence the clear() that follows.
    setParam (proc.apvts, headMidiEnIDStr[5], 0.0f);
    reports.clear();

    // The clicked head goes from on to off, and the others are given that new state rather than
    // being toggled one by one. Index 5, already off, therefore stays off instead of coming on.
    userClick (bar.midiButtons[0], shift);

    for (int h = 0; h < kNumHeads; ++h)
    {
        EXPECT_FALSE (midiOn (h)) << h;
        EXPECT_FALSE (bar.midiButtons[h].getToggleState()) << h;
        EXPECT_EQ (bar.midiButtons[h].findColour (juce::TextButton::buttonColourId).getARGB(), 0xffd4a800u) << h;
    }

    // Head 6 was off already and stays quiet; the clicked head reports last.
    const std::vector<std::pair<int, bool>> expected { { 1, false }, { 2, false }, { 3, false }, { 4, false },
                                                       { 6, false }, { 7, false }, { 0, false } };
    EXPECT_EQ (reports, expected);

    userClick (bar.midiButtons[3]);   // without Shift: that head only
    EXPECT_TRUE (midiOn (3));
    EXPECT_FALSE (midiOn (2));
    EXPECT_EQ (bar.midiButtons[3].findColour (juce::TextButton::buttonColourId).getARGB(), 0xff00ff44u);
}

TEST_F (HeaderBar, HostWriteToOneMidiEnableWithShiftHeldChangesOnlyThatHead)
{
    int reports = 0;
    bar.onMidiToggled = [&] (int h, bool on) { ++reports; EXPECT_EQ (h, 2); EXPECT_FALSE (on); };

    // A host write moves the button through its attachment much as a click does, so Shift alone
    // can't mark the all-heads gesture. If it did, automation of one head would switch all eight
    // whenever the user happened to hold the key.
    ScopedModifiers held (shift);
    setParam (proc.apvts, headMidiEnIDStr[2], 0.0f);

    for (int h = 0; h < kNumHeads; ++h)
        EXPECT_EQ (midiOn (h), h != 2) << h;
    EXPECT_EQ (reports, 1);
    EXPECT_EQ (bar.midiButtons[2].findColour (juce::TextButton::buttonColourId).getARGB(), 0xffd4a800u);
}

TEST (HeaderBarMeters, SegmentsFromLevels)
{
    // The 106 segments span 60 dB and the count is rounded to the nearest. A level of 0.5 is -6.02
    // dB, so 53.98 / 60 x 106 = 95.4 gives 95; 0.0316 gives 52.99 and so 53. Levels at or below
    // 0.001 and NaN light nothing, and levels above 1, infinity included, fill the meter.
    const struct { float level; int segments; } cases[] = {
        { 1.0f, 106 }, { 4.0f, 106 }, { 0.5f, 95 }, { 0.0316f, 53 }, { 0.001f, 0 }, { 0.0009f, 0 },
        { 0.0f, 0 }, { -1.0f, 0 }, { std::nanf (""), 0 }, { INFINITY, 106 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (HeadHeaderBar::meterSegments (c.level), c.segments) << c.level;
}

TEST_F (HeaderBar, MetersRiseFastFallSlowAndShowTheirSegments)
{
    float left[kNumHeads] {}, right[kNumHeads] {};
    left[2] = 1.0f;
    right[2] = std::nanf ("");

    // A rise covers 0.7 of the remaining distance per call: from 0 to 0.7, then 0.7 + 0.7 x 0.3 =
    // 0.91.
    bar.updateLevels (left, right);
    EXPECT_NEAR (bar.getMeterLevelL (2), 0.7f, 1e-6f);
    bar.updateLevels (left, right);
    EXPECT_NEAR (bar.getMeterLevelL (2), 0.91f, 1e-6f);
    EXPECT_EQ (bar.getMeterLevelR (2), 0.0f);   // NaN reads as silence and sticks nowhere
    EXPECT_EQ (bar.getMeterLevelL (1), 0.0f);

    // After 32 calls in all, the gap to 1 is 0.3 to the power of 32, practically nothing. The fall
    // below therefore starts from 1, and one silent call takes it only to 0.92.
    for (int i = 0; i < 30; ++i)
        bar.updateLevels (left, right);
    left[2] = 0.0f;
    bar.updateLevels (left, right);
    EXPECT_NEAR (bar.getMeterLevelL (2), 0.92f, 1e-5f);

    // The painted left meter of head 3 lights one pixel column per segment.
    const auto image = paintprobe::render (bar);
    const int x0 = kColumnPitch * 2 + 4, y = 3;
    int lit = 0;
    for (int x = x0; x < x0 + 106; ++x)
        lit += image.getPixelAt (x, y).getBrightness() > 0.3f ? 1 : 0;
    EXPECT_EQ (lit, HeadHeaderBar::meterSegments (bar.getMeterLevelL (2)));
    // 0.92 is -0.72 dB, and 59.28 / 60 x 106 = 104.7, so about 105 columns are lit. Without this
    // bound the comparison above could also pass on a meter that is dark by both counts.
    EXPECT_GT (lit, 100);
    // This row belongs to the right meter, which was fed NaN throughout and must be dark along its
    // whole length.
    EXPECT_FALSE (paintprobe::anyPixel (image, { x0, 12, 106, 1 }, [] (juce::Colour c) { return c.getBrightness() > 0.3f; }));
}

namespace
{
// Stands in for a cached image to record the areas the bar marks dirty,
// which then reach no window.
struct DirtyAreas : juce::CachedComponentImage
{
    juce::RectangleList<int> areas;
    void paint (juce::Graphics&) override {}
    // Recorded as a huge rectangle, so that a repaint of the whole bar shows up in the bounds a
    // test compares instead of going unnoticed.
    bool invalidateAll() override { return invalidate ({ 0, 0, 100000, 100000 }); }
    // On false, JUCE doesn't pass the repaint on to the parent or the window.
    bool invalidate (const juce::Rectangle<int>& area) override { areas.add (area); return false; }
    void releaseResources() override {}
};
} // namespace

TEST (HeaderBarMeters, AChangeOnEitherChannelAloneRepaintsThatMeter)
{
    // A step of one channel's lit length while the other channel holds, on
    // head 5; the left meter's row is at y 3, the right's at y 12.
    const struct { const char* moved; bool left; int rowY; } cases[] = {
        { "left", true, 3 }, { "right", false, 12 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.moved);
        WendrelixAudioProcessor p;
        HeadHeaderBar b { p };
        b.setSize (HeadHeaderBar::kWidth, HeadHeaderBar::kHeight);
        // JUCE drops repaint() on a component that isn't visible, so without this the recorder
        // would stay empty and the check for a steady meter would prove nothing.
        b.setVisible (true);
        // The bar takes ownership in setCachedComponentImage; this pointer is only for reading the
        // areas while the recorder is installed.
        auto* dirty = new DirtyAreas();
        b.setCachedComponentImage (dirty);

        float left[kNumHeads] {}, right[kNumHeads] {};
        left[5] = right[5] = 0.1f;
        for (int i = 0; i < 40; ++i) // both meters settle on their level
            b.updateLevels (left, right);
        dirty->areas.clear();
        b.updateLevels (left, right);
        EXPECT_TRUE (dirty->areas.isEmpty()) << "a steady meter draws nothing";

        const auto shown = [&] { return HeadHeaderBar::meterSegments (c.left ? b.getMeterLevelL (5) : b.getMeterLevelR (5)); };
        // The settled 0.1 is -20 dB, and 40 / 60 x 106 = 70.7, so 71 segments. One call towards
        // 0.5 lifts the level to 0.1 + 0.7 x 0.4 = 0.38, or -8.4 dB, which lights 91. The dirty
        // area should be the 20 pixels in between.
        const int before = shown();
        (c.left ? left : right)[5] = 0.5f;
        b.updateLevels (left, right);
        const int after = shown();
        ASSERT_GT (after, before);

        // Just the segments that lit up: that stretch of the one meter's inside.
        const juce::Rectangle<int> inside { kColumnPitch * 5 + 4, c.rowY - 1, HeadHeaderBar::kMeterSegments, 5 };
        EXPECT_EQ (dirty->areas.getBounds(), inside.withTrimmedLeft (before).withWidth (after - before));
        // Bounds alone could enclose several areas. A single rectangle shows that neither the
        // other channel nor another head was marked as well.
        EXPECT_EQ (dirty->areas.getNumRectangles(), 1);

        // And on the way down, the segments that went dark.
        dirty->areas.clear();
        (c.left ? left : right)[5] = 0.0f;
        // Read before the call, because shown() follows the meter's present level and the old
        // length is needed for the stretch that goes dark.
        const int top = shown();
        b.updateLevels (left, right);
        ASSERT_LT (shown(), top);
        EXPECT_EQ (dirty->areas.getBounds(), inside.withTrimmedLeft (shown()).withWidth (top - shown()));
        // This deletes the recorder, so `dirty` must not be used after it.
        b.setCachedComponentImage (nullptr);
    }
}

TEST (HeaderBarNotes, NoteNames)
{
    // The name is the note modulo 12 and the octave is note / 12 - 1. For 61 that is C# and 5 - 1
    // = 4; for 127 it is G, from remainder 7, and 10 - 1 = 9. The value -1 stands for no note and
    // gives an empty text.
    const struct { int note; const char* name; } cases[] = {
        { 69, "A4" }, { 0, "C-1" }, { 60, "C4" }, { 61, "C#4" }, { 11, "B-1" }, { 127, "G9" }, { -1, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (HeadHeaderBar::noteName (c.note), c.name) << c.note;
}

TEST_F (HeaderBar, ShiftDragMovesTheOtherHeadsKeepingTheirOffsets)
{
    // Index 4 is the one dragged. Index 3 starts 0.75 above it and is held at 1 once the knob
    // passes 0.25; index 2 starts 1.1 below it and is held at -1 once the knob is under 0.1. The
    // rest have room to follow freely for longer.
    const float start[kNumHeads] = { 0.0f, 0.5f, -0.9f, 0.95f, 0.2f, 0.0f, -0.3f, 0.1f };
    for (int h = 0; h < kNumHeads; ++h)
        setParam (proc.apvts, headPanIDStr[h], start[h]);

    int bubbles = 0;
    bar.wireOverlayToAllKnobs ([&] (juce::Component*, const juce::String&, juce::Colour) { ++bubbles; });

    auto& slider = bar.panKnobs[4]->slider;
    ScopedModifiers held (shift);
    const juce::Point<float> down { 18, 20 };
    slider.mouseDown (mouseEvent (slider, down, left | shift));

    // Up first, far enough to push index 3 against the top of the range, then
    // back down, in one drag.
    for (const float dy : { -30.0f, 20.0f })
    {
        SCOPED_TRACE (dy);
        slider.mouseDrag (mouseEvent (slider, down + juce::Point<float> (0, dy), left | shift, down, true));
        // The other heads are expected at the knob's new value less their distance at the start,
        // then clamped. With v at 0.4, index 6 belongs at 0.4 - (0.2 + 0.3) = -0.1.
        const float v = paramValue (proc.apvts, headPanIDStr[4]);
        ASSERT_NE (v, start[4]) << "the drag must move the knob";

        for (int h = 0; h < kNumHeads; ++h)
            EXPECT_NEAR (paramValue (proc.apvts, headPanIDStr[h]), juce::jlimit (-1.0f, 1.0f, v - (start[4] - start[h])), 0.0011f) << h;
    }
    slider.mouseUp (mouseEvent (slider, down + juce::Point<float> (0, 20), left | shift, down, true));
    // One bubble for each of the seven other heads would make 7 over the whole gesture, so a
    // larger count needs more than a single round for the two drag steps.
    EXPECT_GT (bubbles, 7);   // the other heads' bubbles show their new values

    // Index 3 got its full offset back once the drag came down: the offsets are
    // those of the drag's start, not of the clamped values in between.
    EXPECT_NEAR (paramValue (proc.apvts, headPanIDStr[3]) - paramValue (proc.apvts, headPanIDStr[4]), 0.75f, 0.0011f);
}

TEST_F (HeaderBar, ShiftDragClampsGainAtTheBottomOfItsRange)
{
    setParam (proc.apvts, headGainIDStr[0], 0.0f);
    // This head starts 80 below the dragged one, so it reaches the bottom of the range at -90 once
    // that one falls under -10. The ASSERT_LT below makes sure that the drag went far enough for
    // the clamp to be tested.
    setParam (proc.apvts, headGainIDStr[1], -80.0f);

    auto& slider = bar.gainKnobs[0]->slider;
    ScopedModifiers held (shift);
    const juce::Point<float> down { 18, 20 };
    slider.mouseDown (mouseEvent (slider, down, left | shift));
    slider.mouseDrag (mouseEvent (slider, down + juce::Point<float> (0, 200), left | shift, down, true));
    slider.mouseUp (mouseEvent (slider, down + juce::Point<float> (0, 200), left | shift, down, true));

    const float v = paramValue (proc.apvts, headGainIDStr[0]);
    ASSERT_LT (v, -10.0f);
    EXPECT_FLOAT_EQ (paramValue (proc.apvts, headGainIDStr[1]), -90.0f);
    // Index 2 was never set. Its default gain equals the 0 that index 0 started from, so it
    // follows without any offset.
    EXPECT_NEAR (paramValue (proc.apvts, headGainIDStr[2]), v, 0.051f);
}

TEST_F (HeaderBar, ExactValueAndRandomiseWriteEveryOtherHead)
{
    enum Gesture { exact, randomise };
    const struct { const char* row; Gesture gesture; int head; } cases[] = {
        { "GAIN", exact, 2 }, { "PAN", exact, 0 }, { "OFFSET", exact, 7 },
        { "GAIN", randomise, 5 }, { "PAN", randomise, 3 }, { "OFFSET", randomise, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.row) + (c.gesture == exact ? " exact " : " randomise ") + juce::String (c.head));
        const juce::String caption (c.row);
        auto& knobs = caption == "GAIN" ? bar.gainKnobs : caption == "PAN" ? bar.panKnobs : bar.offsetKnobs;
        const auto* ids = caption == "GAIN" ? headGainIDStr : caption == "PAN" ? headPanIDStr : headOffsetIDStr;

        for (int h = 0; h < kNumHeads; ++h)
            setParam (proc.apvts, ids[h], 0.0f);
        // The clicked head starts with a value unlike the others' 0, so a head that the gesture
        // failed to write can't pass for one that was.
        setParam (proc.apvts, ids[c.head], -0.5f);
        auto& knob = *knobs[(size_t) c.head];

        if (c.gesture == exact)
        {
            knob.onShiftRightClick (knob.slider.getValue());
            for (int h = 0; h < kNumHeads; ++h)
                EXPECT_FLOAT_EQ (paramValue (proc.apvts, ids[h]), -0.5f) << h;
        }
        else
        {
            // The system generator can't be seeded, so the draws are checked
            // by who was written and that they are draws, not one copied value.
            WrittenParams written;
            // Listening starts after the set-up writes, so that the counts below belong to the
            // gesture alone.
            proc.addListener (&written);
            knob.onRandomise();
            proc.removeListener (&written);

            std::set<float> values;
            for (int h = 0; h < kNumHeads; ++h)
            {
                auto* p = proc.apvts.getParameter (ids[h]);
                ASSERT_NE (p, nullptr);
                // The seven other heads are written exactly once each. The clicked head isn't
                // written at all, not even with the value it already has.
                EXPECT_EQ (written.indices.count (p->getParameterIndex()), h == c.head ? 0u : 1u) << h;
                if (h != c.head)
                    values.insert (paramValue (proc.apvts, ids[h]));
            }
            EXPECT_FLOAT_EQ (paramValue (proc.apvts, ids[c.head]), -0.5f);
            EXPECT_GE (values.size(), 2u);
        }
    }
}

TEST_F (HeaderBar, HeadMenuItemsBeforeAndAfterACopy)
{
    const auto before = menuItems (bar.buildHeadMenu (2));
    ASSERT_EQ (before.size(), 3u);
    const struct { int id; const char* text; } expected[] = {
        { 1, "Copy HEAD 3 params" }, { 2, "Paste HEAD 3 params" }, { 3, "Paste HEAD to All Heads" },
    };
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ (before[i].id, expected[i].id);
        EXPECT_EQ (before[i].text, expected[i].text);
        // While the clipboard is empty only the copy, the first item, can be chosen.
        EXPECT_EQ (before[i].enabled, i == 0);
    }

    // Choosing a disabled paste does nothing, even if the handler is asked.
    WriteCounter counter;
    proc.addListener (&counter);
    bar.handleHeadMenuResult (HeadHeaderBar::pasteHeadAllItem, 2, false);
    proc.removeListener (&counter);
    EXPECT_EQ (counter.writes, 0);

    bar.handleHeadMenuResult (HeadHeaderBar::copyHeadItem, 6, true);
    EXPECT_TRUE (PluginClipboard::sHasHead);
    EXPECT_EQ (PluginClipboard::sHeadValues.size(), 34u);
    // The copy came from index 6 and this menu is opened for index 0: the paste items depend on
    // whether a head is on the clipboard, not on which head it was.
    for (const auto& item : menuItems (bar.buildHeadMenu (0)))
        EXPECT_TRUE (item.enabled) << item.text;
}

TEST_F (HeaderBar, HeadMenuOpensOnlyOnTheTitleRowWithTheRightButton)
{
    // The title row runs from y 18 to 34, so 17 and 35 test the pixels just outside it. The column
    // is x / 114 rounded down: 300 gives 2, and 911, the last pixel of the bar, gives 7.
    const struct { float x, y; int mods; bool opens; int column; } cases[] = {
        { 10, 17, right, false, 0 }, { 10, 18, right, true, 0 }, { 300, 34, right, true, 2 },
        { 300, 35, right, false, 2 }, { 300, 26, left, false, 2 }, { 911, 26, right | shift, true, 7 },
        { 500, 80, right, false, 4 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.x) + ", " + juce::String (c.y));
        // The cases share one bar, so the count starts again for each of them.
        bar.menusShown = 0;
        bar.mouseDown (mouseEvent (bar, { c.x, c.y }, juce::ModifierKeys (c.mods)));
        EXPECT_EQ (bar.menusShown, c.opens ? 1 : 0);
        if (c.opens)
        {
            EXPECT_EQ (menuItems (bar.lastMenu)[0].text, "Copy HEAD " + juce::String (c.column + 1) + " params");
        }
    }
}

TEST_F (HeaderBar, HeadCopyPastesAllThirtyFourValuesToOneOrAllHeads)
{
    const float gain = -12.0f, pan = 0.25f, freq = 2500.0f;
    setParam (proc.apvts, headGainIDStr[1], gain);
    setParam (proc.apvts, headPanIDStr[1], pan);
    setParam (proc.apvts, headFreqIDStr[1], freq);
    setParam (proc.apvts, headEnabledIDStr[1], 0.0f);
    // Set on the head that will receive the paste, so that a paste reaching beyond the copied
    // values would show up below.
    setParam (proc.apvts, headLfoRateSyncIDStr[4], 0.0f);   // not part of a head copy

    // Through the menu as the user gets it: copy on column 2, paste on column 5.
    bar.mouseDown (mouseEvent (bar, { 150, 25 }, juce::ModifierKeys (right)));
    bar.pendingResult (HeadHeaderBar::copyHeadItem);
    // The click at x 150 fell in column index 1, the source; 4 x 114 + 50 = 506 falls in index 4,
    // the target. The recorded callback is replaced with each menu, so every choice has to follow
    // its own click.
    bar.mouseDown (mouseEvent (bar, { 4 * 114 + 50, 25 }, juce::ModifierKeys (right)));
    bar.pendingResult (HeadHeaderBar::pasteHeadItem);

    HeadStripInner::ParamMap source, target;
    HeadStripInner::collectHeadParams (proc.apvts, 1, source);
    HeadStripInner::collectHeadParams (proc.apvts, 4, target);
    ASSERT_EQ (source.size(), 34u);
    // The map keys end in their head's index, so the source's ending is exchanged before the
    // lookup: headPan_1 is looked up in the target as headPan_4.
    for (const auto& [id, v] : source)
        EXPECT_FLOAT_EQ (target.at (id.upToLastOccurrenceOf ("_", true, false) + "4"), v) << id;
    EXPECT_FLOAT_EQ (paramValue (proc.apvts, headLfoRateSyncIDStr[4]), 0.0f);
    // Index 3 lies between source and target and must keep its own gain after a paste to one head.
    EXPECT_NE (paramValue (proc.apvts, headGainIDStr[3]), gain);

    // The click falls in column index 6, but this item writes all the heads whichever column it
    // was opened on.
    bar.mouseDown (mouseEvent (bar, { 700, 25 }, juce::ModifierKeys (right)));
    bar.pendingResult (HeadHeaderBar::pasteHeadAllItem);
    for (int h = 0; h < kNumHeads; ++h)
    {
        EXPECT_FLOAT_EQ (paramValue (proc.apvts, headGainIDStr[h]), gain) << h;
        EXPECT_FLOAT_EQ (paramValue (proc.apvts, headFreqIDStr[h]), freq) << h;
        // The enable is among the copied values, so the source's off state reaches every head.
        EXPECT_FALSE (enabled (h)) << h;
    }
}

TEST (HeaderBarLifetime, MenuResultAfterTheBarIsGoneChangesNothing)
{
    // A plain TEST has no fixture to empty the static clipboard, so this is done by hand here and
    // at the end.
    resetClipboard();
    WendrelixAudioProcessor proc;
    std::function<void (int)> pending;
    {
        TestBar bar (proc);
        bar.mouseDown (mouseEvent (bar, { 20, 25 }, juce::ModifierKeys (right)));
        // Copied out of the bar, whose own member is destroyed at the end of this scope.
        pending = bar.pendingResult;
    }
    // This is a menu answered after its bar was destroyed. The callback must not touch the bar,
    // and the empty clipboard below shows that it returned without copying a head.
    pending (HeadHeaderBar::copyHeadItem);
    EXPECT_FALSE (PluginClipboard::sHasHead);

    // The parameters live on without the bar's attachments.
    setParam (proc.apvts, headMidiEnIDStr[0], 0.0f);
    // An attachment or listener that the bar had left registered would be called by such a write
    // on an object that no longer exists.
    setParam (proc.apvts, headPanIDStr[0], 0.5f);
    resetClipboard();
}

TEST_F (HeaderBar, HoverReportsColumnChangesAndLeaving)
{
    std::vector<int> reports;
    bar.onHoverHead = [&] (int h) { reports.push_back (h); };

    // Only a change of column is reported. 5 and 100 both lie in column 0 and report once, 114 is
    // the first pixel of column 1, and 2000 is held at the last column, 7, which 911 has already
    // reported.
    for (const float x : { 5.0f, 100.0f, 114.0f, 500.0f, 911.0f, 2000.0f })
        bar.mouseMove (mouseEvent (bar, { x, 50 }, {}));
    bar.mouseExit (mouseEvent (bar, { 0, 0 }, {}));
    // Leaving isn't filtered like the moves: a second exit in a row reports -1 again.
    bar.mouseExit (mouseEvent (bar, { 0, 0 }, {}));
    bar.mouseMove (mouseEvent (bar, { 5, 50 }, {}));

    EXPECT_EQ (reports, std::vector<int> ({ 0, 1, 4, 7, -1, -1, 0 }));
}

TEST_F (HeaderBar, ColumnLayout)
{
    EXPECT_EQ (bar.getWidth(), 912);
    EXPECT_EQ (bar.getHeight(), 112);

    for (const int h : { 0, 3, 7 })
    {
        SCOPED_TRACE (h);
        // Controls start 2 pixels into their column, at 344 for index 3. The knobs, 36 wide and 37
        // apart, end at x + 110, level with the right edge of the solo button at x + 90 + 20.
        const int x = 114 * h + 2;
        const struct { juce::Component* c; juce::Rectangle<int> bounds; } rows[] = {
            { &bar.midiButtons[h], { x, 19, 13, 13 } },
            { &bar.enableButtons[h], { x, 36, 88, 20 } },
            { &bar.soloButtons[h], { x + 90, 36, 20, 20 } },
            { bar.gainKnobs[(size_t) h].get(), { x, 58, 36, 52 } },
            { bar.panKnobs[(size_t) h].get(), { x + 37, 58, 36, 52 } },
            { bar.offsetKnobs[(size_t) h].get(), { x + 74, 58, 36, 52 } },
        };
        for (const auto& r : rows)
            EXPECT_EQ (r.c->getBounds(), r.bounds) << r.c->getName();
    }
}

TEST_F (HeaderBar, KnobsAndButtonsAreBoundToTheirHeads)
{
    for (int h = 0; h < kNumHeads; ++h)
    {
        SCOPED_TRACE (h);
        // Each head gets values of its own, so a knob attached to another head's parameter would
        // show the wrong number.
        setParam (proc.apvts, headGainIDStr[h], -1.0f - (float) h);
        setParam (proc.apvts, headPanIDStr[h], 0.1f * (float) h - 0.35f);
        setParam (proc.apvts, headOffsetIDStr[h], 0.05f * (float) h);
        setParam (proc.apvts, headEnabledIDStr[h], h % 2 == 0 ? 0.0f : 1.0f);

        EXPECT_NEAR (bar.gainKnobs[(size_t) h]->slider.getValue(), -1.0 - h, 1e-4);
        EXPECT_NEAR (bar.panKnobs[(size_t) h]->slider.getValue(), 0.1 * h - 0.35, 1e-3);
        EXPECT_NEAR (bar.offsetKnobs[(size_t) h]->slider.getValue(), 0.05 * h, 1e-3);
        EXPECT_EQ (bar.enableButtons[h].getToggleState(), h % 2 == 1);

        const auto& knob = *bar.panKnobs[(size_t) h];
        // Prefix and index together form a parameter ID, from headPan_0 to headPan_7. They have to
        // name the parameter that the slider is attached to, or a gesture that goes by them would
        // act on another head.
        EXPECT_EQ (knob.paramPrefix, "headPan_");
        EXPECT_EQ (knob.headIndex, h);
        EXPECT_EQ (knob.apvts, &proc.apvts);
        EXPECT_TRUE ((bool) knob.slider.getProperties()["centerFill"]);
        EXPECT_FALSE ((bool) bar.gainKnobs[(size_t) h]->slider.getProperties()["centerFill"]);
        EXPECT_EQ (bar.gainKnobs[(size_t) h]->getAccent(), juce::Colour (0xffa08030).brighter (0.6f));
    }
}

// The same two pixels are read in both states, one on the square below the keys and one on a white
// key, so a fault in either part of the drawing shows separately.
TEST_F (HeaderBar, DisabledMButtonDrawsTheDarkSquareAndADimKeyboard)
{
    auto& m = bar.midiButtons[0];
    m.setSize (26, 26);   // twice its size: pixels clear of the anti-aliased edges
    const auto lit = paintprobe::render (m);
    m.setEnabled (false);
    const auto dark = paintprobe::render (m);

    EXPECT_EQ (dark.getPixelAt (5, 23), juce::Colour (0xff0a0b10));   // below the keys
    EXPECT_EQ (lit.getPixelAt (5, 23), juce::Colour (0xff00ff44));    // MIDI on by default
    // A white key: bright when on and enabled, dim when disabled.
    EXPECT_GT (lit.getPixelAt (4, 18).getBrightness(), 0.9f);
    EXPECT_LT (dark.getPixelAt (4, 18).getBrightness(), 0.3f);
}

TEST_F (HeaderBar, HeadCopiesAndPastesOfHeaderAndStripMenusAgree)
{
    // Strip and bar work on the same processor and the same static clipboard, which is what lets a
    // copy from one menu be pasted from the other.
    HeadStripInner strip (proc);

    // Every parameter of head 2 away from its default.
    for (auto* p : proc.getParameters())
        if (auto* r = dynamic_cast<juce::RangedAudioParameter*> (p); r != nullptr && r->getParameterID().endsWith ("_1"))
            r->setValueNotifyingHost (r->getDefaultValue() < 0.5f ? 0.7f : 0.3f);

    // A parameter with a normalised default under 0.5 now stands at 0.7 and any other at 0.3. If a
    // paste left one out, the target would still hold its default there and the comparison would
    // fail.
    HeadStripInner::ParamMap source;
    HeadStripInner::collectHeadParams (proc.apvts, 1, source);
    ASSERT_EQ (source.size(), 34u);

    const auto stripItems = menuItems (strip.buildMenu (1));
    const auto headerItems = menuItems (bar.buildHeadMenu (1));
    EXPECT_EQ (stripItems[4].text, headerItems[0].text);   // "Copy HEAD 2 params" in both

    // The same 34 values on the clipboard from either menu.
    bar.handleHeadMenuResult (HeadHeaderBar::copyHeadItem, 1, false);
    // This is a copy by value; the strip's copy on the next line overwrites the clipboard it is
    // compared with.
    const auto fromHeader = PluginClipboard::sHeadValues;
    strip.handleMenuResult (HeadStripInner::copyHeadItem, 1, 0);
    EXPECT_EQ (PluginClipboard::sHeadValues, fromHeader);
    EXPECT_EQ (fromHeader, source);

    // A header copy pasted from the strip's menu, and a strip copy pasted from
    // the header's, give their heads the source's values.
    const auto expectHeadHoldsSource = [&] (int head)
    {
        HeadStripInner::ParamMap target;
        HeadStripInner::collectHeadParams (proc.apvts, head, target);
        for (const auto& [id, v] : source)
            EXPECT_FLOAT_EQ (target.at (id.upToLastOccurrenceOf ("_", true, false) + juce::String (head)), v) << id;
    };

    bar.handleHeadMenuResult (HeadHeaderBar::copyHeadItem, 1, false);
    strip.handleMenuResult (HeadStripInner::pasteHeadItem, 4, 0);
    expectHeadHoldsSource (4);

    // Copied again from the strip, because the clipboard still holds the header's copy and the
    // paste below would otherwise test that one twice.
    strip.handleMenuResult (HeadStripInner::copyHeadItem, 1, 0);
    bar.handleHeadMenuResult (HeadHeaderBar::pasteHeadItem, 6, true);
    expectHeadHoldsSource (6);
}

TEST_F (HeaderBar, ReturnKeyOnAFocusedMIsTheUsersClickToo)
{
    // Has to stay held across the dispatch loop below: the click is handled there and not in
    // keyPressed, and it must still find Shift down.
    ScopedModifiers held (shift);
    // Called through the base class, because juce::Button makes its own keyPressed protected.
    juce::Component& m = bar.midiButtons[2];
    ASSERT_TRUE (m.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);   // the button posts its click

    for (int h = 0; h < kNumHeads; ++h)
        EXPECT_FALSE (midiOn (h)) << h;
}

TEST_F (HeaderBar, RepaintingOnlyTheMetersGivesTheSamePixelsAsAWholeRepaint)
{
    // What a window repaints after a tick: the rectangles the bar marked, or
    // the meters of the eight columns with their outlines.
    const struct { const char* clip; bool marked; } cases[] = { { "marked stretches", true }, { "whole meters", false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.clip);
        // The levels run from full scale down to silence, so that the eight columns have lit
        // lengths of many sizes when the tick comes.
        float left[kNumHeads] = { 1.0f, 0.5f, 0.2f, 0.03f, 0.002f, 0.0f, 0.7f, 0.1f }, right[kNumHeads] {};
        right[7] = 0.1f;   // a meter that stays where it is
        bar.updateLevels (left, right);
        bar.setMidiNote (3, 64);
        // The picture from before the tick. It is later painted over inside the clip only, as a
        // window's contents would be.
        auto ticked = paintprobe::render (bar);

        bar.setVisible (true);
        auto* dirty = new DirtyAreas();
        bar.setCachedComponentImage (dirty);
        dirty->areas.clear();   // installing it marks the whole bar
        // With the channels exchanged, the same tick makes left meters fall and right ones rise,
        // so segments go dark and light up in one repaint.
        std::swap_ranges (std::begin (left), std::end (left), std::begin (right));
        right[7] = 0.1f;
        bar.updateLevels (left, right);
        // Copied before the recorder is removed, since the bar deletes it along with its areas.
        const auto marked = dirty->areas;
        bar.setCachedComponentImage (nullptr);
        // The reference, painted in full from the same levels as the partial repaint below; no
        // update may come between the two.
        const auto whole = paintprobe::render (bar);

        juce::RectangleList<int> clip;
        // The insides of the two meters are 106 pixels wide from x 4 and cover y 2 to 6 and 11 to
        // 15. One pixel of outline around them gives 108 by 16 from (3, 1).
        for (int h = 0; h < kNumHeads; ++h)
            clip.add ({ kColumnPitch * h + 3, 1, 108, 16 });
        if (c.marked)
            clip = marked;
        {
            juce::Graphics g (ticked);
            g.reduceClipRegion (clip);
            // Pixels outside the clip keep their state from before the tick, so a changed pixel
            // that the bar failed to mark stays old here and is counted below.
            bar.paintEntireComponent (g, false);
        }

        int differing = 0;
        for (int y = 0; y < whole.getHeight(); ++y)
            for (int x = 0; x < whole.getWidth(); ++x)
                differing += whole.getPixelAt (x, y) != ticked.getPixelAt (x, y) ? 1 : 0;
        // No tolerance is given: even a slightly different shade where a marked stretch begins or
        // ends would remain on screen as a seam.
        EXPECT_EQ (differing, 0);
    }
}
