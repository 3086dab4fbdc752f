// processBlock at 48 kHz for the default patch, a full patch (all heads,
// EQ, drive, tremolo, ring modulator, Square-wave modulation, filter LFOs,
// feedback 0.6) and the full patch playing resonators (modal on heads 0-3,
// delay-line on heads 4-7) from a stream of MIDI chords and pitch bends.
// Reports "cpu_percent": CPU time per second of audio, in %.

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

#include "processor/PluginProcessor.h"

namespace
{
constexpr double kRate = 48000.0;

void setParam (WendrelixAudioProcessor& proc, const juce::String& id, float value)
{
    auto* p = proc.apvts.getParameter (id);
    p->setValueNotifyingHost (p->convertTo0to1 (value));
}

void setFullPatch (WendrelixAudioProcessor& proc)
{
    setParam (proc, "feedback", 0.6f);
    setParam (proc, "modWave", 3.0f);
    setParam (proc, "modDepth", 0.3f);
    setParam (proc, "modRateSync", 0.0f);
    setParam (proc, "modRateFree", 3.0f);
    for (int k = 0; k < kNumHeads; ++k)
    {
        const juce::String h (k);
        setParam (proc, "headEnabled_" + h, 1.0f);
        setParam (proc, "eqEnable_" + h, 1.0f);
        setParam (proc, "eqLowCut_" + h, 120.0f);
        setParam (proc, "eqHighCut_" + h, 9000.0f);
        setParam (proc, "headDrive_" + h, 0.5f);
        setParam (proc, "tremoDep_" + h, 0.5f);
        setParam (proc, "ringMix_" + h, 0.4f);
        setParam (proc, "lfoDepth_" + h, 0.5f);
        setParam (proc, "lfoWave_" + h, 0.0f);
    }
}

void setResonatorsAndMidi (WendrelixAudioProcessor& proc)
{
    // Bell, marimba, beam, membrane; string, comb, pipe, string.
    const int modes[kNumHeads] = { 3, 5, 6, 7, 1, 2, 4, 1 };
    for (int k = 0; k < kNumHeads; ++k)
    {
        const juce::String h (k);
        setParam (proc, "resMode_" + h, (float) modes[k]);
        setParam (proc, "resMix_" + h, 0.6f);
        setParam (proc, "resDecay_" + h, 2.0f);
    }
    setParam (proc, "midiEnabled", 1.0f);
    setParam (proc, "midiStopMode", 1.0f);
}

// One cycle of 16 blocks: a four-note chord at block 0, released at block 8,
// and a pitch-wheel move every fourth block.
std::vector<juce::MidiBuffer> chordStream()
{
    std::vector<juce::MidiBuffer> cycle (16);
    const int chord[] = { 48, 55, 60, 64 };
    for (int b = 0; b < 16; b += 4)
        cycle[(size_t) b].addEvent (juce::MidiMessage::pitchWheel (1, 4096 * (b / 4)), 0);
    for (int note : chord)
    {
        cycle[0].addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
        cycle[8].addEvent (juce::MidiMessage::noteOff (1, note), 0);
    }
    return cycle;
}

enum class Patch { defaults, full, fullWithResonatorsAndMidi };

void runEngine (benchmark::State& state, Patch patch)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const int blockSize = (int) state.range (0);
    WendrelixAudioProcessor proc;
    if (patch != Patch::defaults)
        setFullPatch (proc);
    if (patch == Patch::fullWithResonatorsAndMidi)
        setResonatorsAndMidi (proc);
    proc.prepareToPlay (kRate, blockSize);

    auto midiCycle = chordStream();
    if (patch != Patch::fullWithResonatorsAndMidi)
        for (auto& m : midiCycle)
            m.clear();
    size_t block = 0;

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    juce::Random random (1);
    std::vector<float> noise ((size_t) blockSize * 2);
    for (auto& x : noise)
        x = 0.5f * (random.nextFloat() * 2.0f - 1.0f);

    // Fill the loop first so the heads read real signal.
    for (int i = 0; i < (int) (kRate / blockSize) + 1; ++i)
    {
        buffer.copyFrom (0, 0, noise.data(), blockSize);
        buffer.copyFrom (1, 0, noise.data() + blockSize, blockSize);
        proc.processBlock (buffer, midi);
    }

    for (auto _ : state)
    {
        buffer.copyFrom (0, 0, noise.data(), blockSize);
        buffer.copyFrom (1, 0, noise.data() + blockSize, blockSize);
        proc.processBlock (buffer, midiCycle[block++ % midiCycle.size()]);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    // Seconds of CPU per block divided by seconds of audio per block: the
    // counter gives cpu_time / (value x iterations).
    state.counters["cpu_percent"] = benchmark::Counter (blockSize / (100.0 * kRate),
                                                        benchmark::Counter::kIsIterationInvariantRate
                                                            | benchmark::Counter::kInvert);
}

void defaultPatch (benchmark::State& state) { runEngine (state, Patch::defaults); }
void fullPatch (benchmark::State& state) { runEngine (state, Patch::full); }
void fullPatchResonatorsMidi (benchmark::State& state) { runEngine (state, Patch::fullWithResonatorsAndMidi); }
} // namespace

BENCHMARK (defaultPatch)->Arg (32)->Arg (128)->Arg (512)->Unit (benchmark::kMicrosecond);
BENCHMARK (fullPatch)->Arg (32)->Arg (128)->Arg (512)->Unit (benchmark::kMicrosecond);
BENCHMARK (fullPatchResonatorsMidi)->Arg (32)->Arg (128)->Arg (512)->Unit (benchmark::kMicrosecond);

