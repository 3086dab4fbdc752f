// Loads the built VST3 bundle through the framework's VST3 hosting, the way a
// DAW sees the plug-in.
#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include "support/HostileXml.h"
#include "support/Watchdog.h"

#include <cmath>
#include <limits>
#include <vector>

namespace
{
std::unique_ptr<juce::AudioPluginInstance> loadPlugin (double rate = 48000.0, int block = 256)
{
    const juce::String bundle = juce::SystemStats::getEnvironmentVariable ("CARROVANE_VST3_BUNDLE", {});
    if (bundle.isEmpty())
        return nullptr;

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, bundle);
    if (found.isEmpty())
        return nullptr;

    juce::String error;
    return format.createInstanceFromDescription (*found[0], rate, block, error);
}

// Runs `blocks` blocks of a steady two-tone input; returns the RMS of the
// last quarter, or -1 when a sample is not finite.
double runTone (juce::AudioPluginInstance& plugin, int blocks, int block = 128)
{
    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;
    double sum = 0.0;
    int counted = 0;
    bool finite = true;
    for (int b = 0; b < blocks; ++b)
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < block; ++i)
            {
                const float t = (float) (b * block + i);
                buffer.setSample (c, i, 0.3f * std::sin (t * 0.031f + (float) c) + 0.1f * std::sin (t * 0.0071f));
            }
        midi.clear();
        plugin.processBlock (buffer, midi);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < block; ++i)
            {
                const float x = buffer.getSample (c, i);
                finite = finite && std::isfinite (x);
                if (b >= blocks * 3 / 4)
                {
                    sum += (double) x * x;
                    ++counted;
                }
            }
    }
    return finite ? std::sqrt (sum / std::max (1, counted)) : -1.0;
}

juce::AudioProcessorParameter* findParam (juce::AudioPluginInstance& p, const juce::String& name)
{
    for (auto* param : p.getParameters())
        if (param->getName (100) == name)
            return param;
    return nullptr;
}
} // namespace

TEST (Vst3Bundle, DescribesItselfAsCarrovane)
{
    const juce::String bundle = juce::SystemStats::getEnvironmentVariable ("CARROVANE_VST3_BUNDLE", {});
    ASSERT_TRUE (juce::File (bundle).isDirectory()) << bundle;

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, bundle);
    ASSERT_EQ (found.size(), 1);
    const auto& d = *found[0];
    EXPECT_EQ (d.name, "Carrovane");
    EXPECT_EQ (d.manufacturerName, "Ovrel");
    EXPECT_EQ (d.version, "1.3.0");
    EXPECT_FALSE (d.isInstrument);
    EXPECT_TRUE (d.category.contains ("Fx"));
}

TEST (Vst3Bundle, ParametersBusesAndMidi)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);
    EXPECT_EQ (plugin->getName(), "Carrovane");
    EXPECT_TRUE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
    EXPECT_EQ (plugin->getTotalNumInputChannels(), 2);
    EXPECT_EQ (plugin->getTotalNumOutputChannels(), 2);
    EXPECT_NEAR (plugin->getTailLengthSeconds(), 4.0, 1e-6);

    // Ours in host order, then the wrapper's own bypass.
    const auto& params = plugin->getParameters();
    ASSERT_EQ (params.size(), 330);
    EXPECT_EQ (params[0]->getName (100), "Loop Rate");
    EXPECT_EQ (params[21]->getName (100), "Musical Pitch");
    EXPECT_EQ (params[22]->getName (100), "Head 1 Freq");
    EXPECT_EQ (params[23]->getName (100), "Head 1 Q");
    EXPECT_EQ (params[60]->getName (100), "Head 2 Freq");
    EXPECT_EQ (params[325]->getName (100), "Head 8 EQ Enable");
    EXPECT_EQ (params[326]->getName (100), "MIDI Enable");
    EXPECT_EQ (params[328]->getName (100), "MIDI Stop Mode");
    EXPECT_EQ (params[329]->getName (100), "Bypass");

    auto* gain = findParam (*plugin, "Head 3 Gain");
    ASSERT_NE (gain, nullptr);
    EXPECT_EQ (gain->getText (0.0f, 20), "-inf");
    auto* rate = findParam (*plugin, "Loop Rate");
    ASSERT_NE (rate, nullptr);
    EXPECT_EQ (rate->getNumSteps(), 24);
    EXPECT_EQ (rate->getCurrentValueAsText(), "2n");
}

TEST (Vst3Bundle, ProcessesABlockAndRoundTripsState)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 256);

    juce::AudioBuffer<float> buffer (2, 256);
    for (int i = 0; i < 256; ++i)
    {
        buffer.setSample (0, i, 0.25f * std::sin (0.05f * (float) i));
        buffer.setSample (1, i, 0.25f * std::cos (0.05f * (float) i));
    }
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    plugin->processBlock (buffer, midi);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 256; ++i)
            ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i)));

    auto* mix = findParam (*plugin, "Mix");
    auto* pivot = findParam (*plugin, "Spread Pivot");
    ASSERT_NE (mix, nullptr);
    mix->setValueNotifyingHost (0.25f);
    pivot->setValueNotifyingHost (0.75f);

    juce::MemoryBlock state;
    plugin->getStateInformation (state);
    plugin->releaseResources();

    auto other = loadPlugin();
    ASSERT_NE (other, nullptr);
    auto* otherMix = findParam (*other, "Mix");
    EXPECT_NEAR (otherMix->getValue(), 0.7f, 1e-4f);
    other->setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_NEAR (otherMix->getValue(), 0.25f, 1e-4f);
    EXPECT_NEAR (findParam (*other, "Spread Pivot")->getValue(), 0.75f, 1e-4f);
}

TEST (Vst3Bundle, MidiNotesReachTheHeads)
{
    // Wet only, in "Stop All": only a head holding a note sounds, so without the
    // note reaching the processor the output stays silent.
    for (bool sendNote : { false, true })
    {
        auto plugin = loadPlugin (48000.0, 256);
        ASSERT_NE (plugin, nullptr);
        findParam (*plugin, "MIDI Enable")->setValueNotifyingHost (1.0f);
        findParam (*plugin, "MIDI Stop Mode")->setValueNotifyingHost (1.0f); // the last choice
        findParam (*plugin, "Mix")->setValueNotifyingHost (1.0f);
        plugin->prepareToPlay (48000.0, 256);

        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        juce::Random random (2);
        float lastPeak = 0.0f;
        for (int block = 0; block < 400; ++block)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 256; ++i)
                    buffer.setSample (ch, i, random.nextFloat() - 0.5f);
            midi.clear();
            if (sendNote && block == 1)
                midi.addEvent (juce::MidiMessage::noteOn (1, 69, (juce::uint8) 100), 0);
            plugin->processBlock (buffer, midi);
            lastPeak = buffer.getMagnitude (0, 256);
        }
        if (sendNote)
            EXPECT_GT (lastPeak, 0.05f);
        else
            EXPECT_LT (lastPeak, 1.0e-6f);
        plugin->releaseResources();
    }
}

TEST (Vst3Bundle, NanFromTheHostForOneBlockChangesNothing)
{
    // NaN for every parameter through the process call's parameter queue: the
    // stored state stays byte for byte that of an instance that never saw a
    // NaN (every parameter, choices among them, keeps its value), and a second
    // after the old values come back the sound is that instance's too. The
    // heads' on/off switches take their NaN in a block of their own: a head
    // switched off sits its block out, and the NaNs of its other parameters
    // with it.
    auto reference = loadPlugin (48000.0, 128);
    auto plugin = loadPlugin (48000.0, 128);
    ASSERT_NE (reference, nullptr);
    ASSERT_NE (plugin, nullptr);
    for (auto* p : { reference.get(), plugin.get() })
    {
        findParam (*p, "Head 1 Res Mode")->setValue (3.0f / 7.0f); // Bell
        findParam (*p, "Head 2 Ring Mix")->setValue (0.5f);
        findParam (*p, "Head 3 EQ Enable")->setValue (1.0f);
        p->prepareToPlay (48000.0, 128);
        runTone (*p, 90);
    }
    const auto stored = [] (juce::AudioPluginInstance& p)
    {
        juce::MemoryBlock state;
        p.getStateInformation (state);
        return state;
    };

    auto& params = plugin->getParameters();
    std::vector<float> saved;
    for (auto* p : params)
        saved.push_back (p->getValue());
    for (const bool onOff : { false, true })
    {
        for (int i = 0; i < params.size() - 1; ++i) // all but the wrapper's bypass
            if (params[i]->getName (100).endsWith (" Enabled") == onOff)
                params[i]->setValue (std::numeric_limits<float>::quiet_NaN());
        runTone (*plugin, 1);
        runTone (*reference, 1);
        const auto state = stored (*plugin);
        EXPECT_GT (state.getSize(), 1000u);
        EXPECT_TRUE (state == stored (*reference)) << (onOff ? "on/off switches" : "the other parameters");
    }
    for (int i = 0; i < params.size() - 1; ++i)
        params[i]->setValue (saved[(size_t) i]);

    const double expected = runTone (*reference, 375);
    const double got = runTone (*plugin, 375);
    ASSERT_GT (expected, 0.01);
    ASSERT_GE (got, 0.0) << "a sample is not finite";
    EXPECT_LT (std::abs (20.0 * std::log10 (std::max (got, 1.0e-9) / expected)), 6.0) << got << " against " << expected;
}

TEST (Vst3Bundle, AProjectWithAHostileStateLeavesThePluginAsItWas)
{
    // A shared project whose saved plug-in state would bring the parser down:
    // the host hands it over as the component's state, as on opening the
    // project, and the plug-in stays as it was.
    auto plugin = loadPlugin (48000.0, 128);
    ASSERT_NE (plugin, nullptr);
    auto* mix = findParam (*plugin, "Mix");
    mix->setValueNotifyingHost (0.25f);

    const auto elsewhere = juce::File::createTempFile ("hostile");
    for (const auto& c : hostile::cases (elsewhere))
    {
        if (c.what != "a self-referencing entity" && c.what != "30,000 nested elements")
            continue;
        SCOPED_TRACE (c.what);

        // The host's own record of the project: the component's state in base64.
        juce::XmlElement project ("VST3PluginState");
        project.createNewChildElement ("IComponent")->addTextElement (hostile::chunk (c.document).toBase64Encoding());
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (project, block);
        {
            uitest::Watchdog watchdog ("restoring a project with " + c.what, 20);
            plugin->setStateInformation (block.getData(), (int) block.getSize());
        }
        EXPECT_NEAR (mix->getValue(), 0.25f, 1e-4f);
    }
    elsewhere.deleteRecursively();

    plugin->prepareToPlay (48000.0, 128);
    EXPECT_GE (runTone (*plugin, 8), 0.0) << "a sample is not finite";
}
