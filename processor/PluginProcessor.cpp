/*
 * Builds and tears down the plug-in's processor and answers the host's fixed questions about it.
 * Construction sets up the parameter state before the engine's handles, which are made from it,
 * then marks each head as holding no note and registers an MTS-ESP client. The destructor gives
 * that registration back.
 */
#include "processor/PluginProcessor.h"

WendrelixAudioProcessor::WendrelixAudioProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, juce::Identifier ("Parameters"), createParameterLayout()),
      params (apvts)
{
    // These arrays have no initialisers in the class. The empty mark is -1 because 0 is a valid
    // MIDI note.
    for (int k = 0; k < kNumHeads; ++k)
    {
        headNote[k] = -1;
        headNoteChannel[k] = -1;
        headLastNote[k].store (-1, std::memory_order_relaxed);
        savedEnabled[k].store (true, std::memory_order_relaxed);
    }

    mtsClient = MTS_RegisterClient();
}

WendrelixAudioProcessor::~WendrelixAudioProcessor()
{
    MTS_DeregisterClient (mtsClient);
    mtsClient = nullptr;
}

const juce::String WendrelixAudioProcessor::getName() const { return "Carrovane"; }
double WendrelixAudioProcessor::getTailLengthSeconds() const { return 4.0; }
bool WendrelixAudioProcessor::acceptsMidi() const { return true; }
bool WendrelixAudioProcessor::producesMidi() const { return false; }
bool WendrelixAudioProcessor::isMidiEffect() const { return false; }

bool WendrelixAudioProcessor::hasEditor() const { return true; }
int WendrelixAudioProcessor::getNumPrograms() { return 1; }
int WendrelixAudioProcessor::getCurrentProgram() { return 0; }
void WendrelixAudioProcessor::setCurrentProgram (int) {}
const juce::String WendrelixAudioProcessor::getProgramName (int index) { return "Program " + juce::String (index + 1); }
void WendrelixAudioProcessor::changeProgramName (int, const juce::String&) {}

bool WendrelixAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();
    if (out != juce::AudioChannelSet::mono() && out != juce::AudioChannelSet::stereo())
        return false;
    // Input and output must match, so mono in with stereo out is refused, as is a layout without
    // an input.
    return layouts.getMainInputChannelSet() == out;
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new WendrelixAudioProcessor();
}
