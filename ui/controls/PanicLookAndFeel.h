// Style of the panic button's text (yellow); its background is the default
// style's, in the button colour its owner sets. Message thread; pixels.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class PanicLookAndFeel : public juce::LookAndFeel_V4
{
public:
    PanicLookAndFeel() = default;

    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PanicLookAndFeel)
};
