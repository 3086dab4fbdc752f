// Reading a saved-state file into the processor. Message thread.
#include "processor/StateFile.h"

XmlRefusal StateFile::restore (juce::AudioProcessor& processor, const juce::File& file)
{
    juce::MemoryBlock data;
    if (const auto refusal = GuardedXml::readFile (file, kMaxBytes, data); refusal != XmlRefusal::none)
        return refusal;

    processor.setStateInformation (data.getData(), (int) data.getSize());
    return XmlRefusal::none;
}
