// Sets and reads a component's colours by colour id, as juce::Component's
// setColour and findColour do, but without their cost: those make the property
// name of the id anew on every call, which means a look-up in the framework's
// string pool. Here each
// id's name is made once per process, and the component hears of a whole set
// of changes once (a combo box rebuilds its text label on each). Message thread.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>
#include <utility>

namespace ComponentColours
{
// The name under which the framework keeps a component's colour of this id.
const juce::Identifier& propertyFor (int colourId);

// Sets every colour of the list; when any of them changed, the component's
// colourChanged() runs once afterwards.
void set (juce::Component& component, std::initializer_list<std::pair<int, juce::Colour>> colours);

// One colour; colourChanged() runs when it changed.
void set (juce::Component& component, int colourId, juce::Colour colour);

// The component's own colour of this id, else its style's: what
// juce::Component::findColour (colourId) finds (nothing taken from parents).
juce::Colour find (const juce::Component& component, int colourId);
} // namespace ComponentColours
