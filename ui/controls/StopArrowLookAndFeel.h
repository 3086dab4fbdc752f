// Style of the "< value >" stepper of the MIDI stop mode: two arrow buttons and
// the label between them, drawn together like one combo box. Message thread; pixels.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/controls/Palette.h"

class StopArrowLookAndFeel : public juce::LookAndFeel_V4
{
public:
    StopArrowLookAndFeel() = default;

    juce::Colour accent { kAccentColour };

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawLabel (juce::Graphics&, juce::Label&) override;

private:
    // The dark box fill shared by the arrows and the label.
    void fillBox (juce::Graphics&, const juce::Path& shape, const juce::Rectangle<float>& bounds, bool enabled) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StopArrowLookAndFeel)
};
