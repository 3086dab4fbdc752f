// Message-thread cost of the header bar at its 912 x 112 size: a whole repaint
// (bar and its 48 children), and one editor tick that moves every meter and
// repaints only the meters, as updateLevels asks the window to.
#include <benchmark/benchmark.h>

#include "processor/PluginProcessor.h"
#include "ui/heads/HeadHeaderBar.h"

#include <cmath>

namespace
{
// Levels that move every meter on every tick: each head at its own pace.
void tickLevels (float t, float* left, float* right)
{
    for (int h = 0; h < kNumHeads; ++h)
    {
        left[h] = 0.5f + 0.5f * std::sin (t * (1.0f + 0.3f * (float) h));
        right[h] = 0.5f + 0.5f * std::cos (t * (1.1f + 0.2f * (float) h));
    }
}

struct BusyBar
{
    BusyBar()
    {
        float left[kNumHeads], right[kNumHeads];
        tickLevels (0.4f, left, right);
        for (int i = 0; i < 10; ++i)
            bar.updateLevels (left, right);
        for (int h = 0; h < kNumHeads; ++h)
            bar.setMidiNote (h, 48 + 3 * h);

        warmUp();
    }

    // Fonts and glyphs are loaded on the first paint: keep that out. Not inlined,
    // so that an instruction count can tell this paint from the measured ones.
    [[gnu::noinline]] void warmUp()
    {
        juce::Graphics g (image);
        bar.paintEntireComponent (g, false);
    }

    WendrelixAudioProcessor processor;
    HeadHeaderBar bar { processor };
    juce::Image image { juce::Image::ARGB, HeadHeaderBar::kWidth, HeadHeaderBar::kHeight, true };
};
} // namespace

static void HeaderBarPaintWhole (benchmark::State& state)
{
    BusyBar b;
    juce::Graphics g (b.image);
    for (auto _ : state)
        b.bar.paintEntireComponent (g, false);
}
BENCHMARK (HeaderBarPaintWhole)->Unit (benchmark::kMicrosecond);

static void HeaderBarMeterTick (benchmark::State& state)
{
    BusyBar b;
    float left[kNumHeads], right[kNumHeads];
    juce::RectangleList<int> meters;
    for (int h = 0; h < kNumHeads; ++h)
        meters.add ({ kColumnPitch * h + 3, 1, 108, 16 });

    float t = 0.0f;
    for (auto _ : state)
    {
        t += 1.0f / 60.0f;
        tickLevels (t, left, right);
        b.bar.updateLevels (left, right);

        // What the window repaints after the tick: the meters' rectangles.
        juce::Graphics g (b.image);
        g.reduceClipRegion (meters);
        b.bar.paintEntireComponent (g, false);
    }
}
BENCHMARK (HeaderBarMeterTick)->Unit (benchmark::kMicrosecond);
