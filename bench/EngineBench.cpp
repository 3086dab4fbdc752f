// processBlock at 48 kHz for the default patch and a full patch (all heads,
// EQ, drive, tremolo, ring modulator, Square-wave modulation, filter LFOs,
// feedback 0.6). Reports "cpu_percent": CPU time per second of audio, in %.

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

void runEngine (benchmark::State& state, bool fullPatch)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const int blockSize = (int) state.range (0);
    WendrelixAudioProcessor proc;
    if (fullPatch)
        setFullPatch (proc);
    proc.prepareToPlay (kRate, blockSize);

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
        proc.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    // Seconds of CPU per block divided by seconds of audio per block.
    state.counters["cpu_percent"] = benchmark::Counter (100.0 * kRate / blockSize,
                                                        benchmark::Counter::kIsIterationInvariantRate
                                                            | benchmark::Counter::kInvert);
}

void defaultPatch (benchmark::State& state) { runEngine (state, false); }
void fullPatch (benchmark::State& state) { runEngine (state, true); }
} // namespace

BENCHMARK (defaultPatch)->Arg (32)->Arg (128)->Arg (512)->Unit (benchmark::kMicrosecond);
BENCHMARK (fullPatch)->Arg (32)->Arg (128)->Arg (512)->Unit (benchmark::kMicrosecond);

