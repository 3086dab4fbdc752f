// The editor's randomiser buttons: "RND" and each tab's "R" draw through the
// randomiser and then resync the window, which shows a new modulation mode and
// clears the solo.
#include <gtest/gtest.h>

#include "support/EditorTestHelpers.h"

#include <map>
#include <set>

using editortest::click;
using editortest::raw;
using editortest::setParam;

namespace
{
// Presses the editor's random buttons on a real processor and editor, and compares parameter
// snapshots taken before and after each click. soloHead() first brings the window into a known
// solo; expectNoSolo() then wants it gone from the processor, the header bar and the button alike.
// values() maps parameter IDs to raw values, so a test sees both that something moved and which
// parameters did.
class EditorRandomiser : public ::testing::Test
{
protected:
    editortest::ScopedTempHome home;
    WendrelixAudioProcessor processor;
    std::unique_ptr<editortest::ProbeEditor> editor { std::make_unique<editortest::ProbeEditor> (processor) };

    ~EditorRandomiser() override
    {
        // Takes the live editor pointer, so it has to run before reset() destroys the editor.
        processor.editorBeingDeleted (editor.get());
        editor.reset();
    }

    void soloHead (int head)
    {
        processor.soloedHead.store (head);
        editor->timerCallback();
        // An ASSERT in a helper ends just the helper, so the calling test carries on after a
        // failure here.
        ASSERT_TRUE (editor->headerBar.soloButtons[head].getToggleState());
    }

    void expectNoSolo (int formerHead)
    {
        EXPECT_EQ (processor.soloedHead.load(), -1);
        EXPECT_EQ (editor->headerBar.getSoloedHead(), -1);
        EXPECT_FALSE (editor->headerBar.soloButtons[formerHead].getToggleState());
    }

    std::map<juce::String, float> values()
    {
        std::map<juce::String, float> all;
        for (auto* p : processor.getParameters())
            if (auto* r = dynamic_cast<juce::RangedAudioParameter*> (p))
                all[r->getParameterID()] = raw (processor, r->getParameterID());
        return all;
    }
};
} // namespace

TEST_F (EditorRandomiser, RndLandingOnPerHeadModulationShowsItAndClearsTheSolo)
{
    bool landed = false;

    // The mode is drawn at random, so one press proves nothing. Each round starts again from mode
    // 0 and a new solo, until a draw lands above 0.5.
    for (int press = 0; press < 64 && ! landed; ++press)
    {
        setParam (processor, PARAM_MOD_MODE, 0.0f);
        soloHead (press % kNumHeads);
        ASSERT_EQ (editor->modModeButton.getButtonText(), "Global Modulation");
        const auto before = values();

        click (editor->randomButton);

        EXPECT_NE (values(), before);
        expectNoSolo (press % kNumHeads);
        landed = raw (processor, PARAM_MOD_MODE) > 0.5f;
    }

    ASSERT_TRUE (landed) << "RND never chose per-head modulation in 64 presses";
    EXPECT_EQ (editor->modModeButton.getButtonText(), "Individual Modulation");

    for (juce::Component* c : std::initializer_list<juce::Component*> {
             &editor->modWaveBox, &editor->modSyncButton, &editor->modRateBox, &editor->modRateKnob,
             &editor->modDepthKnob, &editor->fineDepthButton, &editor->modDurationKnob, &editor->musicalButton,
             &editor->pitchKnob })
        EXPECT_FALSE (c->isEnabled()) << c->getName();
}

TEST_F (EditorRandomiser, EachRButtonDrawsOnlyItsTabAndClearsTheSolo)
{
    // The prefixes each tab's values start with.
    const std::vector<std::set<juce::String>> tabs = {
        { "headOffsetL_", "headOffsetR_" },
        { "bpfFreq_", "bpfQ_", "lfoDepth_", "lfoRate_", "lfoWave_", "lfoRateSync_" },
        { "headModDepth_", "headModWave_", "headModRateSync_", "headModRate_", "headModRateFree_", "headModDuration_" },
        { "tremoRate_", "tremoDep_", "ringFreq_", "ringMix_" },
        { "resMode_", "resPitch_", "resDecay_", "resMix_" },
        { "eqLowCut_", "eqHighCut_" },
    };

    for (int k = 0; k < WendrelixAudioProcessorEditor::kNumTabRow; ++k)
    {
        SCOPED_TRACE ("tab " + std::to_string (k));
        soloHead (k);
        const auto before = values();

        click (editor->tabRandomButtons[k]);

        std::set<int> headsChanged;
        for (const auto& [id, v] : values())
            if (v != before.at (id))
            {
                // "eqLowCut_3" gives the prefix "eqLowCut_" and head 3. An ID without an
                // underscore stays whole, matches no prefix and so fails as well.
                const auto prefix = id.upToLastOccurrenceOf ("_", true, false);
                EXPECT_EQ (tabs[(size_t) k].count (prefix), 1u) << id;
                headsChanged.insert (id.getTrailingIntValue());
            }

        // A set, so several changed values on one head count once; a head left as it was makes the
        // size fall short.
        EXPECT_EQ (headsChanged.size(), (size_t) kNumHeads);
        expectNoSolo (k);
    }
}
