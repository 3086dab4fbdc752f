#pragma once
// Reads a parameter tree that came from outside (a host's chunk, a preset file)
// into the tree the framework restores from: one "PARAM" child per parameter,
// each with a finite value inside the parameter's range. Children with another
// tag, an id that names no parameter or a value that isn't a finite number are
// dropped; of two readable children with the same id the later one counts.
// Message thread; linear in the number of children and of root attributes.

#include <juce_audio_processors/juce_audio_processors.h>

struct ParameterTreeReader
{
    ParameterTreeReader() = delete;

    // What a parameter that no readable child names is given.
    enum class Unnamed
    {
        keepCurrent, // a host chunk may hold only some parameters
        takeDefault  // a preset sets every parameter
    };

    // The tree to hand to `replaceState`: of the state's own type, with those
    // of the root's attributes that `rootAttributes` names as properties (the
    // first of two with one name, as the element's readers see it). Any others
    // are dropped: they would ride along into every state written after.
    static juce::ValueTree read (const juce::XmlElement& root, juce::AudioProcessorValueTreeState& apvts,
                                 Unnamed unnamed, const juce::Array<juce::Identifier>& rootAttributes);

    // The whole text (spaces around it aside) as a finite decimal number:
    // "0.5", "-20", "1e-05"; not "nan", "inf", "0.5abc", "1e999" or "".
    static bool parseFiniteNumber (const juce::String& text, double& value);
};
