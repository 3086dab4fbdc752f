// The MIDI stage of the block: deals notes out to the heads, drives the stop
// gates and keeps the pitch wheel. Audio thread, once per block, after the
// parameters are read and before the start phases are locked.

#include "processor/PluginProcessor.h"

void WendrelixAudioProcessor::runMidiStage (BlockControl&, juce::MidiBuffer&)
{
    // Note distribution lands here; until then the gates stay open as
    // prepareToPlay left them and the heads keep their parameter pitches.
}
