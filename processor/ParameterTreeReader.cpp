// Reading an outside parameter tree into one the framework can restore as it
// stands. Message thread.
#include "processor/ParameterTreeReader.h"

#include <cmath>
#include <vector>

namespace
{
const juce::String kParamTag ("PARAM");
const juce::Identifier kIdProperty ("id");
const juce::Identifier kValueProperty ("value");

// The value the framework would end up with: it clamps to the range.
double clampedToRange (const juce::RangedAudioParameter& p, double value)
{
    // The bounds are widened to double so that the limit runs on the parsed value without first
    // rounding it. With a range of -60 to 12, a value of 20 becomes 12.
    const auto& range = p.getNormalisableRange();
    return juce::jlimit ((double) range.start, (double) range.end, value);
}

// The parameter's default is stored normalised, so it is turned back into the parameter's own
// unit, the unit the tree holds.
double fallbackValue (juce::AudioProcessorValueTreeState& apvts, const juce::RangedAudioParameter& p,
                      ParameterTreeReader::Unnamed unnamed)
{
    const double fallback = p.convertFrom0to1 (p.getDefaultValue());
    if (unnamed == ParameterTreeReader::Unnamed::takeDefault)
        return fallback;
    // The lookup gives null for an id the state doesn't know, so p has to be a parameter of this
    // apvts.
    const double current = apvts.getRawParameterValue (p.paramID)->load();
    return std::isfinite (current) ? current : fallback;
}

juce::ValueTree paramChild (const juce::String& id, double value)
{
    juce::ValueTree child (kParamTag);
    child.setProperty (kIdProperty, id, nullptr);
    child.setProperty (kValueProperty, value, nullptr);
    return child;
}
} // namespace

bool ParameterTreeReader::parseFiniteNumber (const juce::String& text, double& value)
{
    const auto trimmed = text.trim();
    // The reader itself understands words such as "nan" and "inf", so the allowed characters are
    // checked first. The digit test turns away "", "-" and "e".
    if (! trimmed.containsOnly ("0123456789+-.eE") || ! trimmed.containsAnyOf ("0123456789"))
        return false;

    auto p = trimmed.getCharPointer();
    const double parsed = juce::CharacterFunctions::readDoubleValue (p);
    // Text left over after the number, as in "1-2", means it was not one number. "1e999" is read
    // to its end but overflows to infinity.
    if (! p.isEmpty() || ! std::isfinite (parsed))
        return false;

    value = parsed;
    return true;
}

// Works in two passes: the children fill one slot per parameter, then the tree is built from the
// slots. With parameters A, B, C and children C=1, A=2, C=3 the result is C=3, A=2, then B with
// its fallback.
juce::ValueTree ParameterTreeReader::read (const juce::XmlElement& root, juce::AudioProcessorValueTreeState& apvts,
                                           Unnamed unnamed, const juce::Array<juce::Identifier>& rootAttributes)
{
    const auto& params = apvts.processor.getParameters();

    // Per parameter index: the value read for it and where it first appeared,
    // so a tree without duplicates keeps its order.
    struct Slot
    {
        juce::RangedAudioParameter* param = nullptr;
        double value = 0.0;
    };
    std::vector<Slot> slots ((size_t) params.size());
    std::vector<int> firstSeen;
    firstSeen.reserve ((size_t) params.size());

    for (auto* child : root.getChildIterator())
    {
        if (child->getTagName() != kParamTag)
            continue;
        auto* param = dynamic_cast<juce::RangedAudioParameter*> (apvts.getParameter (child->getStringAttribute (kIdProperty)));
        double value = 0.0;
        if (param == nullptr || ! parseFiniteNumber (child->getStringAttribute (kValueProperty), value))
            continue;

        auto& slot = slots[(size_t) param->getParameterIndex()];
        // Only the first sighting sets the place in the order; a later duplicate just replaces the
        // value.
        if (slot.param == nullptr)
            firstSeen.push_back (param->getParameterIndex());
        slot.param = param;
        slot.value = clampedToRange (*param, value);
    }

    juce::ValueTree tree (apvts.state.getType());
    for (const auto& name : rootAttributes)
        if (root.hasAttribute (name.toString()))
            tree.setProperty (name, root.getStringAttribute (name), nullptr);

    for (const int index : firstSeen)
        tree.appendChild (paramChild (slots[(size_t) index].param->paramID, slots[(size_t) index].value), nullptr);

    for (auto* p : params)
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            if (slots[(size_t) ranged->getParameterIndex()].param == nullptr)
                tree.appendChild (paramChild (ranged->paramID, fallbackValue (apvts, *ranged, unnamed)), nullptr);

    return tree;
}
