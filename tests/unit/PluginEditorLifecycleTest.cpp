// Opening and closing the editor while the audio thread plays: held MIDI notes
// make the engine notify the host of resonator pitches, modulation moves, and
// the editor ticks and the host saves and restores the state between. Under the
// sanitizer builds this is the race and leak check of the editor's lifetime;
// CARROVANE_RACE_SECONDS stretches it to a long run (the ThreadSanitizer check).
#include <gtest/gtest.h>

#include "support/EditorTestHelpers.h"

#include <atomic>
#include <cstdlib>
#include <cmath>
#include <thread>

using editortest::setParam;

namespace
{
// Plays a plucked tone with a chord held and re-struck, until told to stop.
struct AudioThread
{
    explicit AudioThread (WendrelixAudioProcessor& p) : processor (p)
    {
        processor.setPlayConfigDetails (2, 2, 48000.0, 256);
        processor.prepareToPlay (48000.0, 256);
        thread = std::thread ([this] { run(); });
    }
    ~AudioThread()
    {
        stop.store (true);
        thread.join();
        processor.releaseResources();
    }

    void run()
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        for (int block = 0; ! stop.load(); ++block)
        {
            for (int i = 0; i < 256; ++i)
            {
                const auto x = 0.4f * std::sin (0.0288f * (float) (block * 256 + i)) * std::exp (-0.01f * (float) (block % 64));
                buffer.setSample (0, i, x);
                buffer.setSample (1, i, x);
            }
            midi.clear();
            if (block % 32 == 0)
                for (const int note : { 48, 55, 64 })
                    midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
            if (block % 32 == 24)
                midi.addEvent (juce::MidiMessage::noteOff (1, 55), 0);
            processor.processBlock (buffer, midi);
            blocks.fetch_add (1);
        }
    }

    WendrelixAudioProcessor& processor;
    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::thread thread;
};

double raceSeconds()
{
    const auto* text = std::getenv ("CARROVANE_RACE_SECONDS");
    return text != nullptr ? juce::String (text).getDoubleValue() : 0.0;
}
} // namespace

TEST (EditorLifecycle, OpenAndCloseAHundredTimesWhileAudioRuns)
{
    editortest::ScopedTempHome home;
    WendrelixAudioProcessor processor;
    setParam (processor, PARAM_MIDI_ENABLED, 1.0f);
    setParam (processor, PARAM_MOD_DEPTH, 0.4f);
    setParam (processor, PARAM_MOD_MODE, 1.0f);
    processor.soloedHead.store (-1);

    const auto until = juce::Time::getMillisecondCounterHiRes() + 1000.0 * raceSeconds();
    AudioThread audio (processor);
    int rounds = 0;
    for (; rounds < 100 || juce::Time::getMillisecondCounterHiRes() < until; ++rounds)
    {
        std::unique_ptr<WendrelixAudioProcessorEditor> editor (
            dynamic_cast<WendrelixAudioProcessorEditor*> (processor.createEditorIfNeeded()));
        ASSERT_NE (editor, nullptr);
        for (int tick = 0; tick < 3; ++tick)
            editor->timerCallback();
        if (rounds % 10 == 0)
        {
            juce::MemoryBlock state;
            processor.getStateInformation (state);
            processor.setStateInformation (state.getData(), (int) state.getSize());
            editor->resyncUIFromAPVTS();
        }
        processor.editorBeingDeleted (editor.get());
        editor.reset();
    }
    RecordProperty ("rounds", rounds);
    EXPECT_GT (audio.blocks.load(), 0);
    EXPECT_EQ (processor.getActiveEditor(), nullptr);
}
