// The processor's editor factory, kept with the editor so that the processor
// never depends on the user interface. Message thread.
#include "processor/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"

juce::AudioProcessorEditor* WendrelixAudioProcessor::createEditor()
{
    return new WendrelixAudioProcessorEditor (*this);
}
