// Style of the freeze button: pink outline at rest, solid red while pressed.
// Message thread; pixels.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class FreezeLookAndFeel : public juce::LookAndFeel_V4
{
public:
    FreezeLookAndFeel() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FreezeLookAndFeel)
};
