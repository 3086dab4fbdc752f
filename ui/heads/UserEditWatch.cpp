// Telling a control's user edits from its attachment's pushes. Message thread only.
#include "ui/heads/UserEditWatch.h"

#include <cmath>

UserEditWatch::~UserEditWatch()
{
    for (auto* b : buttons)
        b->removeListener (this);
    for (auto* c : combos)
        c->removeListener (this);
    for (auto* s : sliders)
        s->removeListener (this);
}

void UserEditWatch::watch (juce::Button& b, const juce::String& paramID)
{
    paramIDs[&b] = paramID;
    buttons.push_back (&b);
    b.addListener (this);
}

void UserEditWatch::watch (juce::ComboBox& c, const juce::String& paramID)
{
    paramIDs[&c] = paramID;
    combos.push_back (&c);
    c.addListener (this);
}

void UserEditWatch::watch (juce::Slider& s, const juce::String& paramID)
{
    paramIDs[&s] = paramID;
    sliders.push_back (&s);
    s.addListener (this);
}

bool UserEditWatch::takeUserEdit (const juce::Component& control) noexcept
{
    if (pendingUserEdit != &control)
        return false;

    pendingUserEdit = nullptr;
    return true;
}

juce::RangedAudioParameter* UserEditWatch::parameterOf (const juce::Component& c) const
{
    const auto it = paramIDs.find (&c);
    return it != paramIDs.end() ? apvts.getParameter (it->second) : nullptr;
}

void UserEditWatch::note (const juce::Component& c, bool userEdit) noexcept
{
    if (userEdit)
        pendingUserEdit = &c;
    else if (pendingUserEdit == &c)
        pendingUserEdit = nullptr;
}

// In each case below the control already shows its new state; the parameter
// holds the same state only when the change came from the parameter.

void UserEditWatch::buttonClicked (juce::Button* b)
{
    if (auto* p = parameterOf (*b))
        note (*b, b->getToggleState() != (p->convertFrom0to1 (p->getValue()) >= 0.5f));
}

void UserEditWatch::comboBoxChanged (juce::ComboBox* c)
{
    if (auto* p = parameterOf (*c))
    {
        const int items = c->getNumItems();
        const int paramIndex = items > 1 ? juce::roundToInt (p->getValue() * (float) (items - 1)) : 0;
        note (*c, c->getSelectedItemIndex() != paramIndex);
    }
}

void UserEditWatch::sliderValueChanged (juce::Slider* s)
{
    if (auto* p = parameterOf (*s))
    {
        // The slider rounds what its attachment gives it to its own interval;
        // a user edit moves it by at least one interval.
        const double value = p->convertFrom0to1 (p->getValue());
        const double lo = s->getMinimum(), step = s->getInterval();
        const double shown = step > 0.0 ? juce::jlimit (lo, s->getMaximum(), lo + step * std::round ((value - lo) / step))
                                        : value;
        const double tolerance = step > 0.0 ? 0.25 * step : 1.0e-9 * (1.0 + std::abs (value));
        note (*s, std::abs (s->getValue() - shown) > tolerance);
    }
}
