#pragma once
// Narrow vertical meter of the loop's feedback level over 60 dB, drawn in the
// meter ramp colours. Message thread; `level` is linear 0..1, pushed by the editor's refresh timer.

#include <juce_gui_basics/juce_gui_basics.h>

class FeedbackLedComponent : public juce::Component
{
public:
    // It paints every pixel of its bounds, so a repaint of it while the loop
    // plays needn't draw the knob it stands on again.
    FeedbackLedComponent() { setOpaque (true); }

    float level = 0.0f;

    void paint (juce::Graphics&) override;

    // Lit rows (from the bottom) for a level in a meter of `rowsAvailable` rows.
    static int litRows (float level, int rowsAvailable);

    // The meter's rows inside its outline, and where the rows from `fromLit`
    // to `toLit` lit ones (either way round) are drawn: all that a change of
    // the lit count needs drawing again.
    int rowsAvailable() const noexcept { return juce::jmax (0, getHeight() - 2); }
    juce::Rectangle<int> rowsBetween (int fromLit, int toLit) const noexcept;
};
