/*
 * Keeps each colour as a packed ARGB integer among the component's properties. Setting and finding
 * both take the property's name from propertyFor, so they meet at the same entry.
 */
#include "ui/controls/ComponentColours.h"

#include <unordered_map>

const juce::Identifier& ComponentColours::propertyFor (int colourId)
{
    // The framework's own naming: a prefix and the id in lower-case hex.
    static std::unordered_map<int, juce::Identifier> names;

    auto found = names.find (colourId);
    if (found == names.end())
        found = names.emplace (colourId, juce::Identifier ("jcclr_" + juce::String::toHexString ((juce::uint32) colourId))).first;

    // The reference stays valid as the map grows, since unordered_map does not move its elements.
    return found->second;
}

void ComponentColours::set (juce::Component& component, std::initializer_list<std::pair<int, juce::Colour>> colours)
{
    bool changed = false;

    // The property is set before the ||: the other way round, the first change would skip all
    // later colours.
    for (const auto& [id, colour] : colours)
        changed = component.getProperties().set (propertyFor (id), (int) colour.getARGB()) || changed;

    if (changed)
        component.colourChanged();
}

void ComponentColours::set (juce::Component& component, int colourId, juce::Colour colour)
{
    set (component, { { colourId, colour } });
}

juce::Colour ComponentColours::find (const juce::Component& component, int colourId)
{
    if (const auto* v = component.getProperties().getVarPointer (propertyFor (colourId)))
        return juce::Colour ((juce::uint32) static_cast<int> (*v));

    return component.getLookAndFeel().findColour (colourId);
}
