// Message-thread cost of the open editor on a live processor, with an audio
// thread playing a full patch (every head, EQ, drive, tremolo, ring, resonators
// and MIDI chords) in real time at 48 kHz, 128-sample blocks:
// - EditorFrame: one 60 Hz frame as a host runs it (after a second of them,
//   so that what is done once is not counted): the editor's tick, the
//   scope's tick every second frame and the spectrum's every third (their 30 and
//   20 Hz), then painting the region all of them marked dirty into the window
//   image. Timed is the message thread's CPU time;
// - EditorFrameStill: the same with nothing playing, once everything settled;
// - EditorTick: the refresh tick alone, with its median and worst.

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "processor/PluginProcessor.h"
#include "tests/support/DirtyRegionProbe.h"
#include "ui/editor/PluginEditor.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>
#include <thread>
#include <vector>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 128;

void setParam (WendrelixAudioProcessor& proc, const juce::String& id, float value)
{
    if (auto* p = proc.apvts.getParameter (id))
        p->setValueNotifyingHost (p->convertTo0to1 (value));
}

void setFullPatch (WendrelixAudioProcessor& proc)
{
    setParam (proc, "feedback", 0.6f);
    setParam (proc, "modWave", 3.0f);
    setParam (proc, "modDepth", 0.3f);
    setParam (proc, "modRateSync", 0.0f);
    setParam (proc, "modRateFree", 3.0f);
    setParam (proc, "midiEnabled", 1.0f);
    const int modes[kNumHeads] = { 3, 5, 6, 7, 1, 2, 4, 1 };
    for (int k = 0; k < kNumHeads; ++k)
    {
        const juce::String h (k);
        setParam (proc, "headEnabled_" + h, 1.0f);
        setParam (proc, "eqEnable_" + h, 1.0f);
        setParam (proc, "headDrive_" + h, 0.5f);
        setParam (proc, "tremoDep_" + h, 0.5f);
        setParam (proc, "ringMix_" + h, 0.4f);
        setParam (proc, "lfoDepth_" + h, 0.5f);
        setParam (proc, "resMode_" + h, (float) modes[k]);
        setParam (proc, "resMix_" + h, 0.6f);
        setParam (proc, "resDecay_" + h, 2.0f);
    }
}

double threadCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + 1.0e-9 * (double) t.tv_nsec;
}

// Plays noise and a chord cycle through the processor, paced like a sound card.
struct LiveAudio
{
    explicit LiveAudio (WendrelixAudioProcessor& p) : processor (p)
    {
        setFullPatch (processor);
        processor.setPlayConfigDetails (2, 2, kRate, kBlock);
        processor.prepareToPlay (kRate, kBlock);
        thread = std::thread ([this] { run(); });
        std::this_thread::sleep_for (std::chrono::milliseconds (300));   // the loop fills, meters move
    }
    ~LiveAudio()
    {
        stop.store (true);
        thread.join();
        processor.releaseResources();
    }

    void run()
    {
        juce::AudioBuffer<float> buffer (2, kBlock);
        juce::MidiBuffer midi;
        juce::Random random (1);
        const auto period = std::chrono::microseconds ((int) (1.0e6 * kBlock / kRate));
        auto next = std::chrono::steady_clock::now();
        for (int block = 0; ! stop.load(); ++block)
        {
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < kBlock; ++i)
                    buffer.setSample (c, i, 0.4f * (random.nextFloat() * 2.0f - 1.0f));
            midi.clear();
            if (block % 64 == 0)
                for (const int note : { 48, 55, 60, 64 })
                    midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
            if (block % 64 == 40)
                for (const int note : { 48, 55, 60, 64 })
                    midi.addEvent (juce::MidiMessage::noteOff (1, note), 0);
            processor.processBlock (buffer, midi);
            next += period;
            std::this_thread::sleep_until (next);
        }
    }

    WendrelixAudioProcessor& processor;
    std::atomic<bool> stop { false };
    std::thread thread;
};

// One open editor drawing into a window image, as a host's frames reach it.
struct FrameRig
{
    explicit FrameRig (WendrelixAudioProcessor& p)
        : processor (p), editor (p), recorder (uitest::DirtyRegionProbe::installOn (editor))
    {
        window = juce::Image (juce::Image::RGB, editor.getWidth(), editor.getHeight(), true);
        juce::Graphics g (window);
        editor.paintEntireComponent (g, false);
        // Installing the probe marked the whole editor, which the window now
        // shows: the first frame draws what that frame changed, as in a window.
        recorder.dirty.clear();
    }
    ~FrameRig()
    {
        editor.setCachedComponentImage (nullptr);
        processor.editorBeingDeleted (&editor);
    }

    WendrelixAudioProcessor& processor;
    WendrelixAudioProcessorEditor editor;
    uitest::DirtyRegionProbe& recorder;   // owned by the editor
    juce::Image window;
    juce::RectangleList<int> painted;   // what the last frame drew
    int frame = 0;
};

// One 60 Hz frame: the editor's tick, the scope's every second frame and the
// spectrum's every third, then the dirty region painted. Not inlined, so
// callgrind can count it alone (bench/callgrind-editor.sh).
__attribute__ ((noinline)) void runEditorFrame (FrameRig& rig)
{
    rig.editor.timerCallback();   // drives the scope's and the spectrum's refresh at their division
    ++rig.frame;
    rig.painted = rig.recorder.dirty;
    rig.recorder.paintDirtyInto (rig.window);
}

void runFrames (benchmark::State& state, FrameRig& rig)
{
    double pixels = 0.0;
    for (auto _ : state)
    {
        const double start = threadCpuSeconds();
        runEditorFrame (rig);
        state.SetIterationTime (threadCpuSeconds() - start);
        for (const auto& r : rig.painted)
        {
            pixels += (double) r.getWidth() * r.getHeight();
            if (std::getenv ("EDITOR_BENCH_DIRTY") != nullptr && rig.frame < 8)
                std::printf ("frame %d dirty %s\n", rig.frame, r.toString().toRawUTF8());
        }
        std::this_thread::sleep_for (std::chrono::milliseconds (16));   // the audio moves on as between frames
    }
    state.counters["dirty_px_per_frame"] = pixels / (double) state.iterations();
}

void EditorFrame (benchmark::State& state)
{
    WendrelixAudioProcessor processor;
    LiveAudio audio (processor);
    FrameRig rig (processor);
    // A second of frames first, as a window shows them: what a process does
    // once (the disk's sprites and labels, the fonts' glyphs) is not a frame's.
    for (int i = 0; i < 60; ++i)
    {
        runEditorFrame (rig);
        std::this_thread::sleep_for (std::chrono::milliseconds (16));
    }
    runFrames (state, rig);
}

// Nothing plays (a stand-alone without an audio device): once the meters and
// the scope have settled, a frame should find nothing to draw.
void EditorFrameStill (benchmark::State& state)
{
    WendrelixAudioProcessor processor;
    processor.setPlayConfigDetails (2, 2, kRate, kBlock);
    processor.prepareToPlay (kRate, kBlock);
    FrameRig rig (processor);
    for (int i = 0; i < 600; ++i)   // ten seconds of frames: every fall has ended
        runEditorFrame (rig);
    runFrames (state, rig);
    processor.releaseResources();
}

void EditorTick (benchmark::State& state)
{
    WendrelixAudioProcessor processor;
    LiveAudio audio (processor);
    WendrelixAudioProcessorEditor editor (processor);
    std::vector<double> ticks;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        editor.timerCallback();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime (took.count());
        ticks.push_back (took.count());
        std::this_thread::sleep_for (std::chrono::microseconds (500));   // let the audio thread move on
    }
    std::sort (ticks.begin(), ticks.end());
    state.counters["median_us"] = 1.0e6 * ticks[ticks.size() / 2];
    state.counters["worst_us"] = 1.0e6 * ticks.back();
    processor.editorBeingDeleted (&editor);
}
} // namespace

BENCHMARK (EditorFrame)->UseManualTime()->Iterations (300)->Unit (benchmark::kMicrosecond);
BENCHMARK (EditorFrameStill)->UseManualTime()->Iterations (120)->Unit (benchmark::kMicrosecond);
BENCHMARK (EditorTick)->UseManualTime()->Iterations (600)->Unit (benchmark::kMicrosecond);
