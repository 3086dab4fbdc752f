#include "processor/PluginProcessor.h"

#include <cmath>

namespace
{
const juce::Identifier kValueAttribute ("value");

// The framework restores a "value" of "nan" or "inf" as it stands; such a
// parameter takes its default instead, like one stored without a value.
void dropNonFiniteValues (juce::XmlElement& root)
{
    for (auto* child : root.getChildIterator())
    {
        if (! child->hasTagName ("PARAM") || ! child->hasAttribute (kValueAttribute.toString()))
            continue;

        const auto text = child->getStringAttribute (kValueAttribute.toString()).trim().toLowerCase();
        const double value = child->getDoubleAttribute (kValueAttribute.toString());
        if (! std::isfinite (value) || text.contains ("nan") || text.contains ("inf"))
            child->removeAttribute (kValueAttribute.toString());
    }
}

// A chunk that names only some parameters leaves the others as they are. The
// framework would reset an unnamed parameter to its default, so each one is
// named here with its current value before the tree is replaced.
void keepUnnamedParameters (juce::XmlElement& root, juce::AudioProcessorValueTreeState& apvts)
{
    juce::StringArray named;
    for (auto* child : root.getChildWithTagNameIterator ("PARAM"))
        named.add (child->getStringAttribute ("id"));

    for (auto* param : apvts.processor.getParameters())
    {
        auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (param);
        if (withId == nullptr || named.contains (withId->paramID))
            continue;
        auto* child = root.createNewChildElement ("PARAM");
        child->setAttribute ("id", withId->paramID);
        child->setAttribute (kValueAttribute, (double) apvts.getRawParameterValue (withId->paramID)->load());
    }
}
} // namespace

void WendrelixAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto xml = apvts.copyState().createXml();
    if (xml == nullptr)
        return;

    for (int k = 0; k < kNumHeads; ++k)
        xml->setAttribute ("headTab" + juce::String (k), headTab[k].load (std::memory_order_relaxed));
    xml->setAttribute ("soloedHead", soloedHead.load (std::memory_order_relaxed));
    for (int k = 0; k < kNumHeads; ++k)
        xml->setAttribute ("savedEnabled" + juce::String (k), savedEnabled[k].load (std::memory_order_relaxed) ? 1 : 0);
    xml->setAttribute ("modFineGlobal", modFineGlobal.load (std::memory_order_relaxed) ? 1 : 0);
    for (int k = 0; k < kNumHeads; ++k)
        xml->setAttribute ("modFineHead" + juce::String (k), modFineHead[k].load (std::memory_order_relaxed) ? 1 : 0);
    if (lastPresetPath.isNotEmpty())
        xml->setAttribute ("lastPresetPath", lastPresetPath);

    destData.reset();
    copyXmlToBinary (*xml, destData);
}

void WendrelixAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    auto xml = getXmlFromBinary (data, sizeInBytes);
    if (xml == nullptr || ! xml->hasTagName (apvts.state.getType()))
        return;

    dropNonFiniteValues (*xml);
    keepUnnamedParameters (*xml, apvts);
    apvts.replaceState (juce::ValueTree::fromXml (*xml));

    for (int k = 0; k < kNumHeads; ++k)
        headTab[k].store (juce::jlimit (0, 5, xml->getIntAttribute ("headTab" + juce::String (k), 0)), std::memory_order_relaxed);
    soloedHead.store (xml->getIntAttribute ("soloedHead", -1), std::memory_order_relaxed);
    for (int k = 0; k < kNumHeads; ++k)
        savedEnabled[k].store (xml->getIntAttribute ("savedEnabled" + juce::String (k), 1) != 0, std::memory_order_relaxed);
    modFineGlobal.store (xml->getIntAttribute ("modFineGlobal", 0) != 0, std::memory_order_relaxed);
    for (int k = 0; k < kNumHeads; ++k)
        modFineHead[k].store (xml->getIntAttribute ("modFineHead" + juce::String (k), 0) != 0, std::memory_order_relaxed);
    lastPresetPath = xml->getStringAttribute ("lastPresetPath");

    transportResetRequested.store (true, std::memory_order_relaxed);
}
