// The head strip as its constructor leaves it: every control bound to its own
// head's parameter, value texts, hidden GAIN/PAN, the spinners' first values,
// no clicks while building, and the routing of the value bubbles.
#include <gtest/gtest.h>

#include "processor/PluginProcessor.h"
#include "support/HeadStripFixture.h"
#include "support/UiTestHelpers.h"
#include "ui/heads/HeadStripInner.h"

#include <cmath>
#include <limits>
#include <set>

using uitest::paramValue;
using uitest::setParam;
using H = HeadStripInner;

namespace
{
// Joins a prefix and a head index into a parameter ID: "resMode_" with head 2 gives "resMode_2".
juce::String id (const char* prefix, int head) { return juce::String (prefix) + juce::String (head); }

// A normalised value away from the default, different per head.
float distinctNormalised (const juce::RangedAudioParameter& p, int head)
{
    // A default below 0.5 is sent to the upper half (0.55 for head 0, 0.90 for head 7), any other
    // default to the lower half (0.40 down to 0.05). A control still at its default, or a knob
    // bound to a neighbour's parameter, therefore shows a visibly different value.
    return p.getDefaultValue() < 0.5f ? 0.55f + 0.05f * (float) head : 0.4f - 0.05f * (float) head;
}

// Restores the processor's state with some parameters replaced by raw texts
// (the host's state may hold anything, "nan" included).
void restoreWith (WendrelixAudioProcessor& proc, const std::map<juce::String, juce::String>& values)
{
    // This is a deep copy, so the edits below reach no live parameter until replaceState.
    auto state = proc.apvts.copyState();
    // A ValueTree child is a handle on shared data, so writing through the by-value copy still
    // changes the tree. Parameters missing from the map keep the value they have now.
    for (auto child : state)
        if (auto it = values.find (child.getProperty ("id").toString()); it != values.end())
            child.setProperty ("value", it->second, nullptr);
    proc.apvts.replaceState (state);
}
} // namespace

// Tests in this suite start from the fixture's processor and strip, put back to a known state by
// SetUp. Tests that need parameters set before the strip exists build their own pair instead.
class HeadStripConstruction : public HeadStripFixture<HeadStripConstruction>
{
protected:
    void SetUp() override
    {
        // Parameters go back first, then the tabs, because an earlier test may have left the
        // columns on another tab.
        resetAll();
        strip->setAllTabs (H::filterTab);
    }
};

TEST_F (HeadStripConstruction, DefaultsPutEveryColumnOnFilterWithTheNoteValueBox)
{
    // SetUp has already moved the fixture's tabs, so only a new processor and strip can show what
    // construction alone does. The strip is declared second and thus destroyed first, while its
    // processor is still alive.
    WendrelixAudioProcessor fresh;
    H s (fresh);

    // Eight columns of 114 pixels make the 912.
    EXPECT_EQ (s.getWidth(), 912);
    EXPECT_EQ (s.getHeight(), 184);

    for (int i = 0; i < kNumHeads; ++i)
    {
        SCOPED_TRACE (i);
        const auto k = (size_t) i;
        EXPECT_EQ (s.tabForHead[i], H::filterTab);
        EXPECT_EQ (fresh.headTab[i].load(), 0) << "construction leaves the saved tabs to the editor";
        EXPECT_EQ (s.tabSelectors[k].tabName, "FILTER");
        EXPECT_EQ (s.tabSelectors[k].currentTab, 1);
        // With sync on, the note value box and its label take the place of the rate knob, so
        // exactly one of the two ways to set the rate is on screen.
        EXPECT_TRUE (s.lfoSyncButtons[k].getToggleState());
        EXPECT_TRUE (s.lfoRateCombos[k].isVisible());
        EXPECT_TRUE (s.lfoRateLabels[k].isVisible());
        EXPECT_FALSE (s.lfoRateKnobs[k].isVisible());
        EXPECT_TRUE (s.bpfFreqKnobs[k].isVisible());
        EXPECT_FALSE (s.offsetLKnobs[k].isVisible());
        EXPECT_FALSE (s.individualModMode);
        EXPECT_FALSE (s.modDepthKnobs[k].isEnabled()) << "global modulation greys the MOD controls";
    }
}

TEST_F (HeadStripConstruction, EveryBoundControlFollowsItsOwnHeadsParameter)
{
    // The copy lists of all tabs are merged into one set, so count() below answers 1 for a listed
    // prefix and 0 for an unlisted one.
    std::set<juce::String> tabPrefixes;
    for (const auto& list : H::kTabParamPrefixes)
        for (auto* p : list)
            tabPrefixes.insert (p);

    // A row points at one column of controls through a member pointer: knobs if that is set, else
    // combos, else buttons. The checks below follow the same order.
    for (const auto& row : H::kAttachmentRows)
    {
        SCOPED_TRACE (row.prefix);
        const juce::String prefix (row.prefix);
        // The two rate sync switches are left out of the copy list check only; their binding is
        // still tested below.
        if (prefix != "lfoRateSync_" && prefix != "headModRateSync_")
        {
            EXPECT_EQ (tabPrefixes.count (prefix), 1u) << "every bound prefix belongs to a tab's copy list";
        }

        for (int i = 0; i < kNumHeads; ++i)
        {
            SCOPED_TRACE (i);
            // Stops here on an unknown ID, since the next line dereferences the pointer.
            auto* p = proc->apvts.getParameter (id (row.prefix, i));
            ASSERT_NE (p, nullptr);
            p->setValueNotifyingHost (distinctNormalised (*p, i));
            // Read back instead of computed, because the parameter may snap the requested position
            // to its own steps.
            const float v = paramValue (proc->apvts, id (row.prefix, i));
            const auto k = (size_t) i;

            // The tolerance grows with the value, about 0.001 near zero and 1 at 1000, to allow
            // for the slider's own grid. Combo IDs start at 1 because JUCE keeps 0 for "nothing
            // selected", so choice 3 is ID 4.
            if (row.knobs != nullptr)
                EXPECT_NEAR ((strip->*row.knobs)[k].slider.getValue(), v, 1e-3 * (1.0 + std::abs (v)));
            else if (row.combos != nullptr)
                EXPECT_EQ ((strip->*row.combos)[k].getSelectedId(), juce::roundToInt (v) + 1);
            else
                EXPECT_EQ ((strip->*row.buttons)[k].getToggleState(), v > 0.5f);
        }
    }
}

TEST_F (HeadStripConstruction, KnobFamiliesCarryTheirCaptionPrefixAndHead)
{
    for (const auto& family : H::kKnobFamilies)
    {
        SCOPED_TRACE (family.caption);
        for (int i = 0; i < kNumHeads; ++i)
        {
            const auto& knob = (strip->*family.knobs)[(size_t) i];
            EXPECT_EQ (knob.label.getText(), family.caption);
            EXPECT_EQ (knob.paramPrefix, family.prefix);
            EXPECT_EQ (knob.headIndex, i);
            // Compares addresses: the knob must point at this very processor's state, not an equal
            // one.
            EXPECT_EQ (knob.apvts, &proc->apvts);
        }
    }

    for (int i = 0; i < kNumHeads; ++i)
    {
        // The spinners are a different control type with columns of their own, so the table loop
        // above does not reach them.
        EXPECT_EQ (strip->resTransposeSpinners[(size_t) i].paramPrefix, "resMidiTranspose_");
        EXPECT_EQ (strip->ringTransposeSpinners[(size_t) i].paramPrefix, "ringMidiTranspose_");
        EXPECT_EQ (strip->ringTransposeSpinners[(size_t) i].headIndex, i);
    }
}

TEST_F (HeadStripConstruction, ResonatorBoxListsItsOwnTextsAndMapsIdsToChoices)
{
    // Choice 5 sits at ID 6, and ID 8 below stands for choice 7. The synchronous notification lets
    // the attachment write the parameter before the next line reads it.
    setParam (proc->apvts, "resMode_2", 5.0f);
    EXPECT_EQ (strip->resModeCombos[2].getText(), "Tube");

    strip->resModeCombos[2].setSelectedId (8, juce::sendNotificationSync);
    EXPECT_EQ (strip->resModeCombos[2].getText(), "Membr");
    EXPECT_EQ (paramValue (proc->apvts, "resMode_2"), 7.0f);
}

TEST_F (HeadStripConstruction, DurationAndPhaseTextsBothWays)
{
    auto& duration = strip->modDurationKnobs[4].slider;
    auto& phase = strip->modPhaseKnobs[4].slider;
    // The degree sign is two bytes in UTF-8, and juce::String takes plain char literals as ASCII,
    // so it has to be decoded explicitly.
    const auto degree = juce::String::fromUTF8 ("\xc2\xb0");

    struct TextCase { juce::Slider* slider; double value; juce::String text; };
    // Halves round to the even number: 12.5 gives 12, 13.5 gives 14 and half a degree gives 0.
    // Text is therefore a rounded view and cannot restore 0.125.
    for (const auto& c : std::vector<TextCase> { { &duration, 0.125, "12%" }, { &duration, 0.135, "14%" },
                                                 { &duration, 1.0, "100%" }, { &phase, -45.0, "-45" + degree },
                                                 { &phase, 0.5, "0" + degree }, { &phase, 179.6, "180" + degree } })
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (c.slider->getTextFromValue (c.value), c.text);
    }

    struct ValueCase { juce::Slider* slider; juce::String text; double value; };
    // Parsing ignores the unit and stray spaces, and duration divides by 100, so "37.5 %" is
    // 0.375. getValueFromText does not snap to the slider's interval, which is why an exact
    // comparison works.
    for (const auto& c : std::vector<ValueCase> { { &duration, "37.5 %", 0.375 }, { &duration, "12%", 0.12 },
                                                  { &phase, "90" + degree + " ", 90.0 }, { &phase, "-45" + degree, -45.0 } })
    {
        SCOPED_TRACE (c.text);
        EXPECT_DOUBLE_EQ (c.slider->getValueFromText (c.text), c.value);
    }

    EXPECT_EQ (strip->modPhaseKnobs[4].slider.getProperties()["centerFill"], juce::var (true));
}

TEST_F (HeadStripConstruction, GainAndPanAreNeverShownButStayAttached)
{
    // Switching tabs changes what is visible, so each tab gets its turn.
    for (int tab = 0; tab < H::kNumTabs; ++tab)
    {
        strip->setAllTabs (tab);
        for (int i = 0; i < kNumHeads; ++i)
        {
            EXPECT_FALSE (strip->gainKnobs[(size_t) i].isVisible());
            EXPECT_FALSE (strip->panKnobs[(size_t) i].isVisible());
            // Without a parent the knob is outside the component tree, so even a stray setVisible
            // (true) could not put it on screen.
            EXPECT_EQ (strip->gainKnobs[(size_t) i].getParentComponent(), nullptr);
        }
    }

    // Attachments work without a parent component, so host changes still arrive at the hidden
    // sliders.
    setParam (proc->apvts, "headGain_4", -12.0f);
    setParam (proc->apvts, "headPan_4", 0.25f);
    EXPECT_NEAR (strip->gainKnobs[4].slider.getValue(), -12.0, 1e-4);
    EXPECT_NEAR (strip->panKnobs[4].slider.getValue(), 0.25, 1e-4);
}

// These tests avoid the fixture because the parameters must be set before the strip is
// constructed.
TEST (HeadStripConstructionState, SwitchesStartFromTheirParametersWithoutClicks)
{
    WendrelixAudioProcessor proc;
    setParam (proc.apvts, "lfoRateSync_3", 0.0f);
    setParam (proc.apvts, "headPhaseL_5", 1.0f);
    setParam (proc.apvts, "headModRateSync_6", 0.0f);

    H strip (proc);

    EXPECT_FALSE (strip.lfoSyncButtons[3].getToggleState());
    // Opaque black is the colour of a switch that is off; one that is on takes its tab's colour,
    // as head 5 does below.
    EXPECT_EQ (strip.lfoSyncButtons[3].findColour (juce::TextButton::buttonColourId), juce::Colour (0xff000000));
    EXPECT_TRUE (strip.lfoRateKnobs[3].isVisible());
    EXPECT_FALSE (strip.lfoRateCombos[3].isVisible());
    // If construction had clicked the switch to match its state, the parameter would have been
    // written. It must still hold the 0 set above.
    EXPECT_EQ (paramValue (proc.apvts, "lfoRateSync_3"), 0.0f);

    EXPECT_TRUE (strip.phaseLButtons[5].getToggleState());
    EXPECT_EQ (strip.phaseLButtons[5].findColour (juce::TextButton::buttonColourId), H::kTabDefs[H::phaseTab].colour);
    EXPECT_EQ (strip.phaseLButtons[4].findColour (juce::TextButton::buttonColourId), juce::Colour (0xff000000));
    EXPECT_FALSE (strip.modSyncButtons[6].getToggleState());
    EXPECT_TRUE (strip.modSyncButtons[5].getToggleState());
}

TEST (HeadStripConstructionState, SpinnersStartFromTheirParametersAndANaNReadsAsZero)
{
    WendrelixAudioProcessor proc;
    restoreWith (proc, { { "resMidiTranspose_2", "-12" }, { "ringMidiTranspose_2", "7" } });
    // A loaded NaN never becomes a parameter's value, so the value the strip
    // reads is made NaN directly.
    for (const auto* id : { "resMidiTranspose_1", "ringMidiTranspose_1" })
        proc.apvts.getRawParameterValue (id)->store (std::numeric_limits<float>::quiet_NaN());
    // Without this guard a parameter that quietly stayed at 0 would let the zero checks below pass
    // for the wrong reason.
    ASSERT_TRUE (std::isnan (paramValue (proc.apvts, "resMidiTranspose_1")));

    H strip (proc);

    // Converting a NaN to int is undefined in C++, so the spinner must settle on 0 before any
    // conversion. Head 2 shows that ordinary restored values still come through.
    EXPECT_EQ (strip.resTransposeSpinners[1].value, 0);
    EXPECT_EQ (strip.ringTransposeSpinners[1].value, 0);
    EXPECT_EQ (strip.resTransposeSpinners[2].value, -12);
    EXPECT_EQ (strip.ringTransposeSpinners[2].value, 7);
}

TEST_F (HeadStripConstruction, OnlyTheLastOverlayCallbackReceivesBubbles)
{
    int first = 0, second = 0;
    std::set<juce::Component*> sources;
    // Wired first and then replaced: a strip that collected callbacks instead of replacing them
    // would count here too.
    strip->wireOverlayToAllKnobs ([&] (juce::Component*, const juce::String&, juce::Colour) { ++first; });
    strip->wireOverlayToAllKnobs ([&] (juce::Component* c, const juce::String&, juce::Colour) { ++second; sources.insert (c); });

    for (int i = 0; i < kNumHeads; ++i)
        for (const auto& family : H::kKnobFamilies)
            (strip->*family.knobs)[(size_t) i].triggerOverlay();

    EXPECT_EQ (first, 0);
    // 22 knob families times 8 heads. The set below has the same size only if no component is
    // reported twice.
    EXPECT_EQ (second, 176);
    EXPECT_EQ (sources.size(), 176u) << "each knob reports itself";

    // Null unhooks the bubbles and must be tolerated by a later trigger. It also drops the lambda,
    // which refers to this test's local variables.
    strip->wireOverlayToAllKnobs (nullptr);
    strip->bpfFreqKnobs[0].triggerOverlay();
    EXPECT_EQ (second, 176);
}
