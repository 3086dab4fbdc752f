#pragma once
// The editor's rotary control: a caption over a rotary slider, with the
// cross-head gesture hooks, value texts for the bubbles and a copy/paste menu.
// Message thread; values in the attached parameter's own units.

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

#include "ui/controls/ProcessStyle.h"
#include "ui/controls/VarlinLookAndFeel.h"

class LabelledKnob : public juce::Component,
                     private juce::Slider::Listener
{
    // One style object serves every knob (building a style is costly and the
    // editor has two hundred knobs); each knob keeps its colour on its slider.
    struct SharedStyle : VarlinLookAndFeel
    {
    };
    ProcessStyle<SharedStyle> style;

public:
    // The framework's slider, minus its right-button drag: the right button
    // belongs to the knob's copy/paste menu and Shift+right copy gesture.
    class KnobSlider : public AccentedSlider
    {
    public:
        // Built without a text box, so none is made only to be thrown away.
        KnobSlider() : AccentedSlider (RotaryVerticalDrag, NoTextBox) {}

        bool isPressed() const noexcept { return pressed; }

        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;

        // A value that isn't a number (a host may send one) doesn't stay: the
        // slider and its value object would hand it to each other for ever.
        // The knob keeps its last finite value instead.
        void valueChanged() override;

    private:
        bool pressed = false;
        double lastFiniteValue = 0.0;
    };

    // The caption over the knob: in its full size where the box allows,
    // otherwise narrowed and then made smaller, never cut short.
    class Caption : public juce::Label
    {
    public:
        static constexpr float kFontHeight = 10.0f;
        static constexpr float kNarrowest = 0.7f;   // horizontal scale before the height gives way

        Caption();

        // The font in which `text` fills at most `width` pixels.
        static juce::Font fittedFont (const juce::String& text, float width);

        void resized() override;
        void textWasChanged() override;

    private:
        void fit();
    };

    explicit LabelledKnob (const juce::String& caption);
    ~LabelledKnob() override;

    KnobSlider slider;
    Caption label;

    std::function<void (double value)> onShiftDrag;
    std::function<void (double value)> onShiftRightClick;
    std::function<void()> onRandomise;
    std::function<void (juce::Component* source, const juce::String& text, juce::Colour accent)> onValueBubble;

    juce::AudioProcessorValueTreeState* apvts = nullptr;
    juce::String paramPrefix;
    int headIndex = -1;

    void setAccent (juce::Colour c);
    juce::Colour getAccent() const noexcept { return slider.accent; }
    juce::Colour getCaptionColour() const noexcept { return labelColour; }
    void triggerOverlay();

    // A slider text made only of digits, blanks, signs and points is replaced by
    // the value with `decimals` places minus trailing zeros; texts with a unit or
    // a name stay as they are.
    static juce::String valueText (const juce::String& sliderText, double value, int decimals);

    // The copy/paste menu as it stands now, and what each of its results does.
    juce::PopupMenu buildMenu() const;
    void handleMenuResult (int result, const juce::String& caption, bool canPaste);
    bool canPaste() const;

    void paint (juce::Graphics&) override {}
    void resized() override;
    void enablementChanged() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

protected:
    // Seams for tests: the framework's key state can't be driven by synthetic events,
    // and a popup menu can't be shown without a display.
    virtual bool isRandomiseKeyDown() const;
    virtual void showMenu (juce::PopupMenu menu, std::function<void (int)> onResult);

private:
    juce::Colour labelColour { 0xffc0e0ff };
    bool dragging = false;
    bool randomisedOnPress = false; // an R + right click randomises and offers no menu

    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;

    void copyToOtherHeads();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LabelledKnob)
};
