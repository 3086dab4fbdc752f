// The MIDI stage of the block: deals notes out to the heads, drives the stop
// gates and keeps the pitch wheel. Audio thread, once per block, after the
// parameters are read and before the start phases are locked.

#include "processor/MidiStage.h"
#include "processor/PluginProcessor.h"

void WendrelixAudioProcessor::runMidiStage (BlockControl& bc, juce::MidiBuffer& midi)
{
    MidiStage (*this, { bc.headEnabled, bc.headMidiEnabled, bc.resPitchHz, bc.ringFreqHz }).run (midi);
}
