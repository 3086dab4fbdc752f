#pragma once
// Click-through layer over the whole editor that shows a value bubble under each
// control while it changes and fades it out. Message thread; positions in the
// overlay's parent's coordinates, ages in milliseconds counted in 30 ms ticks.

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>

class KnobValueOverlay : public juce::Component,
                         private juce::Timer
{
public:
    struct Slot
    {
        juce::String text;
        juce::Colour colour { juce::Colours::white };
        float alpha = 0.0f;
        int ageMs = 0;
        int x = 0;  // bubble centre
        int y = 0;  // bottom edge of the text box
    };

    static constexpr int kTickMs = 30;
    static constexpr int kHoldMs = 1200;
    static constexpr int kFadeMs = 500;

    KnobValueOverlay();
    ~KnobValueOverlay() override;

    // Creates or refreshes the bubble of `source`, hanging below it.
    void showValue (juce::Component* source, const juce::String& text, juce::Colour colour);

    void paint (juce::Graphics&) override;
    void timerCallback() override;

    const std::map<juce::Component*, Slot>& getSlots() const noexcept { return slots; }
    using juce::Timer::isTimerRunning;

private:
    std::map<juce::Component*, Slot> slots;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KnobValueOverlay)
};
