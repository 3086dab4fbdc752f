// The processor's editor factory, kept with the editor so that the processor
// never depends on the user interface. Message thread.
#include "processor/PluginProcessor.h"

juce::AudioProcessorEditor* WendrelixAudioProcessor::createEditor()
{
    // The framework's generic editor serves until the head columns are in.
    return new juce::GenericAudioProcessorEditor (*this);
}
