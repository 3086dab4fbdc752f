// What a user reads in the window: every caption, label, button text and
// painted title fits its box without being shortened, and no control or
// painted text covers another, on every tab and in every state that changes
// what a column shows.
#include <gtest/gtest.h>

#include "support/EditorTestHelpers.h"
#include "support/GlyphRecorder.h"

#include <typeinfo>

using editortest::ProbeEditor;
using editortest::setParam;

namespace
{
// The switches that decide which controls a column and the global blocks
// show, and the texts of the labels that change with them.
struct Variant
{
    const char* name;
    bool on;
    int stopMode;
};

const Variant kVariants[] {
    { "switches on", true, 1 },
    { "switches off", false, 2 },
    { "defaults", false, 0 },
};

juce::String describe (juce::Component& c)
{
    juce::String text;
    if (auto* l = dynamic_cast<juce::Label*> (&c))
        text = "label \"" + l->getText() + "\"";
    else if (auto* b = dynamic_cast<juce::Button*> (&c))
        text = "button \"" + b->getButtonText() + "\"";
    else
        text = typeid (c).name();

    if (auto* knob = c.findParentComponentOfClass<LabelledKnob>())
        text << " of knob \"" << knob->label.getText() << "\"";
    return text << " at " << c.getBounds().toString();
}

class EditorLegibility : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        home = new editortest::ScopedTempHome();
        processor = new WendrelixAudioProcessor();
        editor = new ProbeEditor (*processor);
    }
    static void TearDownTestSuite()
    {
        processor->editorBeingDeleted (editor);
        delete editor;
        delete processor;
        delete home;
    }

    // Puts the window in the variant's state, with every head on `tab`, as a
    // host (or the user's switches) would.
    static void show (const Variant& v, int tab)
    {
        auto& p = *processor;
        const float on = v.on ? 1.0f : 0.0f;
        for (int h = 0; h < kNumHeads; ++h)
        {
            setParam (p, "lfoRateSync_" + juce::String (h), on);
            setParam (p, "headModRateSync_" + juce::String (h), on);
            setParam (p, "headMidiEn_" + juce::String (h), on);
            setParam (p, "headPhaseL_" + juce::String (h), on);
        }
        for (const juce::String& id : { juce::String (PARAM_MIDI_ENABLED), juce::String (PARAM_LOOP_SYNC), juce::String (PARAM_MOD_RATE_SYNC), juce::String ("limiterOn") })
            setParam (p, id, on);
        setParam (p, PARAM_MOD_MODE, v.on ? 1.0f : 0.0f);
        setParam (p, PARAM_MIDI_STOP_MODE, (float) v.stopMode);

        // Notes with the widest names the header shows.
        const int notes[kNumHeads] = { 1, 3, 6, 8, 10, 121, 127, 61 };
        for (int h = 0; h < kNumHeads; ++h)
            processor->headLastNote[h].store (v.on ? notes[h] : -1);

        editor->timerCallback();
        editor->headStrip.setAllTabs (tab);
    }

    // Every component below `root` that would be on screen.
    static void collectShown (juce::Component& root, std::vector<juce::Component*>& out)
    {
        for (auto* child : root.getChildren())
        {
            if (! child->isVisible() || child->getWidth() <= 0 || child->getHeight() <= 0)
                continue;
            out.push_back (child);
            collectShown (*child, out);
        }
    }

    template <typename Check>
    static void forEveryState (Check&& check)
    {
        for (const auto& v : kVariants)
            for (int tab = 0; tab < HeadStripInner::kNumTabs; ++tab)
            {
                SCOPED_TRACE (juce::String (v.name) + ", tab " + HeadStripInner::kTabDefs[tab].name);
                show (v, tab);
                check();
            }
    }

    static inline editortest::ScopedTempHome* home = nullptr;
    static inline WendrelixAudioProcessor* processor = nullptr;
    static inline ProbeEditor* editor = nullptr;
};
} // namespace

TEST_F (EditorLegibility, EveryTextFitsItsBoxWithoutAnEllipsis)
{
    forEveryState ([]
    {
        std::vector<juce::Component*> shown;
        collectShown (*editor, shown);
        for (auto* c : shown)
        {
            // Each component's own painting, its children left to themselves.
            EXPECT_FALSE (uitest::glyphsPaintedBy (*c, false).drewEllipsis()) << describe (*c) << " is cut short";
        }
    });
}

TEST_F (EditorLegibility, NoControlCoversAnotherInAHeadColumn)
{
    auto& strip = editor->headStrip;
    forEveryState ([&strip]
    {
        for (int head = 0; head < kNumHeads; ++head)
        {
            const juce::Rectangle<int> card (kColumnPitch * head + 1, 0, 112, strip.getHeight());
            std::vector<juce::Component*> controls;
            for (auto* c : strip.getChildren())
                if (c->isVisible() && card.intersects (c->getBounds()))
                    controls.push_back (c);

            for (size_t i = 0; i < controls.size(); ++i)
            {
                EXPECT_TRUE (card.contains (controls[i]->getBounds())) << describe (*controls[i]) << " leaves its column";
                for (size_t j = i + 1; j < controls.size(); ++j)
                    EXPECT_FALSE (controls[i]->getBounds().intersects (controls[j]->getBounds()))
                        << describe (*controls[i]) << " and " << describe (*controls[j]);
            }
        }
    });
}

TEST_F (EditorLegibility, HeaderTitleNoteAndControlsKeepApart)
{
    auto& bar = editor->headerBar;
    for (int head = 0; head < kNumHeads; ++head)
    {
        SCOPED_TRACE (head);
        struct Box { juce::String name; juce::Rectangle<int> r; };
        std::vector<Box> boxes { { "note", HeadHeaderBar::noteArea (head) }, { "title", HeadHeaderBar::titleArea (head) } };
        for (auto* c : bar.getChildren())
            if (c->isVisible() && c->getX() / kColumnPitch == head)
                boxes.push_back ({ describe (*c), c->getBounds() });

        const juce::Rectangle<int> card (kColumnPitch * head + 2, 0, 110, bar.getHeight());
        for (size_t i = 0; i < boxes.size(); ++i)
        {
            EXPECT_TRUE (card.contains (boxes[i].r)) << boxes[i].name;
            for (size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE (boxes[i].r.intersects (boxes[j].r)) << boxes[i].name << " and " << boxes[j].name;
        }
    }
}
