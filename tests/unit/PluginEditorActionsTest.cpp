// What the editor's global controls do: panic, the boost warning, RESET, the
// stop-mode stepper, the MIDI mode box, loop SYNC from every route, the
// modulation mode and MUSICAL, and the knobs' value texts.
#include <gtest/gtest.h>

#include "support/EditorTestHelpers.h"
#include "support/UiTestHelpers.h"

using editortest::click;
using editortest::ProbeEditor;
using editortest::raw;
using editortest::setParam;

namespace
{
// Operates a real editor on a real processor and compares both sides afterwards: the parameters
// and flags in the processor, and the texts, colours, visibility and enablement of the controls.
// Input comes by three routes: clicks on controls, setParam in the role of the host, and direct
// writes to the processor's own state. No timer is relied on; where a test needs a refresh tick it
// calls timerCallback itself, and where it does not call it, the editor has to follow at once.
const juce::Colour kBoostOff { 0xff006000u }, kBoostOn { 0xffcc0000u };

// Reads the colour stored for a button that is off, whatever its toggle state, so the lit and
// unlit checks below depend on the editor setting this colour itself.
juce::Colour fill (const juce::Button& b) { return b.findColour (juce::TextButton::buttonColourId); }

// The order of the members matters: home is built first and destroyed last, and the processor
// exists before the editor that refers to it.
class EditorActions : public ::testing::Test
{
protected:
    editortest::ScopedTempHome home;
    WendrelixAudioProcessor processor;
    std::unique_ptr<ProbeEditor> editor { std::make_unique<ProbeEditor> (processor) };

    ~EditorActions() override
    {
        // JUCE expects the processor to be told while the editor still exists, so this call comes
        // before the reset. It also means that a test must leave an editor in place when it ends.
        processor.editorBeingDeleted (editor.get());
        editor.reset();
    }
};
} // namespace

TEST_F (EditorActions, PanicSilencesFeedbackAndBoostButKeepsTheLimiter)
{
    setParam (processor, PARAM_FEEDBACK, 0.8f);
    setParam (processor, PARAM_FB_BOOST, 1.0f);
    // Switched off beforehand, so the check below can tell "left alone" from "switched on by
    // panic".
    setParam (processor, PARAM_LIMITER, 0.0f);
    editor->timerCallback();
    // Makes sure the button was lit before the click; without this, finding it off afterwards
    // would prove nothing.
    ASSERT_TRUE (editor->fbBoostButton.getToggleState());

    click (editor->panicButton);

    EXPECT_EQ (raw (processor, PARAM_FEEDBACK), 0.0f);
    EXPECT_EQ (raw (processor, PARAM_FB_BOOST), 0.0f);
    EXPECT_EQ (raw (processor, PARAM_LIMITER), 0.0f);
    EXPECT_FALSE (editor->fbBoostButton.getToggleState());
    EXPECT_EQ (fill (editor->fbBoostButton), kBoostOff);
    // Panic only leaves a request for the engine. No audio block runs in this test, so the flag is
    // still up to be read.
    EXPECT_TRUE (processor.resetRequested.load());
    EXPECT_EQ (editor->limiterButton.getButtonText(), "LIMITER OFF");
}

TEST_F (EditorActions, BoostAsksEveryTimeAndOnlyYesTurnsItOn)
{
    auto& b = editor->fbBoostButton;
    click (b);
    // The probe counts the warnings and keeps the answer's callback in pendingWarning, so the test
    // plays the user: 0 declines and 1 accepts.
    ASSERT_EQ (editor->warningsShown, 1);
    EXPECT_EQ (raw (processor, PARAM_FB_BOOST), 0.0f) << "nothing changes while the warning is open";
    editor->pendingWarning (0);   // "No Need to Lose My Hearing", or Escape
    EXPECT_FALSE (b.getToggleState());
    EXPECT_EQ (raw (processor, PARAM_FB_BOOST), 0.0f);
    EXPECT_EQ (fill (b), kBoostOff);

    click (b);
    // The earlier refusal is not remembered; a second click asks again.
    ASSERT_EQ (editor->warningsShown, 2);
    editor->pendingWarning (1);   // "I Want the Feedback"
    EXPECT_TRUE (b.getToggleState());
    EXPECT_EQ (raw (processor, PARAM_FB_BOOST), 1.0f);
    EXPECT_EQ (fill (b), kBoostOn);
    EXPECT_EQ (b.findColour (juce::TextButton::textColourOffId), juce::Colours::white);

    click (b);   // on: turns off without asking
    EXPECT_EQ (editor->warningsShown, 2);
    EXPECT_FALSE (b.getToggleState());
    EXPECT_EQ (raw (processor, PARAM_FB_BOOST), 0.0f);
}

TEST_F (EditorActions, AnAnswerAfterTheWindowClosedChangesNothing)
{
    click (editor->fbBoostButton);
    // Copied out first, because pendingWarning belongs to the editor that is about to be deleted.
    auto answer = editor->pendingWarning;
    processor.editorBeingDeleted (editor.get());
    editor.reset();
    // Uses the accepting answer, which would turn boost on if the editor were still open. The
    // callback has to cope with its editor being gone.
    answer (1);
    EXPECT_EQ (raw (processor, PARAM_FB_BOOST), 0.0f);
    // Gives the fixture an editor again, for its destructor to report to the processor and delete.
    editor = std::make_unique<ProbeEditor> (processor);
}

TEST_F (EditorActions, ResetRestoresDefaultsAndClearsTheSolo)
{
    setParam (processor, PARAM_MIX, 0.2f);
    setParam (processor, PARAM_LOOP_SYNC, 0.0f);
    setParam (processor, PARAM_MOD_MODE, 1.0f);
    setParam (processor, "headGain_6", -20.0f);
    // These are plain atomics in the processor, not parameters, so restoring parameter defaults
    // does not by itself cover them.
    processor.soloedHead.store (3);
    processor.modFineGlobal.store (true);
    processor.headTab[1].store (4);
    // Item ids in the box start at 1 while the mode parameter starts at 0, so id 3 selects mode 2,
    // and the id 1 expected at the end stands for mode 0.
    editor->midiModeBox.setSelectedId (3, juce::sendNotificationSync);
    editor->timerCallback();
    ASSERT_TRUE (editor->headerBar.soloButtons[3].getToggleState());

    click (editor->resetButton);

    // Compares normalised values over the full parameter list, so a parameter that this test never
    // touched is covered as well.
    for (auto* p : processor.getParameters())
        EXPECT_EQ (p->getValue(), p->getDefaultValue()) << p->getName (64);
    // -1 stands for no soloed head. The processor, the header bar and the button must agree on it.
    EXPECT_EQ (processor.soloedHead.load(), -1);
    EXPECT_EQ (editor->headerBar.getSoloedHead(), -1);
    EXPECT_FALSE (editor->headerBar.soloButtons[3].getToggleState());
    EXPECT_EQ (fill (editor->headerBar.soloButtons[3]), juce::Colours::black);
    EXPECT_TRUE (processor.modFineGlobal.load()) << "view state other than the solo stays";
    // Toggles whose parameter changed ran their actions.
    EXPECT_TRUE (editor->loopRateBox.isVisible());
    EXPECT_FALSE (editor->loopKnob.isVisible());
    EXPECT_EQ (editor->modModeButton.getButtonText(), "Global Modulation");
    EXPECT_EQ (editor->midiModeBox.getSelectedId(), 1) << "the box shows the mode RESET restored";
}

TEST_F (EditorActions, StopModeStepperWrapsBothWays)
{
    struct Step
    {
        juce::Button* arrow;
        int index;
        const char* text;
    };
    // A chain in which each step starts where the last one ended: from 0 back to 2, forward to 0,
    // then 1, 2 and 0 again. It crosses the wrap in both directions and relies on the mode
    // starting at 0.
    const Step steps[] = {
        { &editor->stopPrevButton, 2, "Stop All" }, { &editor->stopNextButton, 0, "Stop No" },
        { &editor->stopNextButton, 1, "Stop Res Ring" }, { &editor->stopNextButton, 2, "Stop All" },
        { &editor->stopNextButton, 0, "Stop No" },
    };
    setParam (processor, PARAM_MIDI_ENABLED, 1.0f);
    editor->timerCallback();
    for (const auto& s : steps)
    {
        click (*s.arrow);
        EXPECT_EQ ((int) raw (processor, PARAM_MIDI_STOP_MODE), s.index);
        EXPECT_EQ (editor->stopModeLabel.getText(), s.text);
    }
}

TEST_F (EditorActions, ChoosingAMidiModeAsksTheEngineToDropHeldNotes)
{
    setParam (processor, PARAM_MIDI_ENABLED, 1.0f);
    editor->timerCallback();
    // Lowered first, so that finding it raised below can be put down to the choice in the box.
    processor.midiAssignmentClearRequested.store (false);

    // The synchronous notification runs the box's action before the call returns, so the results
    // can be read on the next lines.
    editor->midiModeBox.setSelectedId (3, juce::sendNotificationSync);

    EXPECT_EQ ((int) raw (processor, PARAM_MIDI_MODE), 2);
    EXPECT_TRUE (processor.midiAssignmentClearRequested.load());

    // A host change of the mode shows at the next tick, without the box's action.
    processor.midiAssignmentClearRequested.store (false);
    setParam (processor, PARAM_MIDI_MODE, 0.0f);
    editor->timerCallback();
    EXPECT_EQ (editor->midiModeBox.getSelectedId(), 1);
    // If the tick updated the box with a notification, a host change would pass for a user's
    // choice and drop the held notes.
    EXPECT_FALSE (processor.midiAssignmentClearRequested.load());
}

TEST_F (EditorActions, LoopSyncFromEveryRouteFreesTheLoopKnob)
{
    struct Route
    {
        const char* name;
        std::function<void (bool)> setSync;
    };
    // A click flips the switch, so that route clicks only when the state differs from the one
    // wanted. The other two set the value outright, one as a single parameter and one by replacing
    // the whole state.
    const Route routes[] = {
        { "click", [&] (bool on) { if (editor->loopSyncButton.getToggleState() != on) click (editor->loopSyncButton); } },
        { "host", [&] (bool on) { setParam (processor, PARAM_LOOP_SYNC, on ? 1.0f : 0.0f); } },
        { "state", [&] (bool on) {
              auto state = processor.apvts.copyState();
              // A ValueTree is a handle to shared data, so changing the loop's copy of a child
              // changes state itself. The processor's live tree is not affected, because copyState
              // made a separate one.
              for (auto child : state)
                  if (child.getProperty ("id").toString() == PARAM_LOOP_SYNC)
                      child.setProperty ("value", on ? 1.0 : 0.0, nullptr);
              processor.apvts.replaceState (state);
          } },
    };

    for (const auto& route : routes)
    {
        SCOPED_TRACE (route.name);
        // A route ends with sync off, so the first step of the next one changes nothing; its
        // second and third steps then switch on and off again.
        for (const bool on : { false, true, false })
        {
            // No tick follows, so the button, the visible control and the colour must be right as
            // soon as the route returns.
            route.setSync (on);
            EXPECT_EQ (editor->loopSyncButton.getToggleState(), on);
            EXPECT_EQ (editor->loopRateBox.isVisible(), on);
            EXPECT_EQ (editor->loopRateLabel.isVisible(), on);
            EXPECT_EQ (editor->loopKnob.isVisible(), ! on);
            EXPECT_EQ (fill (editor->loopSyncButton), on ? kGlobalColour : juce::Colours::black);

            // The knob drives the free loop speed whatever the switch did last.
            const float speed = on ? 0.5f : 2.5f;
            // The speeds for on and off differ, so after a flip the value read back cannot be left
            // over from the step before. With sync on this moves a hidden knob, which must still
            // reach the parameter.
            editor->loopKnob.slider.setValue (speed, juce::sendNotificationSync);
            EXPECT_NEAR (raw (processor, PARAM_LOOP_SPEED), speed, 1e-3f);
        }
    }
}

TEST_F (EditorActions, IndividualModulationPutsEveryHeadOnModAndBackLeavesTabs)
{
    // Spreads the heads over tabs 0 to 5, so that ending on tab 2 is a real change for most of
    // them.
    for (int h = 0; h < kNumHeads; ++h)
        processor.headTab[h].store (h % 6);

    click (editor->modModeButton);
    EXPECT_EQ (raw (processor, PARAM_MOD_MODE), 1.0f);
    EXPECT_TRUE (editor->headStrip.individualModMode);
    for (int h = 0; h < kNumHeads; ++h)
        EXPECT_EQ (editor->headStrip.tabForHead[h], 2);
    EXPECT_EQ (editor->modModeButton.getButtonText(), "Individual Modulation");
    for (int h = 0; h < kNumHeads; ++h)
        EXPECT_EQ (processor.headTab[h].load(), 2);
    // The list's type is spelled out because the controls have different classes, and a plain
    // braced list of their pointers has no common type to deduce.
    for (juce::Component* c : std::initializer_list<juce::Component*> {
             &editor->modWaveBox, &editor->modSyncButton, &editor->modRateBox, &editor->modRateKnob,
             &editor->modDepthKnob, &editor->fineDepthButton, &editor->modDurationKnob, &editor->pitchKnob })
        EXPECT_FALSE (c->isEnabled());

    // Picks a tab for head 3 while individual mode is on. After switching back it keeps 5 and head
    // 0 keeps 2 rather than its original 0: leaving the mode restores nothing.
    editor->headStrip.tabSelectors[3].onSelect (5);
    click (editor->modModeButton);
    EXPECT_FALSE (editor->headStrip.individualModMode);
    EXPECT_EQ (editor->headStrip.tabForHead[3], 5);
    EXPECT_EQ (editor->modModeButton.getButtonText(), "Global Modulation");
    EXPECT_EQ (processor.headTab[3].load(), 5);
    EXPECT_EQ (processor.headTab[0].load(), 2);
    EXPECT_TRUE (editor->modDepthKnob.isEnabled());
    // Leaving the mode does not free the pitch knob, because it also needs MUSICAL, which is off
    // here.
    EXPECT_FALSE (editor->pitchKnob.isEnabled());
}

TEST_F (EditorActions, MusicalFromTheHostDisablesTheRateControls)
{
    // Visibility and enablement are separate in JUCE. These two controls stay hidden here, yet the
    // pitch knob's enablement still has to follow the parameter.
    EXPECT_FALSE (editor->musicalButton.isVisible());
    EXPECT_FALSE (editor->pitchKnob.isVisible());

    setParam (processor, PARAM_MUSICAL_MODE, 1.0f);
    for (juce::Component* c : std::initializer_list<juce::Component*> {
             &editor->modSyncButton, &editor->modRateBox, &editor->modRateKnob })
        EXPECT_FALSE (c->isEnabled());
    EXPECT_TRUE (editor->pitchKnob.isEnabled());

    // A bulk re-read keeps them off while MUSICAL is on.
    editor->resyncUIFromAPVTS();
    EXPECT_FALSE (editor->modRateKnob.isEnabled());
    EXPECT_FALSE (editor->musicalButton.isVisible());

    setParam (processor, PARAM_MUSICAL_MODE, 0.0f);
    EXPECT_TRUE (editor->modRateKnob.isEnabled());
    EXPECT_FALSE (editor->pitchKnob.isEnabled());
}

TEST_F (EditorActions, DurationAndPitchTexts)
{
    auto& duration = editor->modDurationKnob.slider;
    auto& pitch = editor->pitchKnob.slider;
    EXPECT_EQ (duration.getTextFromValue (0.5), "50%");
    // 0.004 is 0.4 %, which the whole-percent text shows as zero.
    EXPECT_EQ (duration.getTextFromValue (0.004), "0%");
    EXPECT_NEAR (duration.getValueFromText ("75%"), 0.75, 1e-9);
    // Zero carries a plus sign like the positive values.
    EXPECT_EQ (pitch.getTextFromValue (0.0), "+0 st");
    EXPECT_EQ (pitch.getTextFromValue (-3.0), "-3 st");
    EXPECT_EQ (pitch.getTextFromValue (7.0), "+7 st");
    EXPECT_NEAR (pitch.getValueFromText ("-5 st"), -5.0, 1e-9);
}

TEST_F (EditorActions, FreezeHoldsOnlyWhileDownAndViewTogglesStayInTheEditor)
{
    // Freeze follows the button being held, not a toggle, so the test sets the pressed state
    // directly instead of clicking.
    editor->freezeButton.setState (juce::Button::buttonDown);
    EXPECT_TRUE (processor.freezeLoop.load());
    editor->freezeButton.setState (juce::Button::buttonNormal);
    EXPECT_FALSE (processor.freezeLoop.load());

    click (editor->vuWaveButton);
    EXPECT_EQ (editor->vuWaveButton.getButtonText(), "WAVE");
    EXPECT_TRUE (editor->diskView.showWaveform);

    click (editor->fineDepthButton);
    EXPECT_TRUE (processor.modFineGlobal.load());

    // A button in the tab row moves all heads at once, and both the strip and the processor's
    // stored tabs must follow.
    click (editor->tabRowButtons[4]);
    for (int h = 0; h < kNumHeads; ++h)
    {
        EXPECT_EQ (processor.headTab[h].load(), 4);
        EXPECT_EQ (editor->headStrip.tabForHead[h], 4);
    }

    // TABS: a tab chosen in one column goes to every column while it is on.
    EXPECT_FALSE (editor->headStrip.isTabLinked());
    click (editor->tabsLinkButton);
    EXPECT_TRUE (editor->headStrip.isTabLinked());

    // The assignment below builds the new editor before it deletes the old one, so the old one has
    // to be signed off first.
    processor.editorBeingDeleted (editor.get());
    editor = std::make_unique<ProbeEditor> (processor);
    EXPECT_EQ (editor->vuWaveButton.getButtonText(), "VU");
    EXPECT_FALSE (editor->tabsLinkButton.getToggleState());
    EXPECT_TRUE (editor->fineDepthButton.getToggleState()) << "fine depth lives in the processor";
}

TEST_F (EditorActions, HoveredHeadStaysMarkedOnTheDisk)
{
    auto& bar = editor->headerBar;
    // The x position is 5 * 114 + 30 = 600; with columns 114 wide, column 5 spans 570 to 683, so
    // the pointer is over head 5.
    bar.mouseMove (uitest::mouseEvent (bar, { 5.0f * 114 + 30, 50 }, {}));
    EXPECT_EQ (editor->diskView.selectedHead, 5);
    // Leaves the bar past its left edge; the mark must stay on the head hovered last.
    bar.mouseExit (uitest::mouseEvent (bar, { -5.0f, 50 }, {}));
    EXPECT_EQ (editor->diskView.selectedHead, 5);
}
