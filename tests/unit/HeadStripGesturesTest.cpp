// Gestures on one head's control that act on the other heads, and the
// handlers behind the strip's switches: what every other head ends with, that
// only the user's own edits broadcast, the L/R offset link, FINE DEPTH, the EQ
// curves and the transpose spinners' hooks.
#include <gtest/gtest.h>

#include "processor/PluginProcessor.h"
#include "support/HeadStripFixture.h"
#include "support/UiTestHelpers.h"
#include "ui/heads/HeadStripInner.h"

#include <cmath>
#include <set>

using uitest::paramValue;
using uitest::ScopedModifiers;
using uitest::setParam;
using H = HeadStripInner;

namespace
{
juce::String id (const juce::String& prefix, int head) { return prefix + juce::String (head); }

// Sets a parameter as a host does, as a position from 0 to 1 and without touching a slider, so the
// strip must not take it for a user's edit. The ID has to exist, since the lookup is not checked.
void setNormalised (WendrelixAudioProcessor& proc, const juce::String& paramID, float v)
{
    proc.apvts.getParameter (paramID)->setValueNotifyingHost (v);
}

// A drag of the knob with Shift held, ending at `value` (the slider moves as a drag moves it).
void shiftDrag (LabelledKnob& knob, double value)
{
    // Shift is supplied twice: as the held state, because a handler run from setValue gets no
    // mouse event, and inside the events themselves.
    ScopedModifiers mods (uitest::left | uitest::shift);
    // The press has to come before the value change, because an offset drag is measured from where
    // the heads stood at this moment.
    knob.slider.mouseDown (uitest::mouseEvent (knob.slider, { 20.0f, 20.0f }, juce::ModifierKeys (uitest::left | uitest::shift)));
    knob.slider.setValue (value, juce::sendNotificationSync);
    knob.slider.mouseUp (uitest::mouseEvent (knob.slider, { 20.0f, 20.0f }, juce::ModifierKeys (uitest::left | uitest::shift)));
}

// The user's own click of a toggle button, as the button performs it.
void click (juce::Button& b, int mods = 0)
{
    ScopedModifiers held (mods);
    // The notification is synchronous, so the button's handlers have finished, with the modifiers
    // still held, when this returns.
    b.setToggleState (! b.getToggleState(), juce::sendNotificationSync);
}
} // namespace

// The processor and strip outlive a single test, so SetUp also undoes what parameters do not
// cover: the offset links, FINE DEPTH, the modulation mode and the tabs.
class HeadStripGestures : public HeadStripFixture<HeadStripGestures>
{
protected:
    void SetUp() override
    {
        // The clean-up clicks below have to be plain ones, whatever modifiers were held before.
        ScopedModifiers none (0);
        resetAll();
        for (int i = 0; i < kNumHeads; ++i)
        {
            // The link is released by a click, not silently, so that its handler runs and the
            // strip's own link state follows the button. Buttons that are already off are left
            // alone, as a click would switch them on.
            auto& link = strip->offsetLinkButtons[(size_t) i];
            if (link.getToggleState())
                click (link);
            // No handler runs here, so the processor's flag is cleared by hand on the next line to
            // keep the two in step.
            strip->fineDepthButtons[(size_t) i].setToggleState (false, juce::dontSendNotification);
            proc->modFineHead[i] = false;
        }
        // In global modulation the MOD controls are disabled, and the gestures below use them as
        // well.
        strip->setIndividualModMode (true);
        strip->setAllTabs (H::filterTab);
    }

    // One parameter's values in head order, so a test can compare all heads with an earlier
    // snapshot.
    static std::vector<float> values (const juce::String& prefix)
    {
        std::vector<float> v;
        for (int j = 0; j < kNumHeads; ++j)
            v.push_back (paramValue (proc->apvts, id (prefix, j)));
        return v;
    }
};

TEST_F (HeadStripGestures, ShiftDragMovesEveryOtherHeadByTheSameAmountInEveryFamily)
{
    std::vector<const H::KnobFamily*> families;
    // Families that keep offsets are marked in the table; the EQ ones are picked by their prefix.
    for (const auto& f : H::kKnobFamilies)
        if (f.keepOffsetsDrag || juce::String (f.prefix).startsWith ("eq"))
            families.push_back (&f);
    // Guards the filter: if it matched too few families, the loop below would pass without testing
    // them.
    ASSERT_EQ (families.size(), 20u);

    const int head = 3;
    for (const auto* f : families)
    {
        SCOPED_TRACE (f->caption);
        // Each head somewhere else on the travel, the dragged one in the middle.
        for (int j = 0; j < kNumHeads; ++j)
            setNormalised (*proc, id (f->prefix, j), j == head ? 0.5f : 0.1f + 0.1f * (float) j);
        const auto before = values (f->prefix);
        auto& knob = (strip->*f->knobs)[head];

        const auto range = proc->apvts.getParameterRange (id (f->prefix, head));
        const float target = range.convertFrom0to1 (0.62f);
        shiftDrag (knob, target);

        // Only proves that the drag did something; otherwise "everyone moved by zero" would pass.
        const float moved = paramValue (proc->apvts, id (f->prefix, head)) - before[head];
        EXPECT_NE (moved, 0.0f);
        for (int j = 0; j < kNumHeads; ++j)
        {
            if (j == head)
                continue;
            // The amount is counted in real units, not positions, so it also holds on skewed
            // ranges. It uses the value the slider settled on, which may be off the target by its
            // grid, and stops at the range ends.
            const float expected = juce::jlimit (range.start, range.end, before[(size_t) j] + (float) knob.slider.getValue() - before[head]);
            // Allows one parameter step, or a ten-thousandth of the span where the steps are finer
            // or absent.
            EXPECT_NEAR (paramValue (proc->apvts, id (f->prefix, j)), expected,
                         juce::jmax (range.interval, 1e-4f * (range.end - range.start)))
                << "head " << j;
        }
    }
}

TEST_F (HeadStripGestures, ShiftDragClampsAtTheRangeEndWithoutRememberingIt)
{
    setParam (proc->apvts, "bpfFreq_2", 1000.0f);
    setParam (proc->apvts, "bpfFreq_5", 2000.0f);
    auto& knob = strip->bpfFreqKnobs[2];

    // Stays in scope for the whole test; the plain drag at the end changes it with set() instead
    // of a second object.
    ScopedModifiers mods (uitest::left | uitest::shift);
    knob.slider.mouseDown (uitest::mouseEvent (knob.slider, { 20.0f, 20.0f }, juce::ModifierKeys (uitest::left | uitest::shift)));
    // From 1000, a drag to 1500 adds 500 and takes head 5 from 2000 to 2500. At 17500 it would be
    // 18500 and is held at 18000. Back at 1500 it is 2500 again, because the offset counts from
    // the press; adding up single moves would give 18000 - 16000 = 2000.
    for (auto [drag, other] : { std::pair { 1500.0, 2500.0f }, std::pair { 17500.0, 18000.0f }, std::pair { 1500.0, 2500.0f } })
    {
        knob.slider.setValue (drag, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (paramValue (proc->apvts, "bpfFreq_5"), other) << drag;
    }
    knob.slider.mouseUp (uitest::mouseEvent (knob.slider, { 20.0f, 20.0f }, juce::ModifierKeys (uitest::left | uitest::shift)));

    // The other heads' knobs show their new values while they are on screen.
    std::set<juce::Component*> bubbles;
    strip->wireOverlayToAllKnobs ([&] (juce::Component* c, const juce::String&, juce::Colour) { bubbles.insert (c); });
    // Head 6 leaves the filter tab, so its frequency knob is off screen and should report no
    // bubble, even though its parameter moves.
    strip->tabSelectors[6].onSelect (H::resTab);
    knob.slider.mouseDown (uitest::mouseEvent (knob.slider, { 20.0f, 20.0f }, juce::ModifierKeys (uitest::left | uitest::shift)));
    // The drag from 1500 to 1200 takes 300 off every head, which brings head 5 from 2500 to the
    // 2200 checked at the end.
    knob.slider.setValue (1200.0, juce::sendNotificationSync);
    knob.slider.mouseUp (uitest::mouseEvent (knob.slider, { 20.0f, 20.0f }, juce::ModifierKeys (uitest::left | uitest::shift)));
    for (int j = 0; j < kNumHeads; ++j)
        EXPECT_EQ (bubbles.count (&strip->bpfFreqKnobs[(size_t) j]), j == 6 ? 0u : 1u) << j;
    // The callback refers to the local set, so it must be unhooked before the test returns.
    strip->wireOverlayToAllKnobs (nullptr);

    // A plain drag moves no other head.
    mods.set (uitest::left);
    knob.slider.mouseDown (uitest::mouseEvent (knob.slider, { 20.0f, 20.0f }, juce::ModifierKeys (uitest::left)));
    knob.slider.setValue (800.0, juce::sendNotificationSync);
    knob.slider.mouseUp (uitest::mouseEvent (knob.slider, { 20.0f, 20.0f }, juce::ModifierKeys (uitest::left)));
    EXPECT_FLOAT_EQ (paramValue (proc->apvts, "bpfFreq_5"), 2200.0f);
    EXPECT_FLOAT_EQ (paramValue (proc->apvts, "bpfFreq_2"), 800.0f);
}

TEST_F (HeadStripGestures, ExactValueAndRandomiseReachEveryOtherHeadOfEveryFamily)
{
    const int head = 6;

    for (const auto& f : H::kKnobFamilies)
    {
        SCOPED_TRACE (f.caption);
        auto& knob = (strip->*f.knobs)[head];
        const auto range = proc->apvts.getParameterRange (id (f.prefix, head));
        // Puts the own head away from the ends, so the value has to be carried over and cannot be
        // met by a default.
        setNormalised (*proc, id (f.prefix, head), 0.7f);
        const float own = paramValue (proc->apvts, id (f.prefix, head));
        // The hook is given the value as the knob shows it, which can differ slightly from the
        // parameter's because of the slider's grid.
        const float shown = (float) knob.slider.getValue();

        // Calling an empty std::function throws, so a missing hook ends the test here with a clear
        // message.
        ASSERT_NE (knob.onShiftRightClick, nullptr);
        knob.onShiftRightClick (shown);
        for (int j = 0; j < kNumHeads; ++j)
            if (j != head)
            {
                EXPECT_NEAR (paramValue (proc->apvts, id (f.prefix, j)), shown, 1e-4f * (range.end - range.start)) << "head " << j;
            }

        ASSERT_NE (knob.onRandomise, nullptr);
        knob.onRandomise();
        EXPECT_FLOAT_EQ (paramValue (proc->apvts, id (f.prefix, head)), own) << "the own head keeps its value";
        int changed = 0;
        for (int j = 0; j < kNumHeads; ++j)
        {
            const float v = paramValue (proc->apvts, id (f.prefix, j));
            EXPECT_TRUE (v >= range.start && v <= range.end) << "head " << j;
            // Adds 1 for each other head whose value differs from the own head's. They were all
            // given that value just before, so a difference means it was drawn anew.
            changed += j != head && v != own;
        }
        // Six of the seven other heads are enough, because on a parameter with few steps a random
        // draw can hit the old value.
        EXPECT_GE (changed, 6) << "random values differ from before";
    }
}

TEST_F (HeadStripGestures, ShiftChoiceAndShiftToggleGiveEveryHeadTheSameState)
{
    for (const auto& family : H::kComboFamilies)
    {
        SCOPED_TRACE (family.prefix);
        auto& box = (strip->*family.combos)[1];
        // Selecting the ID a box already has sends no notification, so the test picks whichever of
        // 4 and 5 is not current.
        const int id4 = box.getSelectedId() == 4 ? 5 : 4;
        {
            // The inner block ends the Shift before the plain choice further down.
            ScopedModifiers shift (uitest::shift);
            box.setSelectedId (id4, juce::sendNotificationSync);
        }
        // The own head is included: its attachment writes it, the broadcast writes the rest. ID 4
        // arrives as choice 3.
        for (int j = 0; j < kNumHeads; ++j)
            EXPECT_EQ (paramValue (proc->apvts, id (family.prefix, j)), (float) (id4 - 1)) << j;

        // Without Shift only the own head changes.
        box.setSelectedId (2, juce::sendNotificationSync);
        // ID 2 is choice 1. Head 0 still holds the choice broadcast before, so nothing was sent
        // this time.
        EXPECT_EQ (paramValue (proc->apvts, id (family.prefix, 1)), 1.0f);
        EXPECT_EQ (paramValue (proc->apvts, id (family.prefix, 0)), (float) (id4 - 1));
    }

    struct ToggleCase { const char* prefix; H::ButtonColumn H::* buttons; };
    for (const auto& t : std::vector<ToggleCase> { { "headPhaseL_", &H::phaseLButtons }, { "headPhaseR_", &H::phaseRButtons },
                                                   { "headSwap_", &H::swapButtons }, { "eqEnable_", &H::eqOnButtons },
                                                   { "lfoRateSync_", &H::lfoSyncButtons }, { "headModRateSync_", &H::modSyncButtons } })
    {
        SCOPED_TRACE (t.prefix);
        auto& button = (strip->*t.buttons)[4];
        // The target is the opposite of the current state, so the case works for switches that
        // start on as well as off.
        const bool on = ! button.getToggleState();
        click (button, uitest::shift);
        for (int j = 0; j < kNumHeads; ++j)
        {
            EXPECT_EQ (paramValue (proc->apvts, id (t.prefix, j)) > 0.5f, on) << j;
            // The buttons are checked along with the parameters, since a broadcast has to leave
            // the display in step too.
            EXPECT_EQ ((strip->*t.buttons)[(size_t) j].getToggleState(), on) << j;
        }

        // The plain click turns head 4 back alone, and head 3 keeps the broadcast state.
        click (button);
        EXPECT_EQ (paramValue (proc->apvts, id (t.prefix, 4)) > 0.5f, ! on);
        EXPECT_EQ (paramValue (proc->apvts, id (t.prefix, 3)) > 0.5f, on) << "no Shift, no broadcast";
    }
}

TEST_F (HeadStripGestures, HostChangesWithShiftHeldBroadcastNothing)
{
    // Shift is down throughout, as when the user holds it while automation plays. The handlers
    // must tell the source of a change and not look at the key alone.
    ScopedModifiers shift (uitest::shift);
    const auto before = [&] (const char* prefix) { return values (prefix); };

    struct Case { const char* prefix; float value; };
    for (const auto& c : std::vector<Case> { { "headModWave_", 3.0f }, { "resMode_", 6.0f }, { "lfoRate_", 2.0f },
                                             { "headPhaseL_", 1.0f }, { "headSwap_", 1.0f }, { "eqEnable_", 1.0f },
                                             { "lfoRateSync_", 0.0f }, { "headModRateSync_", 0.0f } })
    {
        SCOPED_TRACE (c.prefix);
        auto old = before (c.prefix);
        setParam (proc->apvts, id (c.prefix, 2), c.value);
        // Only head 2 may differ from the snapshot. Comparing the whole vectors catches a write to
        // any other head.
        old[2] = c.value;
        EXPECT_EQ (values (c.prefix), old);
    }

    // A state restore is a host change too.
    auto state = proc->apvts.copyState();
    for (auto child : state)
        if (child.getProperty ("id").toString() == "headPhaseR_5")
            child.setProperty ("value", 1.0f, nullptr);
    // A restore may change many parameters at once and updates the buttons through their
    // attachments, which must not count as clicks. Head 4 below stands for the heads that should
    // stay untouched.
    proc->apvts.replaceState (state);
    EXPECT_EQ (paramValue (proc->apvts, "headPhaseR_5"), 1.0f);
    EXPECT_EQ (paramValue (proc->apvts, "headPhaseR_4"), 0.0f);
}

TEST_F (HeadStripGestures, ModSyncFromTheHostKeepsOtherTabsClean)
{
    // Head 2 is on a tab without the rate controls and head 3 on the one that has them, so each
    // host change is seen from both sides.
    strip->tabSelectors[2].onSelect (H::fxTab);
    strip->tabSelectors[3].onSelect (H::modTab);

    // Sync starts on, so each of the three values is a real change, with both directions covered.
    for (float sync : { 0.0f, 1.0f, 0.0f })
    {
        setParam (proc->apvts, "headModRateSync_2", sync);
        setParam (proc->apvts, "headModRateSync_3", sync);
        EXPECT_FALSE (strip->modRateKnobs[2].isVisible());
        EXPECT_FALSE (strip->modRateCombos[2].isVisible());
        EXPECT_FALSE (strip->modRateLabels[2].isVisible());
        // Exactly one of knob and combo is shown: the knob while sync is off, the combo while it
        // is on.
        EXPECT_EQ (strip->modRateKnobs[3].isVisible(), sync < 0.5f);
        EXPECT_EQ (strip->modRateCombos[3].isVisible(), sync > 0.5f);
    }

    // LFO SYNC relays its column out with the rate knob in place of the note value.
    strip->tabSelectors[1].onSelect (H::filterTab);
    click (strip->lfoSyncButtons[1]);
    EXPECT_EQ (paramValue (proc->apvts, "lfoRateSync_1"), 0.0f);
    EXPECT_TRUE (strip->lfoRateKnobs[1].isVisible());
    // Head 1's column begins at x = 114, one column width, and the knob sits 58 pixels into it.
    EXPECT_EQ (strip->lfoRateKnobs[1].getBounds(), juce::Rectangle<int> (114 + 58, 93, 54, 38));
}

TEST_F (HeadStripGestures, OffsetLinkFollowsOnlyTheUsersEdits)
{
    const int head = 1;
    auto& left = strip->offsetLKnobs[head].slider;
    auto& right = strip->offsetRKnobs[head].slider;
    // Both offsets are set before the link is switched on, because the click stores their
    // distance, right minus left: 0.5 - 0.2 = 0.3.
    setParam (proc->apvts, "headOffsetL_1", 0.2f);
    setParam (proc->apvts, "headOffsetR_1", 0.5f);
    click (strip->offsetLinkButtons[head]);
    ASSERT_TRUE (strip->offsetLinked[head]);
    EXPECT_FLOAT_EQ (strip->offsetLinkDelta[head], 0.3f);
    EXPECT_EQ (strip->offsetLinkButtons[head].findColour (juce::TextButton::buttonColourId), H::kTabDefs[H::phaseTab].colour);

    struct Step { juce::Slider* moved; double to; float l, r; };
    // Left at 0.8 would push right to 1.1, so it stops at 1.0. Left back at 0.4 gives 0.7 again,
    // which shows that the stored 0.3 survived the clamp and did not shrink to 0.2. The last step
    // moves the right knob and the left one follows to -0.2.
    for (const auto& s : std::vector<Step> { { &left, 0.4, 0.4f, 0.7f }, { &left, 0.8, 0.8f, 1.0f },
                                             { &left, 0.4, 0.4f, 0.7f }, { &right, 0.1, -0.2f, 0.1f } })
    {
        s.moved->setValue (s.to, juce::sendNotificationSync);
        EXPECT_NEAR (paramValue (proc->apvts, "headOffsetL_1"), s.l, 1e-4);
        EXPECT_NEAR (paramValue (proc->apvts, "headOffsetR_1"), s.r, 1e-4);
    }

    // A restored state and host automation keep their values.
    auto state = proc->apvts.copyState();
    for (auto child : state)
    {
        if (child.getProperty ("id").toString() == "headOffsetL_1")
            child.setProperty ("value", -0.5f, nullptr);
        if (child.getProperty ("id").toString() == "headOffsetR_1")
            child.setProperty ("value", 0.6f, nullptr);
    }
    proc->apvts.replaceState (state);
    EXPECT_NEAR (paramValue (proc->apvts, "headOffsetL_1"), -0.5f, 1e-4);
    EXPECT_NEAR (paramValue (proc->apvts, "headOffsetR_1"), 0.6f, 1e-4);

    // On the range from -1 to 1 this position is 0.91234 * 2 - 1 = 0.82468. A link that followed
    // the host would move left to about 0.525.
    setNormalised (*proc, "headOffsetR_1", 0.91234f); // off the knob's grid, as hosts send
    EXPECT_NEAR (paramValue (proc->apvts, "headOffsetL_1"), -0.5f, 1e-4);

    // Switched off, the partner stays.
    click (strip->offsetLinkButtons[head]);
    // With the link still on, right would go to 0.3; it has to keep the host's 0.82468.
    left.setValue (0.0, juce::sendNotificationSync);
    EXPECT_NEAR (paramValue (proc->apvts, "headOffsetR_1"), 0.82468f, 1e-3);
}

TEST_F (HeadStripGestures, OffsetLinkCarriesTheSmallestStepOfEitherKnob)
{
    // One interval (0.001) at a time, as a fine drag, the wheel or an arrow
    // key moves a knob, up and down, also from a host's value off the grid.
    const int head = 3;
    auto& left = strip->offsetLKnobs[head].slider;
    auto& right = strip->offsetRKnobs[head].slider;
    // The linked distance here is 0.25 - (-0.1) = 0.35, so left at -0.099 puts right at 0.251.
    setParam (proc->apvts, "headOffsetL_3", -0.1f);
    setParam (proc->apvts, "headOffsetR_3", 0.25f);
    click (strip->offsetLinkButtons[head]);
    ASSERT_TRUE (strip->offsetLinked[head]);

    struct Step { const char* what; juce::Slider* moved; double to; float l, r; };
    const Step steps[] = {
        { "left up", &left, -0.099, -0.099f, 0.251f },
        { "left down", &left, -0.1, -0.1f, 0.25f },
        { "right up", &right, 0.251, -0.099f, 0.251f },
        { "right down", &right, 0.25, -0.1f, 0.25f },
    };
    for (const auto& s : steps)
    {
        SCOPED_TRACE (s.what);
        s.moved->setValue (s.to, juce::sendNotificationSync);
        // The tolerance is a tenth of one step, so a partner that missed a single step fails.
        EXPECT_NEAR (paramValue (proc->apvts, "headOffsetL_3"), s.l, 1e-4);
        EXPECT_NEAR (paramValue (proc->apvts, "headOffsetR_3"), s.r, 1e-4);
    }

    // The host leaves the left knob between two steps; the user's next step
    // from where the knob shows it still carries the right one.
    setNormalised (*proc, "headOffsetL_3", (0.2004f + 1.0f) / 2.0f);
    ASSERT_NEAR (left.getValue(), 0.2, 1e-6) << "the knob shows the nearest step";
    EXPECT_NEAR (paramValue (proc->apvts, "headOffsetR_3"), 0.25f, 1e-4) << "automation carries nothing";
    // Measured from the parameter this edit is only 0.0006, less than one interval, yet it must
    // count as a user's step: right becomes 0.201 + 0.35 = 0.551.
    left.setValue (0.201, juce::sendNotificationSync);
    EXPECT_NEAR (paramValue (proc->apvts, "headOffsetR_3"), 0.551f, 1e-4);
}

TEST_F (HeadStripGestures, FineDepthWritesTheProcessorAndShiftSkipsDisabledHeads)
{
    // A disabled button stands for a head the broadcast must leave out. Its flag starts at false,
    // so a write to it would show.
    strip->fineDepthButtons[6].setEnabled (false);
    proc->modFineHead[6] = false;

    // The flag lives in the processor and not in a parameter, so flag and button are both checked
    // for every head.
    click (strip->fineDepthButtons[1], uitest::shift);
    for (int j = 0; j < kNumHeads; ++j)
    {
        EXPECT_EQ (proc->modFineHead[j].load(), j != 6) << j;
        EXPECT_EQ (strip->fineDepthButtons[(size_t) j].getToggleState(), j != 6) << j;
    }
    EXPECT_EQ (strip->fineDepthButtons[3].findColour (juce::TextButton::buttonColourId), kModColour);

    // A plain click clears head 1 only, and head 2 keeps what the broadcast gave it.
    click (strip->fineDepthButtons[1]);
    EXPECT_FALSE (proc->modFineHead[1].load());
    EXPECT_TRUE (proc->modFineHead[2].load());
    // SetUp does not enable this button itself, so it is handed back usable for the tests that
    // follow.
    strip->fineDepthButtons[6].setEnabled (true);
}

TEST_F (HeadStripGestures, EqCurvesFollowTheirParametersAndBroadcasts)
{
    // No button is clicked here; the curve has to follow the parameter, not the click.
    setParam (proc->apvts, "eqEnable_4", 1.0f); // from the host
    EXPECT_TRUE (strip->eqDisplays[4].enabled);

    setParam (proc->apvts, "eqHighCut_4", 5000.0f);
    EXPECT_FLOAT_EQ (strip->eqDisplays[4].highCut, 5000.0f);

    // Shift + right click on LOW CUT of head 0 at 300 Hz: every curve shows it.
    strip->eqLowCutKnobs[0].slider.setValue (300.0, juce::sendNotificationSync);
    strip->eqLowCutKnobs[0].onShiftRightClick (300.0);
    for (int j = 0; j < kNumHeads; ++j)
    {
        EXPECT_NEAR (paramValue (proc->apvts, id ("eqLowCut_", j)), 300.0f, 0.01f) << j;
        EXPECT_NEAR (strip->eqDisplays[(size_t) j].lowCut, 300.0f, 0.01f) << j;
    }

    // Shift + EQ ON switches every head and its curve.
    click (strip->eqOnButtons[2], uitest::shift);
    for (int j = 0; j < kNumHeads; ++j)
        EXPECT_TRUE (strip->eqDisplays[(size_t) j].enabled) << j;
    click (strip->eqOnButtons[2], uitest::shift);
    for (int j = 0; j < kNumHeads; ++j)
        EXPECT_FALSE (strip->eqDisplays[(size_t) j].enabled) << j;

    // A Shift-drag of HIGH CUT redraws the dragged head with the dragged value.
    setParam (proc->apvts, "eqHighCut_5", 8000.0f);
    // The drag takes 2000 Hz off the other heads too. Head 4's curve is compared with its
    // parameter instead of a fixed number, so the check holds wherever the range stops it.
    shiftDrag (strip->eqHighCutKnobs[5], 6000.0);
    EXPECT_NEAR (strip->eqDisplays[5].highCut, 6000.0f, 1.0f);
    EXPECT_NEAR (strip->eqDisplays[4].highCut, paramValue (proc->apvts, "eqHighCut_4"), 0.01f);
}

// The hooks are called directly, without mouse events, so this covers what they write and not how
// a gesture is recognised.
TEST_F (HeadStripGestures, SpinnerHooksWriteThisHeadOrAllHeadsWithinTheirRange)
{
    struct Family { const char* prefix; H::SpinnerColumn H::* spinners; };
    for (const auto& f : std::vector<Family> { { "resMidiTranspose_", &H::resTransposeSpinners },
                                               { "ringMidiTranspose_", &H::ringTransposeSpinners } })
    {
        SCOPED_TRACE (f.prefix);
        auto& spinners = strip->*f.spinners;

        spinners[0].onValueChange (7);
        EXPECT_EQ (paramValue (proc->apvts, id (f.prefix, 0)), 7.0f);
        EXPECT_EQ (paramValue (proc->apvts, id (f.prefix, 1)), 0.0f);

        // These two are set on the spinners only, while the parameters keep their old values.
        // Finding 10 and 95 in the snapshot shows that it is taken from what the spinners display.
        spinners[1].value = 10;
        spinners[2].value = 95;
        const auto snapshot = spinners[0].snapshotAllHeads();
        EXPECT_EQ (snapshot[1], 10);
        EXPECT_EQ (snapshot[2], 95);
        // Adds 5 to each head's snapshot value: 10 becomes 15, and 95 would be 100 but stops at
        // 96.
        spinners[0].onShiftDrag (5, snapshot);
        EXPECT_EQ (paramValue (proc->apvts, id (f.prefix, 1)), 15.0f);
        EXPECT_EQ (paramValue (proc->apvts, id (f.prefix, 2)), 96.0f);
        EXPECT_EQ (spinners[2].value, 96);
        // The same snapshot is used again, so the amount counts from the start of the drag and not
        // from the last position: 10 - 400 stops at -96.
        spinners[0].onShiftDrag (-400, snapshot);
        EXPECT_EQ (spinners[1].value, -96);
        EXPECT_EQ (paramValue (proc->apvts, id (f.prefix, 1)), -96.0f);

        // Head 3 is skipped in the check because the hook passes its value to the other heads.
        spinners[3].onShiftRightClick (-12);
        for (int j = 0; j < kNumHeads; ++j)
            if (j != 3)
            {
                EXPECT_EQ (paramValue (proc->apvts, id (f.prefix, j)), -12.0f) << j;
                EXPECT_EQ (spinners[(size_t) j].value, -12) << j;
            }

        std::set<int> seen;
        // 40 rounds on 7 heads make 280 draws from the 193 whole numbers between -96 and 96. An
        // even spread gives about 150 different ones, so the limit of 100 leaves ample room for
        // chance.
        for (int round = 0; round < 40; ++round)
        {
            spinners[7].onRandomise();
            for (int j = 0; j < 7; ++j)
            {
                const float v = paramValue (proc->apvts, id (f.prefix, j));
                EXPECT_TRUE (v >= -96.0f && v <= 96.0f);
                // The spinner's own field is read right after the hook, so the display may not
                // wait for a later update.
                EXPECT_EQ (spinners[(size_t) j].value, (int) v) << "shown at once";
                seen.insert ((int) v);
            }
        }
        EXPECT_GT (seen.size(), 100u) << "spread over the whole range";
        // Head 7 still holds the -12 it received from head 3, after all 40 of its own rounds.
        EXPECT_EQ (paramValue (proc->apvts, id (f.prefix, 7)), -12.0f) << "the own head keeps its value";
    }
}
