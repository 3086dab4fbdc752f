// Opening the editor, as far as the plug-in's own work goes: constructing it
// (what a host's createEditor call costs) and painting its first picture into
// an image of the window's size (what the window's first paint costs). Timed is
// the message thread's CPU time; the counters give the medians of the two
// parts and the first opening of the process on its own, which also loads the
// fonts' glyphs.
//
// Under callgrind (bench/callgrind-editor-open.sh) the first opening and the
// later ones are dumped apart, so their instructions can be read separately.

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "processor/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"

#include <valgrind/callgrind.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>

namespace
{
double threadCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + 1.0e-9 * (double) t.tv_nsec;
}

double median (std::vector<double> v)
{
    std::sort (v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// Kept out of line so that a profile names the two parts.
__attribute__ ((noinline)) std::unique_ptr<WendrelixAudioProcessorEditor> constructEditor (WendrelixAudioProcessor& p)
{
    return std::make_unique<WendrelixAudioProcessorEditor> (p);
}

__attribute__ ((noinline)) void paintFirstPicture (WendrelixAudioProcessorEditor& editor, juce::Image& window)
{
    juce::Graphics g (window);
    editor.paintEntireComponent (g, false);
}

void EditorOpen (benchmark::State& state)
{
    WendrelixAudioProcessor processor;
    processor.setPlayConfigDetails (2, 2, 48000.0, 128);
    processor.prepareToPlay (48000.0, 128);

    std::vector<double> construct, paint;
    double firstOpen = 0.0;
    for (auto _ : state)
    {
        const double start = threadCpuSeconds();
        auto editor = constructEditor (processor);
        const double built = threadCpuSeconds();
        editor->setVisible (true);
        juce::Image window (juce::Image::RGB, editor->getWidth(), editor->getHeight(), true);
        paintFirstPicture (*editor, window);
        const double painted = threadCpuSeconds();

        state.SetIterationTime (painted - start);
        construct.push_back (built - start);
        paint.push_back (painted - built);
        if (construct.size() == 1)
        {
            firstOpen = painted - start;
            CALLGRIND_DUMP_STATS_AT ("first open");
        }

        processor.editorBeingDeleted (editor.get());
        editor.reset();
    }
    CALLGRIND_DUMP_STATS_AT ("later opens");

    state.counters["construct_ms"] = 1.0e3 * median (construct);
    state.counters["first_paint_ms"] = 1.0e3 * median (paint);
    state.counters["first_open_ms"] = 1.0e3 * firstOpen;
    processor.releaseResources();
}
} // namespace

BENCHMARK (EditorOpen)->UseManualTime()->Iterations (21)->Unit (benchmark::kMillisecond);
