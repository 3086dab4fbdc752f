// The editor's 60 Hz tick, the clock that the display's refresh drives, and
// its resync: the MIDI activity LED, the MIDI enable mirror, the MTS-ESP
// status, the feedback LED threshold, modulation mode and solo after a resync,
// and two windows that don't share their LEDs.
#include <gtest/gtest.h>

#include "processor/MtsEspClient.h"
#include "support/EditorTestHelpers.h"
#include "support/FakeMaster.h"

using editortest::ProbeEditor;
using editortest::setParam;

namespace
{
// Drives the editor by hand: a test changes a parameter or a published processor value, calls
// timerCallback() or resyncUIFromAPVTS() itself, and reads what the controls show. Repaints are
// checked through the counts and the last area that ProbeEditor keeps, which shows whether a tick
// drew too much. EditorOn holds one window on a processor that must outlive it, and reports the
// window's end before the editor is destroyed. The clock test feeds displayRefreshed() with
// computed times instead and counts the ticks that come out.
struct EditorOn
{
    explicit EditorOn (WendrelixAudioProcessor& p) : processor (p), editor (std::make_unique<ProbeEditor> (p)) {}
    ~EditorOn() { processor.editorBeingDeleted (editor.get()); }
    ProbeEditor* operator->() { return editor.get(); }
    ProbeEditor& operator*() { return *editor; }

    WendrelixAudioProcessor& processor;
    std::unique_ptr<ProbeEditor> editor;
};

class EditorRefresh : public ::testing::Test
{
protected:
    editortest::ScopedTempHome home;
    WendrelixAudioProcessor processor;
    // Declared after the processor, so it is destroyed first; its destructor still calls into the
    // processor.
    EditorOn editor { processor };
};
} // namespace

TEST_F (EditorRefresh, ABurstOfNotesLightsTheLedForFourTicksWithOneRepaintOnAndOneOff)
{
    // The first tick takes up whatever a fresh window still has to show. Clearing the counts after
    // it lets the totals below start from zero.
    editor->timerCallback();
    editor->tickRepaints.clear();

    struct Tick
    {
        int newNotes;
        int ledTicks;
        int paneRepaints;   // so far
    };
    // Five note-ons within one tick, then one more while the LED is still lit:
    // it stays lit longer, with nothing new to draw.
    const Tick ticks[] = { { 5, 4, 1 }, { 0, 3, 1 }, { 1, 4, 1 }, { 0, 3, 1 }, { 0, 2, 1 },
                           { 0, 1, 1 }, { 0, 0, 2 }, { 0, 0, 2 }, { 1, 4, 3 } };
    // Tick 1 sets the countdown to 4 and draws the lit dot. The note in tick 3 lifts it from 3
    // back to 4 without a draw, tick 7 reaches 0 and draws the dark dot, and tick 9 lights it
    // again as the third repaint.
    for (size_t i = 0; i < std::size (ticks); ++i)
    {
        SCOPED_TRACE ("tick " + std::to_string (i + 1));
        processor.noteOnCounter.fetch_add (ticks[i].newNotes);
        editor->timerCallback();
        EXPECT_EQ (editor->midiLedTicks, ticks[i].ledTicks);
        EXPECT_EQ (editor->repaintsOf (editor->contentPane), ticks[i].paneRepaints);
    }
    // Only the LED's corner of the pane is drawn again, not the pane.
    EXPECT_TRUE (editor->lastRepaintArea.contains (656, 273));
    EXPECT_TRUE (editor->lastRepaintArea.contains (656, 286)) << "the caption under the dot";
    // An upper bound on the area rather than an exact size, so the dot may move or grow a little,
    // but a repaint of the whole pane fails.
    EXPECT_LT (editor->lastRepaintArea.getWidth() * editor->lastRepaintArea.getHeight(), 600);

    // The counter wrapping around is just another change.
    processor.noteOnCounter.store (std::numeric_limits<int>::min());
    // The counter has dropped to the lowest int, so a check for a larger value would miss the
    // change; the editor has to look for a different one.
    editor->timerCallback();
    EXPECT_EQ (editor->midiLedTicks, 4);
}

TEST_F (EditorRefresh, HostMidiEnableReachesTheMidiControlsWithinOneTick)
{
    juce::Component* controls[] = { &editor->midiModeBox, &editor->stopPrevButton, &editor->stopNextButton,
                                     &editor->stopModeLabel, &editor->headerBar.midiButtons[0],
                                     &editor->headerBar.midiButtons[7] };
    for (auto* c : controls)
        EXPECT_FALSE (c->isEnabled());
    editor->headStrip.setAllTabs (4);
    // Each head has a MIDI switch of its own. With all of them on, the global switch alone decides
    // what the columns show.
    for (int h = 0; h < kNumHeads; ++h)
        setParam (processor, "headMidiEn_" + juce::String (h), 1.0f);
    const auto columnsPlayNotes = [&] (bool notes) {
        for (size_t h = 0; h < kNumHeads; ++h)
        {
            EXPECT_EQ (editor->headStrip.resTransposeSpinners[h].isVisible(), notes) << h;
            EXPECT_EQ (editor->headStrip.resPitchKnobs[h].isVisible(), ! notes) << h;
        }
    };
    // The heads' own switches are not enough: while the global one is off, the pitch knobs stay
    // and the transpose spinners are hidden.
    columnsPlayNotes (false);

    setParam (processor, PARAM_MIDI_ENABLED, 1.0f);
    editor->timerCallback();
    columnsPlayNotes (true);
    EXPECT_TRUE (editor->midiEnableButton.getToggleState());
    EXPECT_EQ (editor->midiEnableButton.findColour (juce::TextButton::buttonColourId), juce::Colours::turquoise);
    for (auto* c : controls)
        EXPECT_TRUE (c->isEnabled());

    // A tick without a change leaves them alone.
    editor->midiModeBox.setEnabled (false);
    // The box was disabled by hand as a marker. A tick that applied the unchanged setting again
    // would enable it and give itself away.
    editor->timerCallback();
    EXPECT_FALSE (editor->midiModeBox.isEnabled());

    setParam (processor, PARAM_MIDI_ENABLED, 0.0f);
    editor->timerCallback();
    columnsPlayNotes (false);
    for (auto* c : controls)
        EXPECT_FALSE (c->isEnabled());
    EXPECT_EQ (editor->midiEnableButton.findColour (juce::TextButton::buttonColourId), juce::Colours::black);
}

TEST_F (EditorRefresh, FeedbackLedRepaintsOnlyForAVisibleMove)
{
    // The shown level is the published one limited to 0..1, with NaN shown as 0. So -0.2 draws
    // once to go dark, NaN and 0.0004 light no other rows and draw nothing, and 7.0 fills the LED
    // as the fourth repaint.
    struct Step
    {
        float published;
        float shown;
        int repaints;   // so far
    };
    // The LED has 58 rows: 0.5 lights 52 of them, 0.505 as many, 0.6 lights 54.
    const Step steps[] = {
        { 0.5f, 0.5f, 1 },    { 0.505f, 0.505f, 1 }, { 0.6f, 0.6f, 2 },     { -0.2f, 0.0f, 3 },
        { std::numeric_limits<float>::quiet_NaN(), 0.0f, 3 }, { 0.0004f, 0.0004f, 3 }, { 7.0f, 1.0f, 4 },
    };
    auto& led = editor->feedbackLed;
    int litBefore = 0;
    for (const auto& s : steps)
    {
        SCOPED_TRACE (s.published);
        // Read before the tick, so the area check below runs just for steps that drew. Otherwise
        // lastRepaintArea would still hold the area of an earlier step.
        const int repaintsBefore = editor->repaintsOf (led);
        processor.feedbackLevel.store (s.published);
        editor->timerCallback();
        EXPECT_FLOAT_EQ (led.level, s.shown);
        EXPECT_EQ (editor->repaintsOf (led), s.repaints);

        // Only the rows that went on or off are drawn again.
        const int lit = FeedbackLedComponent::litRows (led.level, led.getHeight() - 2);
        if (editor->repaintsOf (led) > repaintsBefore)
        {
            EXPECT_EQ (editor->lastRepaintArea, led.rowsBetween (litBefore, lit));
        }
        // Carried over on steps without a repaint too. After 0.5 and 0.505, both at 52 rows, the
        // step to 0.6 must redraw just the rows between 52 and 54.
        litBefore = lit;
    }
}

TEST_F (EditorRefresh, TransposeSpinnersFollowTheirParametersOnlyOnChange)
{
    auto& ring = editor->headStrip.ringTransposeSpinners[3];
    auto& res = editor->headStrip.resTransposeSpinners[6];
    // Settles the new window first, so the counts below belong to the two changed spinners.
    editor->timerCallback();
    editor->tickRepaints.clear();

    setParam (processor, "ringMidiTranspose_3", 12.0f);
    setParam (processor, "resMidiTranspose_6", -7.0f);
    editor->timerCallback();
    EXPECT_EQ (ring.value, 12);
    EXPECT_EQ (res.value, -7);
    // The second tick finds the same values again, so each changed spinner must stay at one
    // repaint, while the untouched spinner 0 has none.
    editor->timerCallback();
    EXPECT_EQ (editor->repaintsOf (ring), 1);
    EXPECT_EQ (editor->repaintsOf (res), 1);
    EXPECT_EQ (editor->repaintsOf (editor->headStrip.ringTransposeSpinners[0]), 0);
}

TEST_F (EditorRefresh, BoostAndStopModeFollowTheHost)
{
    // Set as parameters, not by clicks, as host automation does it. The tick has to bring the
    // toggle state, the fill and the caption along by itself.
    setParam (processor, PARAM_FB_BOOST, 1.0f);
    setParam (processor, PARAM_MIDI_STOP_MODE, 1.0f);
    editor->timerCallback();
    EXPECT_TRUE (editor->fbBoostButton.getToggleState());
    EXPECT_EQ (editor->fbBoostButton.findColour (juce::TextButton::buttonColourId), juce::Colour (0xffcc0000u));
    EXPECT_EQ (editor->stopModeLabel.getText(), "Stop Res Ring");
}

TEST_F (EditorRefresh, MidiModeBoxFollowsStateLoadsAndTheHost)
{
    // What a host project or the stand-alone app's "Load a saved state" hands over.
    const auto stateWithMode = [] (int mode)
    {
        // The state comes from a second processor, so the mode reaches the one under test through
        // the loaded block and in no other way.
        WendrelixAudioProcessor other;
        setParam (other, PARAM_MIDI_MODE, (float) mode);
        juce::MemoryBlock block;
        other.getStateInformation (block);
        return block;
    };

    // The order makes each round a real change of mode, so a box that ignored the load would still
    // show the previous entry.
    for (int mode : { 2, 0, 3, 1 })
    {
        SCOPED_TRACE (mode);
        // Lowered before the load, so the check below catches a request raised by the load as well
        // as one raised by the tick that updates the box.
        processor.midiAssignmentClearRequested.store (false);
        const auto block = stateWithMode (mode);
        processor.setStateInformation (block.getData(), (int) block.getSize());
        editor->timerCallback();
        // Item IDs are one above the mode, because a JUCE combo box uses ID 0 for "nothing
        // selected": mode 0 is item 1 and mode 3 is item 4.
        EXPECT_EQ (editor->midiModeBox.getSelectedId(), mode + 1);
        EXPECT_FALSE (processor.midiAssignmentClearRequested.load()) << "showing the mode is not choosing it";
    }

    // The same box must also follow a plain parameter change, with no state load around it.
    setParam (processor, PARAM_MIDI_MODE, 3.0f);
    editor->timerCallback();
    EXPECT_EQ (editor->midiModeBox.getSelectedId(), 4);
}

TEST_F (EditorRefresh, NonFiniteDisplayValuesReachNoView)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    processor.loopPhase.store (nan);
    processor.headLevelL[2].store (nan);
    processor.diskRing[10].store (std::numeric_limits<float>::infinity());
    processor.diskDegree.store (9999);
    setParam (processor, PARAM_MOD_WAVE, 3.0f);
    // One tick copies the published values into the editor's own snapshots. NaN and infinity have
    // to become 0 on the way, before a view uses them for drawing.
    editor->timerCallback();
    EXPECT_EQ (editor->diskAngle, 0.0f);
    EXPECT_EQ (editor->headLevelSnapL[2], 0.0f);
    EXPECT_EQ (editor->diskView.ring[10], 0.0f);
    // The published degree was 9999. The test asks just for an index within 0..359 and leaves open
    // which one.
    EXPECT_GE (editor->diskView.ringWriteIndex, 0);
    EXPECT_LT (editor->diskView.ringWriteIndex, 360);
}

TEST (EditorRefreshMts, StatusShowsTheMasterTuning)
{
    editortest::ScopedTempHome home;
    // The fake master is set up before the processor is built. The inner block below then ends the
    // editor and the processor before the settings are put back.
    FakeMaster::setActive (true);
    FakeMaster::setTwelveTone (true);
    mtsesp::overrideMasterLibraryPaths ({ FakeMaster::path() });
    {
        WendrelixAudioProcessor processor;
        EditorOn editor (processor);

        editor->timerCallback();
        EXPECT_EQ (editor->mtsLabel.getText(), "MTS") << "nothing is connected until the audio thread saw it";
        EXPECT_EQ (editor->mtsLabel.getTooltip(), "MTS-ESP: no master connected");

        // Does the audio thread's part by hand: it asks the MTS-ESP client for a master and
        // publishes the answer, which the next tick reads.
        processor.mtsConnected.store (MTS_HasMaster (processor.mtsClient));
        editor->timerCallback();
        EXPECT_EQ (editor->mtsLabel.getText(), "MTS  Fake Quarter Tones\nA4:440.00Hz");
        EXPECT_TRUE (editor->mtsLabel.getTooltip().endsWith ("Period: 12.0000 semitones"));
        EXPECT_EQ (editor->mtsLabel.findColour (juce::Label::textColourId), juce::Colour (0xff00c8e0u));

        // A name from outside is UTF-8; an empty one reads "Unknown".
        FakeMaster::setScaleName ("Bohlen\xe2\x80\x93Pierce \xc2\xbc");
        editor->timerCallback();
        EXPECT_EQ (editor->mtsLabel.getText(),
                   juce::String::fromUTF8 ("MTS  Bohlen\xe2\x80\x93Pierce \xc2\xbc") + "\nA4:440.00Hz");
        FakeMaster::setScaleName ("");
        editor->timerCallback();
        EXPECT_TRUE (editor->mtsLabel.getText().startsWith ("MTS  Unknown\n"));

        // Connected but without a client handle: the not-connected texts in full colour.
        auto* client = processor.mtsClient;
        // The connected flag stays true while the handle is gone. That separates the two
        // conditions: the text needs the handle, the colour follows the flag.
        processor.mtsClient = nullptr;
        editor->timerCallback();
        EXPECT_EQ (editor->mtsLabel.getText(), "MTS");
        EXPECT_EQ (editor->mtsLabel.findColour (juce::Label::textColourId), juce::Colour (0xff00c8e0u));
        // Given back before the processor is destroyed, so it ends with the handle it had.
        processor.mtsClient = client;

        // With the handle back and the flag lowered, the label must fade to 30 % alpha.
        processor.mtsConnected.store (false);
        editor->timerCallback();
        EXPECT_EQ (editor->mtsLabel.findColour (juce::Label::textColourId), juce::Colour (0xff00c8e0u).withAlpha (0.3f));
    }
    // These settings are made through static calls and outlive this test, so they are put back for
    // the tests that run after it in the same process.
    mtsesp::overrideMasterLibraryPaths ({});
    FakeMaster::setScaleName (nullptr);
    FakeMaster::setTwelveTone (false);
}

TEST_F (EditorRefresh, ResyncWithIndividualModulationDisablesTheGlobalBlock)
{
    setParam (processor, PARAM_MUSICAL_MODE, 1.0f);
    setParam (processor, PARAM_MOD_MODE, 1.0f);
    // Controls out of step, as after a bulk change that clicked nothing.
    editor->modWaveBox.setEnabled (true);
    editor->pitchKnob.setEnabled (true);
    // A caption the editor never sets itself. It can disappear only if the resync writes the text,
    // even though no click changed the mode.
    editor->modModeButton.setButtonText ("?");

    // Called without a tick before it, so the resync alone must bring the controls into step.
    editor->resyncUIFromAPVTS();

    for (juce::Component* c : std::initializer_list<juce::Component*> {
             &editor->modWaveBox, &editor->modSyncButton, &editor->modRateBox, &editor->modRateKnob,
             &editor->modDepthKnob, &editor->fineDepthButton, &editor->modDurationKnob, &editor->musicalButton,
             &editor->pitchKnob })
        EXPECT_FALSE (c->isEnabled());
    EXPECT_TRUE (editor->headStrip.individualModMode);
    EXPECT_EQ (editor->modModeButton.getButtonText(), "Individual Modulation");
    EXPECT_EQ (editor->modModeButton.findColour (juce::TextButton::buttonColourId), kModColour);
}

TEST_F (EditorRefresh, ResyncShowsTheBoxesAndTogglesOfTheTree)
{
    auto state = processor.apvts.copyState();
    setParam (processor, PARAM_MIDI_MODE, 3.0f);
    setParam (processor, PARAM_MOD_RATE_SYNC, 0.0f);
    setParam (processor, "lfoRateSync_5", 1.0f);
    setParam (processor, "headModRateSync_1", 0.0f);
    // The fine switches are atomics on the processor, not parameters, so a resync that read just
    // the parameter tree would miss them.
    processor.modFineGlobal.store (true);
    processor.modFineHead[4].store (true);
    processor.midiAssignmentClearRequested.store (false);

    editor->resyncUIFromAPVTS();

    EXPECT_EQ (editor->midiModeBox.getSelectedId(), 4);
    EXPECT_FALSE (processor.midiAssignmentClearRequested.load()) << "a resync runs no MIDI mode action";
    // With sync off, the free-running rate knob takes the place of the box with the synced rates;
    // exactly one of the two may be visible.
    EXPECT_TRUE (editor->modRateKnob.isVisible());
    EXPECT_FALSE (editor->modRateBox.isVisible());
    EXPECT_TRUE (editor->fineDepthButton.getToggleState());
    EXPECT_EQ (editor->fineDepthButton.findColour (juce::TextButton::buttonColourId), kModColour);

    auto& strip = editor->headStrip;
    const auto fillOf = [] (const juce::Button& b) { return b.findColour (juce::TextButton::buttonColourId); };
    EXPECT_TRUE (strip.fineDepthButtons[4].getToggleState());
    // The neighbour of head 4 stays off, which shows that the resync reads the flag of each head
    // and does not spread one over the strip.
    EXPECT_FALSE (strip.fineDepthButtons[3].getToggleState());
    EXPECT_EQ (fillOf (strip.fineDepthButtons[4]), HeadStripInner::kTabDefs[2].colour);
    EXPECT_TRUE (strip.lfoSyncButtons[5].getToggleState());
    EXPECT_EQ (fillOf (strip.lfoSyncButtons[5]), HeadStripInner::kTabDefs[1].colour);
    EXPECT_FALSE (strip.modSyncButtons[1].getToggleState());
    // A lit switch is filled with the colour of its tab and an unlit one with black, so state and
    // fill have to change together.
    EXPECT_EQ (fillOf (strip.modSyncButtons[1]), juce::Colours::black);
}

TEST_F (EditorRefresh, ResyncShowsEachHeadsFilterAndModSyncFromTheirOwnParameters)
{
    // The two SYNC switches of a head disagree, in both directions, and every
    // switch starts out of step with its parameter, as after a bulk change.
    auto& strip = editor->headStrip;
    for (int h = 0; h < kNumHeads; ++h)
    {
        // Even heads sync the filter and not the modulation, odd heads the other way round. A
        // switch wired to the other parameter would be wrong on each head.
        const bool lfoSync = h % 2 == 0;
        setParam (processor, "lfoRateSync_" + juce::String (h), lfoSync ? 1.0f : 0.0f);
        setParam (processor, "headModRateSync_" + juce::String (h), lfoSync ? 0.0f : 1.0f);
        // Sent without notification, so no listener writes the wrong state back into the parameter
        // just set.
        strip.lfoSyncButtons[(size_t) h].setToggleState (! lfoSync, juce::dontSendNotification);
        strip.modSyncButtons[(size_t) h].setToggleState (lfoSync, juce::dontSendNotification);
    }

    editor->resyncUIFromAPVTS();

    const auto fillOf = [] (const juce::Button& b) { return b.findColour (juce::TextButton::buttonColourId); };
    for (int h = 0; h < kNumHeads; ++h)
    {
        SCOPED_TRACE ("head " + std::to_string (h + 1));
        const bool lfoSync = h % 2 == 0;
        const auto& lfo = strip.lfoSyncButtons[(size_t) h];
        const auto& mod = strip.modSyncButtons[(size_t) h];
        EXPECT_EQ (lfo.getToggleState(), lfoSync);
        EXPECT_EQ (fillOf (lfo), lfoSync ? HeadStripInner::kTabDefs[1].colour : juce::Colours::black);
        EXPECT_EQ (mod.getToggleState(), ! lfoSync);
        EXPECT_EQ (fillOf (mod), lfoSync ? juce::Colours::black : HeadStripInner::kTabDefs[2].colour);
    }
}

TEST (EditorRefreshSolo, ReopeningKeepsTheSoloABulkChangeClearsIt)
{
    editortest::ScopedTempHome home;
    WendrelixAudioProcessor processor;
    {
        // This window closes at the end of the block; what the second one finds must come from the
        // processor.
        EditorOn first (processor);
        editortest::click (first->headerBar.soloButtons[2]);
        ASSERT_EQ (processor.soloedHead.load(), 2);
    }
    // A solo works through the enable parameters: head 2 stays at 1 and the others drop to 0.
    for (int h = 0; h < kNumHeads; ++h)
        EXPECT_EQ (editortest::raw (processor, "headEnabled_" + juce::String (h)), h == 2 ? 1.0f : 0.0f);

    EditorOn second (processor);
    EXPECT_EQ (processor.soloedHead.load(), 2);
    EXPECT_TRUE (second->headerBar.soloButtons[2].getToggleState()) << "the lit S still undoes the solo";

    // The click comes from a window that did not start the solo, so bringing the heads back can't
    // depend on anything the closed window held.
    editortest::click (second->headerBar.soloButtons[2]);
    for (int h = 0; h < kNumHeads; ++h)
        EXPECT_EQ (editortest::raw (processor, "headEnabled_" + juce::String (h)), 1.0f);

    editortest::click (second->headerBar.soloButtons[5]);
    // Unlike reopening, a resync means the parameters were replaced as a whole, so the old solo
    // must not be kept.
    second->resyncUIFromAPVTS();   // as after a preset load
    EXPECT_EQ (processor.soloedHead.load(), -1);
    EXPECT_EQ (second->headerBar.getSoloedHead(), -1);
    EXPECT_FALSE (second->headerBar.soloButtons[5].getToggleState());
}

TEST (EditorRefreshTwoWindows, EachLedFollowsItsOwnProcessor)
{
    editortest::ScopedTempHome home;
    WendrelixAudioProcessor a, b;
    EditorOn ea (a), eb (b);
    // Each window gets its settling tick before the note, so the first repaint counted below is
    // the LED of window a going on.
    ea->timerCallback();
    eb->timerCallback();

    a.noteOnCounter.fetch_add (1);
    for (int tick = 0; tick < 3; ++tick)
    {
        ea->timerCallback();
        eb->timerCallback();
    }
    // The tick that sees the note sets 4, and the next two count down to 2. Window b gets the same
    // ticks but no note; a countdown or counter shared between the windows would show up here.
    EXPECT_EQ (ea->midiLedTicks, 2);
    EXPECT_EQ (eb->midiLedTicks, 0);
    EXPECT_EQ (ea->repaintsOf (ea->contentPane), 1);
    EXPECT_EQ (eb->repaintsOf (eb->contentPane), 0);

    // The count goes 1, 0, 0. Reaching 0 draws once, and the last tick has nothing left to draw.
    for (int tick = 0; tick < 3; ++tick)
    {
        ea->timerCallback();
        eb->timerCallback();
    }
    EXPECT_EQ (ea->repaintsOf (ea->contentPane), 2) << "two more lit ticks, then dark";
    EXPECT_EQ (eb->repaintsOf (eb->contentPane), 0);
}

namespace
{
struct TickCountingEditor : ProbeEditor
{
    using ProbeEditor::ProbeEditor;
    // Counts and then runs the real tick, so the clock is tested with the editor's normal work
    // behind it.
    void timerCallback() override
    {
        ++ticks;
        ProbeEditor::timerCallback();
    }
    int ticks = 0;
};
} // namespace

TEST (EditorRefreshClock, TheDisplaysRefreshTicksSixtyTimesASecondAtAnyRate)
{
    // Refreshes on an exact grid, some of them early (the display's clock and
    // the framework's timer disagree a little): an early one still ticks when
    // it is due within the slack. At 60 Hz every refresh must tick; faster
    // displays skip some, slower ones tick on every refresh.
    struct Case
    {
        double hz;
        double earlyShare;   // of the refreshes, each early by up to 2 ms
        double ticksPerSecond;
    };
    const Case cases[] = { { 60.0, 0.0, 60.0 },  { 60.0, 0.5, 60.0 },  { 60.0, 1.0, 60.0 }, { 75.0, 0.5, 60.0 },
                           { 100.0, 0.5, 60.0 }, { 144.0, 0.5, 60.0 }, { 50.0, 0.5, 50.0 } };

    editortest::ScopedTempHome home;
    WendrelixAudioProcessor processor;
    // The fixed seed gives the same early refreshes on each run, so a failure can be repeated.
    juce::Random random (30);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.hz) + " Hz, early share " + juce::String (c.earlyShare));
        // A new editor for each case, so no tick time is carried over from the previous rate.
        TickCountingEditor editor (processor);
        const double seconds = 10.0, period = 1000.0 / c.hz, start = 1.0e6;
        // Ten seconds make 600 refreshes 16.67 ms apart at 60 Hz, which must all tick, and 1440
        // refreshes 6.94 ms apart at 144 Hz, of which about 600 may.
        for (int k = 0; k < (int) (seconds * c.hz); ++k)
        {
            const bool early = random.nextDouble() < c.earlyShare;
            // Each time is computed from k, so an early refresh does not shift the ones after it
            // and the average rate stays exact.
            editor.displayRefreshed (start + k * period - (early ? 2.0 * random.nextDouble() : 0.0));
        }
        // Half a tick per second is five ticks over the ten seconds, which leaves room for the
        // start and for rounding.
        EXPECT_NEAR (editor.ticks / seconds, c.ticksPerSecond, 0.5);
        // The editor lives on the stack and is destroyed at the end of this round, so the
        // processor has to be told first.
        processor.editorBeingDeleted (&editor);
    }
}
