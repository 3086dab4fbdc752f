// Gallery pages of the whole editor window on a live processor: after three
// seconds of a plucked tone through the default patch, with every head on
// another tab, head 3 soloed and MIDI playing a chord, and after opening and
// closing it a hundred times while an audio thread plays (in the Debug build a
// framework assertion or a leak fails that run). With CARROVANE_README_PNG set,
// the first window is also written there as a PNG (a picture of the editor
// playing; the README's own is the stand-alone app's window, made by
// scripts/screenshot-standalone.sh).
#include "Gallery.h"

#include "processor/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"

#include <cmath>
#include <atomic>
#include <cstdlib>
#include <thread>

namespace
{
void setParam (WendrelixAudioProcessor& p, const juce::String& id, float value)
{
    if (auto* param = p.apvts.getParameter (id))
        param->setValueNotifyingHost (param->convertTo0to1 (value));
}

// A window with a processor of its own, which the editor must not outlive.
struct EditorCell : juce::Component
{
    EditorCell()
    {
        processor.setPlayConfigDetails (2, 2, 48000.0, 512);
        processor.prepareToPlay (48000.0, 512);
    }
    ~EditorCell() override
    {
        editor.reset();
        processor.releaseResources();
    }

    void open()
    {
        editor = std::make_unique<WendrelixAudioProcessorEditor> (processor);
        addAndMakeVisible (*editor);
    }
    void resized() override
    {
        if (editor != nullptr)
            editor->setBounds (getLocalBounds());
    }

    // A plucked 220 Hz tone with a fifth above it, struck every half second;
    // `midi` is played at the first block.
    void play (double seconds, const juce::MidiBuffer& midi = {})
    {
        constexpr int block = 512;
        const double rate = 48000.0;
        juce::AudioBuffer<float> buffer (2, block);
        juce::MidiBuffer events;
        const int total = (int) (seconds * rate);
        for (int start = 0; start < total; start += block)
        {
            for (int i = 0; i < block; ++i)
            {
                const double t = (double) (start + i) / rate;
                const auto x = (float) (0.6 * std::exp (-6.0 * std::fmod (t, 0.5))
                                        * (std::sin (juce::MathConstants<double>::twoPi * 220.0 * t)
                                           + 0.5 * std::sin (juce::MathConstants<double>::twoPi * 330.0 * t)));
                buffer.setSample (0, i, x);
                buffer.setSample (1, i, x);
            }
            events.clear();
            if (start == 0)
                events = midi;
            processor.processBlock (buffer, events);
        }
    }

    // A few refresh ticks, and the scope and spectrum ticks their timers would run.
    void refresh()
    {
        const int newest = processor.scopeWriteIndex.load();
        for (int tick = 0; tick < 12; ++tick)
        {
            editor->timerCallback();
            editor->scope.capture (processor.scopeRing, newest);
            editor->spectrum.fetchData (processor.scopeRing, newest, processor.getSampleRate());
        }
    }

    WendrelixAudioProcessor processor;
    std::unique_ptr<WendrelixAudioProcessorEditor> editor;
};

void writeReadmePicture (juce::Component& window)
{
    const auto* path = std::getenv ("CARROVANE_README_PNG");
    if (path == nullptr)
        return;
    const juce::File file = juce::File::getCurrentWorkingDirectory().getChildFile (path);
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    if (out.openedOk())
        png.writeImageToStream (paintprobe::render (window), out);
}

void buildLive (gallery::Sheet& s)
{
    s.newRow ("Editor on a live processor, 3 s of a plucked tone through the default patch");
    auto& cell = s.make<EditorCell> (924, 677, "924 x 677");
    setParam (cell.processor, PARAM_FEEDBACK, 0.5f);
    setParam (cell.processor, PARAM_MOD_DEPTH, 0.3f);
    cell.play (3.0);
    cell.open();
    cell.refresh();
    cell.setSize (924, 677);
    writeReadmePicture (cell);
}

void buildPlaying (gallery::Sheet& s)
{
    s.newRow ("Every head on another tab, head 3 soloed, MIDI on and a chord held; and the smallest window");
    auto& cell = s.make<EditorCell> (924, 677, "924 x 677");
    auto& p = cell.processor;
    setParam (p, PARAM_MIDI_ENABLED, 1.0f);
    setParam (p, PARAM_LOOP_SYNC, 0.0f);
    setParam (p, PARAM_MOD_RATE_SYNC, 0.0f);
    for (int h = 0; h < kNumHeads; ++h)
        setParam (p, headResMixIDStr[h], 0.5f);
    juce::MidiBuffer chord;
    for (const int note : { 48, 55, 64, 67 })
        chord.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
    cell.play (1.5, chord);
    for (int h = 0; h < kNumHeads; ++h)
        p.headTab[h].store (h % 6);
    cell.open();
    cell.editor->headerBar.soloButtons[2].setToggleState (true, juce::sendNotificationSync);
    cell.play (0.5);
    cell.refresh();
    cell.setSize (924, 677);

    auto& small = s.make<EditorCell> (300, 200, "300 x 200");
    small.play (1.0);
    small.open();
    small.refresh();
    small.setSize (300, 200);
}

void buildOpenedAHundredTimes (gallery::Sheet& s)
{
    s.newRow ("After a hundred openings and closings while the audio thread played a chord");
    auto& cell = s.make<EditorCell> (924, 677, "924 x 677");
    auto& p = cell.processor;
    setParam (p, PARAM_MIDI_ENABLED, 1.0f);
    setParam (p, PARAM_MOD_DEPTH, 0.4f);

    std::atomic<bool> stop { false };
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        for (int block = 0; ! stop.load(); ++block)
        {
            for (int i = 0; i < 512; ++i)
                buffer.setSample (0, i, 0.3f * std::sin (0.05f * (float) i));
            buffer.copyFrom (1, 0, buffer, 0, 0, 512);
            midi.clear();
            if (block % 16 == 0)
                for (const int note : { 50, 57, 62 })
                    midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 90), 0);
            p.processBlock (buffer, midi);
        }
    });
    for (int round = 0; round < 100; ++round)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (p.createEditorIfNeeded());
        if (auto* ours = dynamic_cast<WendrelixAudioProcessorEditor*> (editor.get()))
            ours->timerCallback();
        p.editorBeingDeleted (editor.get());
    }
    stop.store (true);
    audio.join();

    cell.open();
    cell.refresh();
    cell.setSize (924, 677);
}

const gallery::Registrar live ("editor-live", buildLive);
const gallery::Registrar openedAHundredTimes ("editor-open-close", buildOpenedAHundredTimes);
const gallery::Registrar playing ("editor-playing", buildPlaying);
} // namespace
