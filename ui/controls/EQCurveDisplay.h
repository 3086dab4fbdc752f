#pragma once
// Response graph of a head's EQ tab: a closed-form high-pass at lowCut times a
// low-pass at highCut on a log axis 20 Hz..20 kHz, dimmed while the EQ is off.
// Message thread; frequencies in Hz, levels in dB. The owner sets the fields and repaints.

#include <juce_gui_basics/juce_gui_basics.h>

class EQCurveDisplay : public juce::Component
{
public:
    float lowCut = 20.0f;
    float highCut = 20000.0f;
    bool enabled = false;

    void paint (juce::Graphics&) override;

    // Level in dB of the drawn response at `freq` (floored at -100 dB).
    static double responseDb (double freq, double lowCut, double highCut);

    // The curve through `plot`, one point per horizontal pixel; 0 dB at its
    // vertical centre and 36 dB per half height.
    static juce::Path createCurvePath (juce::Rectangle<float> plot, float lowCut, float highCut);
};
