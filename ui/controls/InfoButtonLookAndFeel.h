// Style of the round "i" button that opens the information dialog.
// Message thread; pixels.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class InfoButtonLookAndFeel : public juce::LookAndFeel_V4
{
public:
    InfoButtonLookAndFeel() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InfoButtonLookAndFeel)
};
