#pragma once
// The editor's fixed 924 x 677 pane inside the scrolling viewport. It holds
// every control; its owner paints the decorations through onPaint. Message thread.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class ContentPane : public juce::Component
{
public:
    std::function<void (juce::Graphics&)> onPaint;

    void paint (juce::Graphics& g) override
    {
        if (onPaint)
            onPaint (g);
    }
};
