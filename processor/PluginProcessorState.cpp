#include "processor/PluginProcessor.h"

#include "processor/ParameterTreeReader.h"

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

    // Parameters the chunk doesn't name readably keep their values; the
    // chunk's root attributes ride along, so a later chunk writes them again.
    apvts.replaceState (ParameterTreeReader::read (*xml, apvts, ParameterTreeReader::Unnamed::keepCurrent, true));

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
