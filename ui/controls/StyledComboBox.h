// A combo box that keeps its text label unless the label would come out
// different. The framework's box builds a new label (and sets its colours
// again) whenever any ancestor joins or leaves a parent, in case its style
// changed, and on every colour change; building the editor moves its panes
// several times and colours each box, which made these rebuilds a large part
// of opening it. The label takes its style, the box's text colour and its
// highlight colour: a move that leaves its style as it was leaves the label
// alone, and a colour change sets the label's colours in place and has the
// style place and colour it again, as a resize does. A new style does the same
// to the label the box has: the framework's constructor has already built one,
// and every style here makes the framework's plain label (a label of any other
// kind, or one being edited, is still rebuilt). Message thread.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class StyledComboBox : public juce::ComboBox
{
public:
    using juce::ComboBox::ComboBox;

    void lookAndFeelChanged() override;
    void parentHierarchyChanged() override;
    void colourChanged() override;

private:
    struct LabelInputs
    {
        juce::Colour text, highlight;
        bool operator== (const LabelInputs& o) const { return text == o.text && highlight == o.highlight; }
    };

    juce::Label* plainLabel() const;
    LabelInputs currentLabelInputs() const;
    bool labelStyleUnchanged() const;

    // What the label was last built from; the style reference empties once
    // that style is gone.
    juce::WeakReference<juce::LookAndFeel> labelStyle;
    LabelInputs labelInputs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StyledComboBox)
};
