#pragma once
// Driving real windows in tests: run the message loop until something shows,
// find the modal alert window, and press its buttons as a user would.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace windowtest
{
// Runs the message loop in short slices until `done` or the time is up. The
// time only bounds a failing wait: a loaded machine's X server can take
// seconds to map a window, and a passing wait ends as soon as `done` holds.
inline bool runUntil (const std::function<bool()>& done, int timeoutMs = 30000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! done())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }
    return true;
}

// Lets pending messages (repaints, asynchronous updates) run for a while.
inline void settle (int ms = 50)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
}

inline juce::AlertWindow* modalAlert()
{
    return dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
}

inline juce::TextButton* buttonNamed (juce::Component& window, const juce::String& text)
{
    for (auto* child : window.getChildren())
        if (auto* b = dynamic_cast<juce::TextButton*> (child); b != nullptr && b->getButtonText() == text)
            return b;
    return nullptr;
}

// Presses a button of the modal alert window and waits until it has closed.
inline bool pressInModalAlert (const juce::String& buttonText)
{
    auto* alert = modalAlert();
    auto* button = alert != nullptr ? buttonNamed (*alert, buttonText) : nullptr;
    if (button == nullptr)
        return false;
    button->triggerClick();
    return runUntil ([] { return modalAlert() == nullptr; });
}
} // namespace windowtest
