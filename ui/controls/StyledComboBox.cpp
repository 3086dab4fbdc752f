#include "ui/controls/StyledComboBox.h"

#include "ui/controls/ComponentColours.h"

StyledComboBox::LabelInputs StyledComboBox::currentLabelInputs() const
{
    return { ComponentColours::find (*this, juce::ComboBox::textColourId),
             ComponentColours::find (*this, juce::TextEditor::highlightColourId) };
}

bool StyledComboBox::labelStyleUnchanged() const
{
    return labelStyle.get() == &getLookAndFeel();
}

void StyledComboBox::lookAndFeelChanged()
{
    juce::ComboBox::lookAndFeelChanged();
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
    // The framework's box has its text label as its only child.
    auto* label = getNumChildComponents() == 1 ? dynamic_cast<juce::Label*> (getChildComponent (0)) : nullptr;

    if (label == nullptr || ! labelStyleUnchanged())
    {
        juce::ComboBox::colourChanged();
        return;
    }

    // The label's own colours from the box, as a rebuild would set them; then
    // the style places it and may colour it from the outline, as on a resize.
    const auto inputs = currentLabelInputs();
    if (! (inputs == labelInputs))
    {
        ComponentColours::set (*label, { { juce::Label::textColourId, inputs.text },
                                         { juce::TextEditor::textColourId, inputs.text },
                                         { juce::TextEditor::highlightColourId, inputs.highlight } });
        labelInputs = inputs;
    }

    resized();
    repaint();
}
