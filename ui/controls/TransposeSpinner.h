#pragma once
// Integer semitone control (-96..96) changed by dragging up or down, 3 px per
// semitone, with the cross-head gestures and a copy/paste menu. Message thread.
// Knows no processor: its owner writes the parameter from the hooks and `value` back.

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

class TransposeSpinner : public juce::Component
{
public:
    static constexpr int kMinValue = -96;
    static constexpr int kMaxValue = 96;
    static constexpr int kPixelsPerStep = 3;

    explicit TransposeSpinner (const juce::String& caption);

    std::function<void (int value)> onValueChange;
    std::function<void (int value)> onShiftRightClick;
    std::function<void()> onRandomise;
    std::function<void (int delta, const std::array<int, 8>& snapshot)> onShiftDrag;
    std::function<std::array<int, 8>()> snapshotAllHeads;

    juce::AudioProcessorValueTreeState* apvts = nullptr;
    juce::String paramPrefix;
    int headIndex = 0;
    int value = 0;
    juce::Colour accent { 0xff8844ccu };   // fill, outline and text; the owner sets it and repaints

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;

    // The copy/paste menu as it stands now, and what each of its results does.
    juce::PopupMenu buildMenu() const;
    void handleMenuResult (int result, bool canPaste);

    // The clipboard's value as this control would paste it: its integer part,
    // clamped to the spinner's range. Only meaningful for a finite value.
    static int pasteValueFrom (double clipboardValue);

protected:
    // Seams for tests: the framework's key state can't be driven by synthetic events,
    // and a popup menu can't be shown without a display.
    virtual bool isRandomiseKeyDown() const;
    virtual void showMenu (juce::PopupMenu menu, std::function<void (int)> onResult);

private:
    int dragStartY = 0;
    int dragStartValue = 0;
    bool shiftDragActive = false;
    std::array<int, 8> snapshot {};
    juce::String caption;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TransposeSpinner)
};
