// What makes opening the editor cheap must not change what it shows: knobs
// share one style but keep their own colours, colours are set by ids resolved
// once, and combo boxes keep their text labels through moves and new styles.
// Each is checked against the framework's own way of doing the same.
#include <gtest/gtest.h>

#include "processor/PluginProcessor.h"
#include "support/PaintProbe.h"
#include "ui/controls/ComponentColours.h"
#include "ui/controls/LabelledKnob.h"
#include "ui/controls/StyledComboBox.h"
#include "ui/controls/VarlinLookAndFeel.h"
#include "ui/editor/PluginEditor.h"

#include <memory>
#include <vector>

namespace
{
// Pixels whose channels differ by more than `tolerance`.
int pixelsOff (const juce::Image& a, const juce::Image& b, int tolerance = 0)
{
    int off = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            const int d = std::max ({ std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                      std::abs (p.getBlue() - q.getBlue()), std::abs (p.getAlpha() - q.getAlpha()) });
            off += d > tolerance ? 1 : 0;
        }
    return off;
}

template <typename T>
void forEachOf (juce::Component& root, const std::function<void (T&)>& visit)
{
    for (auto* child : root.getChildren())
    {
        if (auto* t = dynamic_cast<T*> (child))
            visit (*t);
        forEachOf<T> (*child, visit);
    }
}

// Counts how often a component hears of colour changes.
template <typename Base>
struct ColourCounter : Base
{
    int changes = 0;
    void colourChanged() override
    {
        ++changes;
        Base::colourChanged();
    }
};

// The text label of a combo box (its only child).
juce::Label& labelOf (juce::ComboBox& box)
{
    return *dynamic_cast<juce::Label*> (box.getChildComponent (0));
}
} // namespace

TEST (EditorOpening, KnobsSharingOneStyleEachDrawInTheirOwnAccent)
{
    LabelledKnob cyan ("A"), orange ("B");
    orange.setAccent (kGlobalColour);
    for (auto* k : { &cyan, &orange })
    {
        k->setBounds (0, 0, 60, 60);
        k->slider.setRange (0.0, 1.0);
        k->slider.setValue (0.7, juce::dontSendNotification);
    }
    auto& sharedStyle = cyan.slider.getLookAndFeel();
    EXPECT_EQ (&orange.slider.getLookAndFeel(), &sharedStyle);
    EXPECT_NE (dynamic_cast<VarlinLookAndFeel*> (&sharedStyle), nullptr);

    // Against a knob drawn by a style of its own holding the accent.
    for (auto* k : { &cyan, &orange })
    {
        SCOPED_TRACE (k->label.getText());
        const auto shared = paintprobe::render (*k);
        VarlinLookAndFeel own;
        own.accent = k->getAccent();
        k->slider.setLookAndFeel (&own);
        const auto alone = paintprobe::render (*k);
        k->slider.setLookAndFeel (&sharedStyle);
        EXPECT_EQ (pixelsOff (shared, alone), 0);
    }
    EXPECT_GT (pixelsOff (paintprobe::render (cyan), paintprobe::render (orange)), 100);
}

TEST (EditorOpening, ColoursSetByResolvedIdsAreTheFrameworksColours)
{
    ColourCounter<juce::TextButton> button;
    ColourCounter<juce::Label> label;
    ColourCounter<juce::ComboBox> box;

    struct Case
    {
        juce::Component* component;
        int* changes;
        std::vector<std::pair<int, juce::Colour>> colours;
    };
    const std::vector<Case> cases {
        { &button, &button.changes, { { juce::TextButton::buttonColourId, juce::Colour (0xff102030u) },
                                      { juce::TextButton::buttonOnColourId, juce::Colour (0xff00c8e0u) },
                                      { juce::TextButton::textColourOffId, juce::Colour (0x80ffffffu) },
                                      { juce::TextButton::textColourOnId, juce::Colour (0xff000000u) } } },
        { &label, &label.changes, { { juce::Label::textColourId, juce::Colour (0xffff8000u) } } },
        { &box, &box.changes, { { juce::ComboBox::outlineColourId, juce::Colour (0xff00e080u) },
                                { juce::ComboBox::textColourId, juce::Colour (0xffb0d8f0u) },
                                { juce::ComboBox::backgroundColourId, juce::Colour (0xff04050cu) } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.component->getName() + juce::String (c.colours.size()));
        const int before = *c.changes;
        ComponentColours::set (*c.component, { c.colours[0] });
        for (size_t i = 1; i < c.colours.size(); ++i)
            ComponentColours::set (*c.component, c.colours[i].first, c.colours[i].second);
        for (const auto& [id, colour] : c.colours)
        {
            EXPECT_TRUE (c.component->isColourSpecified (id));
            EXPECT_EQ (c.component->findColour (id), colour);
        }
        EXPECT_EQ (*c.changes - before, (int) c.colours.size());

        // The framework's own setColour sees them as already set.
        for (const auto& [id, colour] : c.colours)
            c.component->setColour (id, colour);
        EXPECT_EQ (*c.changes - before, (int) c.colours.size());
    }

    // A whole set is announced once, and not at all when nothing changed.
    const int before = button.changes;
    ComponentColours::set (button, { { juce::TextButton::buttonColourId, juce::Colours::red },
                                     { juce::TextButton::textColourOffId, juce::Colours::blue } });
    EXPECT_EQ (button.changes - before, 1);
    ComponentColours::set (button, { { juce::TextButton::buttonColourId, juce::Colours::red },
                                     { juce::TextButton::textColourOffId, juce::Colours::blue } });
    EXPECT_EQ (button.changes - before, 1);
    EXPECT_EQ (button.findColour (juce::TextButton::buttonColourId), juce::Colours::red);

    // Read back as the framework reads them: the component's own colour, else its style's.
    for (const auto& c : cases)
        for (const auto& [id, colour] : c.colours)
            EXPECT_EQ (ComponentColours::find (*c.component, id), c.component->findColour (id));
    VarlinLookAndFeel style;
    label.setLookAndFeel (&style);
    for (const int id : { (int) juce::Label::textColourId, (int) juce::Label::backgroundColourId,
                          (int) juce::TextEditor::highlightColourId, (int) juce::ComboBox::arrowColourId })
    {
        SCOPED_TRACE (id);
        EXPECT_EQ (ComponentColours::find (label, id), label.findColour (id));
    }
    label.setLookAndFeel (nullptr);
}

TEST (EditorOpening, ComboBoxLabelMatchesTheFrameworksThroughMovesColoursAndStyles)
{
    // The same steps on a framework box and on ours: their labels must agree,
    // and ours must survive the steps that can't change it.
    VarlinLookAndFeel varlin, other;
    other.accent = juce::Colours::red;
    juce::Component parentA, parentB, grand;
    grand.setLookAndFeel (&other);

    juce::ComboBox plain;
    StyledComboBox styled;
    const auto compare = [&] (const char* step)
    {
        SCOPED_TRACE (step);
        auto& p = labelOf (plain);
        auto& s = labelOf (styled);
        for (const int id : { (int) juce::Label::textColourId, (int) juce::Label::backgroundColourId,
                              (int) juce::TextEditor::textColourId, (int) juce::TextEditor::highlightColourId,
                              (int) juce::TextEditor::backgroundColourId, (int) juce::TextEditor::outlineColourId })
            EXPECT_EQ (s.findColour (id), p.findColour (id)) << id;
        EXPECT_EQ (s.getText(), p.getText());
        EXPECT_EQ (s.getBounds(), p.getBounds());
        EXPECT_EQ (s.getFont(), p.getFont());
        EXPECT_EQ (s.getJustificationType().getFlags(), p.getJustificationType().getFlags());
        EXPECT_EQ (&s.getLookAndFeel(), &p.getLookAndFeel());
    };

    for (auto* box : { static_cast<juce::ComboBox*> (&plain), static_cast<juce::ComboBox*> (&styled) })
    {
        box->addItemList ({ "8n", "Sine" }, 1);
        box->setSelectedId (2, juce::dontSendNotification);
        box->setBounds (0, 0, 90, 20);
        parentA.addAndMakeVisible (box);
    }
    compare ("inherited style");

    // A new style: ours keeps the label the constructor built.
    auto* kept = &labelOf (styled);
    for (auto* box : { static_cast<juce::ComboBox*> (&plain), static_cast<juce::ComboBox*> (&styled) })
    {
        box->setLookAndFeel (&varlin);
        ComponentColours::set (*box, { { juce::ComboBox::outlineColourId, kGlobalColour },
                                       { juce::ComboBox::textColourId, juce::Colour (0xffb0d8f0u) } });
    }
    compare ("own style and colours");
    EXPECT_EQ (&labelOf (styled), kept);

    // With a style of its own, a move can't change the label: ours keeps it.
    parentB.addAndMakeVisible (plain);
    parentB.addAndMakeVisible (styled);
    grand.addAndMakeVisible (parentB);
    compare ("moved under another style");
    EXPECT_EQ (&labelOf (styled), kept);

    // Only the outline: the style colours the label from it.
    for (auto* box : { static_cast<juce::ComboBox*> (&plain), static_cast<juce::ComboBox*> (&styled) })
        ComponentColours::set (*box, juce::ComboBox::outlineColourId, kModColour);
    compare ("outline changed");
    EXPECT_EQ (&labelOf (styled), kept);

    for (auto* box : { static_cast<juce::ComboBox*> (&plain), static_cast<juce::ComboBox*> (&styled) })
        ComponentColours::set (*box, juce::ComboBox::textColourId, juce::Colours::yellow);
    compare ("text colour changed");

    // Back to an inherited style: a move now changes it, and the label follows.
    for (auto* box : { static_cast<juce::ComboBox*> (&plain), static_cast<juce::ComboBox*> (&styled) })
        box->setLookAndFeel (nullptr);
    parentA.addAndMakeVisible (plain);
    parentA.addAndMakeVisible (styled);
    compare ("inherited again");
    parentB.addAndMakeVisible (plain);
    parentB.addAndMakeVisible (styled);
    compare ("moved into the other style");
    EXPECT_EQ (&styled.getLookAndFeel(), &other);
    EXPECT_EQ (&labelOf (styled), kept);

    parentB.removeAllChildren();
    grand.removeAllChildren();
    grand.setLookAndFeel (nullptr);
}

TEST (EditorOpening, EditorLooksAsWithAStylePerKnobAndRebuiltComboLabels)
{
    // The whole window against the same window put the framework's way: every
    // knob with a style object of its own in its accent, every combo box with
    // its text label built anew. Bound: not one pixel differs.
    WendrelixAudioProcessor processor;
    auto editor = std::make_unique<WendrelixAudioProcessorEditor> (processor);
    editor->setVisible (true);
    const auto fast = paintprobe::render (*editor);

    std::vector<std::unique_ptr<VarlinLookAndFeel>> ownStyles;
    int knobs = 0, boxes = 0;
    forEachOf<LabelledKnob> (*editor, [&] (LabelledKnob& k) {
        ownStyles.push_back (std::make_unique<VarlinLookAndFeel>());
        ownStyles.back()->accent = k.getAccent();
        k.slider.setLookAndFeel (ownStyles.back().get());
        ++knobs;
    });
    forEachOf<juce::ComboBox> (*editor, [&] (juce::ComboBox& box) {
        box.juce::ComboBox::lookAndFeelChanged();
        ++boxes;
    });
    const auto reference = paintprobe::render (*editor);

    EXPECT_EQ (knobs, 211 - 16); // the strip's GAIN and PAN knobs are never children
    EXPECT_EQ (boxes, 44);
    EXPECT_EQ (pixelsOff (fast, reference), 0);

    forEachOf<LabelledKnob> (*editor, [] (LabelledKnob& k) { k.slider.setLookAndFeel (nullptr); });
    processor.editorBeingDeleted (editor.get());
}
