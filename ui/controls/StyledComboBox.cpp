#include "ui/controls/StyledComboBox.h"

StyledComboBox::LabelInputs StyledComboBox::currentLabelInputs() const
{
    return { findColour (juce::ComboBox::textColourId), findColour (juce::TextEditor::highlightColourId) };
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
    if (labelStyleUnchanged() && currentLabelInputs() == labelInputs)
    {
        // Outline, arrow or background: drawn by the style, which may also
        // colour the label from them when it places it.
        resized();
        repaint();
        return;
    }

    juce::ComboBox::colourChanged();
}
