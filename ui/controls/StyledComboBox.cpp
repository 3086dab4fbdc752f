#include "ui/controls/StyledComboBox.h"

#include "ui/controls/ComponentColours.h"

#include <typeinfo>

StyledComboBox::LabelInputs StyledComboBox::currentLabelInputs() const
{
    return { ComponentColours::find (*this, juce::ComboBox::textColourId),
             ComponentColours::find (*this, juce::TextEditor::highlightColourId) };
}

bool StyledComboBox::labelStyleUnchanged() const
{
    return labelStyle.get() == &getLookAndFeel();
}

juce::Label* StyledComboBox::plainLabel() const
{
    // The framework's box has its text label as its only child.
    auto* child = getNumChildComponents() == 1 ? dynamic_cast<juce::Label*> (getChildComponent (0)) : nullptr;
    return child != nullptr && typeid (*child) == typeid (juce::Label) ? child : nullptr;
}

void StyledComboBox::lookAndFeelChanged()
{
    auto* textLabel = plainLabel();

    if (textLabel == nullptr || textLabel->isBeingEdited())
    {
        juce::ComboBox::lookAndFeelChanged();
    }
    else
    {
        // What the framework's rebuild gives its new label, set on the one we
        // have: the same colours, then the style places, sizes and colours it.
        const auto inputs = currentLabelInputs();
        ComponentColours::set (*textLabel, { { juce::Label::backgroundColourId, juce::Colours::transparentBlack },
                                             { juce::Label::textColourId, inputs.text },
                                             { juce::TextEditor::textColourId, inputs.text },
                                             { juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack },
                                             { juce::TextEditor::highlightColourId, inputs.highlight },
                                             { juce::TextEditor::outlineColourId, juce::Colours::transparentBlack } });
        resized();
        repaint();
    }

    labelStyle = &getLookAndFeel();
    labelInputs = currentLabelInputs();
}

void StyledComboBox::parentHierarchyChanged()
{
    // Moving the box can change only the style it inherits.
    if (! labelStyleUnchanged())
        juce::ComboBox::parentHierarchyChanged();
}

void StyledComboBox::colourChanged()
{
    auto* textLabel = plainLabel();

    if (textLabel == nullptr || ! labelStyleUnchanged())
    {
        juce::ComboBox::colourChanged();
        return;
    }

    // The label's own colours from the box, as a rebuild would set them; then
    // the style places it and may colour it from the outline, as on a resize.
    const auto inputs = currentLabelInputs();
    if (! (inputs == labelInputs))
    {
        ComponentColours::set (*textLabel, { { juce::Label::textColourId, inputs.text },
                                             { juce::TextEditor::textColourId, inputs.text },
                                             { juce::TextEditor::highlightColourId, inputs.highlight } });
        labelInputs = inputs;
    }

    resized();
    repaint();
}
