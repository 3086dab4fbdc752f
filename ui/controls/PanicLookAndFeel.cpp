/*
 * Draws the button's caption centred on one fixed size and colour, with no change for hover or
 * press.
 */
#include "ui/controls/PanicLookAndFeel.h"

#include "ui/controls/StyleDrawing.h"

void PanicLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setColour (juce::Colour (0xffffff00u));
    g.setFont (juce::Font (13.0f));
    styledraw::fittedText (g, button.getButtonText(), styledraw::buttonTextBox (button.getLocalBounds()),
                           juce::Justification::centred);
}
