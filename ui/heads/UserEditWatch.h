#pragma once
// Tells a control's own user edit (a click, a choice, a drag, a wheel move)
// from a parameter value that its attachment pushes into it (host automation,
// preset, state restore, randomiser, another head's broadcast). It listens to
// each control after the control's attachment was made, so the framework, which
// calls listeners latest-first, tells it of a change before the attachment
// writes the parameter: a user edit finds the parameter still at its old value,
// a push finds it already holding the new one. Message thread only.

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <vector>

class UserEditWatch : private juce::Button::Listener,
                      private juce::ComboBox::Listener,
                      private juce::Slider::Listener
{
public:
    explicit UserEditWatch (juce::AudioProcessorValueTreeState& tree) : apvts (tree) {}
    ~UserEditWatch() override;

    // Watches a control bound (by an attachment made before this call) to the
    // parameter `paramID`.
    void watch (juce::Button&, const juce::String& paramID);
    void watch (juce::ComboBox&, const juce::String& paramID);
    void watch (juce::Slider&, const juce::String& paramID);

    // True when the control's change now being handled is the user's own
    // edit; the answer is given once per change.
    bool takeUserEdit (const juce::Component& control) noexcept;

private:
    void buttonClicked (juce::Button*) override;
    void comboBoxChanged (juce::ComboBox*) override;
    void sliderValueChanged (juce::Slider*) override;

    juce::RangedAudioParameter* parameterOf (const juce::Component&) const;
    void note (const juce::Component&, bool userEdit) noexcept;

    juce::AudioProcessorValueTreeState& apvts;
    std::map<const juce::Component*, juce::String> paramIDs;
    std::vector<juce::Button*> buttons;
    std::vector<juce::ComboBox*> combos;
    std::vector<juce::Slider*> sliders;
    const juce::Component* pendingUserEdit = nullptr;

    JUCE_DECLARE_NON_COPYABLE (UserEditWatch)
};
