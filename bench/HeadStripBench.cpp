// Message-thread cost of the head strip: building its eight columns (about
// 350 components with their bindings) and one full paint at 912 x 184 with all
// children, on the software renderer, for the FILTER tab and for mixed tabs.
#include <benchmark/benchmark.h>

#include "processor/PluginProcessor.h"
#include "ui/heads/HeadStripInner.h"

static void HeadStripConstruct (benchmark::State& state)
{
    WendrelixAudioProcessor processor;
    for (auto _ : state)
    {
        HeadStripInner strip (processor);
        benchmark::DoNotOptimize (strip.getWidth());
    }
}
BENCHMARK (HeadStripConstruct)->Unit (benchmark::kMillisecond);

static void HeadStripPaint (benchmark::State& state)
{
    WendrelixAudioProcessor processor;
    HeadStripInner strip (processor);
    strip.setIndividualModMode (true);

    if (state.range (0) != 0)
        for (int i = 0; i < kNumHeads; ++i)
            strip.tabSelectors[(size_t) i].onSelect (i % HeadStripInner::kNumTabs);

    juce::Image image (juce::Image::ARGB, strip.getWidth(), strip.getHeight(), true);
    juce::Graphics g (image);
    strip.paintEntireComponent (g, false);   // first paint loads fonts and glyphs

    for (auto _ : state)
        strip.paintEntireComponent (g, false);
}
BENCHMARK (HeadStripPaint)->ArgName ("mixedTabs")->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);

// Opening: a new strip and its first paint, when no control has been drawn yet.
static void HeadStripConstructAndFirstPaint (benchmark::State& state)
{
    WendrelixAudioProcessor processor;
    juce::Image image (juce::Image::ARGB, HeadStripInner::kStripWidth, HeadStripInner::kStripHeight, true);
    juce::Graphics g (image);

    for (auto _ : state)
    {
        HeadStripInner strip (processor);
        strip.paintEntireComponent (g, false);
    }
}
BENCHMARK (HeadStripConstructAndFirstPaint)->Unit (benchmark::kMillisecond);
