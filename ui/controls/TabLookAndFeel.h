// Style of tab and toggle buttons: lit by a bright button colour, outlined when
// dark; "MIDI Enable" shows "MIDI" and a small keyboard. Message thread; pixels.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class TabLookAndFeel : public juce::LookAndFeel_V4
{
public:
    TabLookAndFeel() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    static void drawMidiEnable (juce::Graphics&, juce::TextButton&, juce::Colour text, bool lit, juce::Colour bc);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TabLookAndFeel)
};
