// Style of the header bar's pill-shaped toggles ("ON", "S"): glowing when lit,
// outlined when dark. Message thread; pixels.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class PillLookAndFeel : public juce::LookAndFeel_V4
{
public:
    PillLookAndFeel() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PillLookAndFeel)
};
