// What a press of "<", ">" or the preset name costs in scanning the preset
// folder (each press scans it again), with the file system's caches warm:
// - PresetScanLibrary/C/P: C categories of P presets each (C = 0: P presets
//   in the folder itself), made in a temporary folder (CARROVANE_BENCH_TMP,
//   else the system's): 10,000 in 100 categories, and libraries at the
//   scan's budget of 100,000 presets, flat and in categories;
// - PresetMenuLibrary/C/P: building the menu and the list from one such scan;
// - PresetScanUsr / PresetScanRoot: "/usr" and "/", folders chosen by
//   mistake, which the scan's budget is there for.
// The scans' counters say how many presets were listed, whether the budget
// cut the scan and how many requests it made of the file system.

#include <benchmark/benchmark.h>

#include <juce_core/juce_core.h>

#include "ui/editor/PresetTree.h"

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace
{
void touch (const juce::File& file)
{
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_CREAT | O_WRONLY, 0644);
    if (fd >= 0)
        ::close (fd);
}

juce::File makeLibrary (int categories, int presetsEach)
{
    const char* base = std::getenv ("CARROVANE_BENCH_TMP");
    const auto root = (base != nullptr ? juce::File (base) : juce::File::getSpecialLocation (juce::File::tempDirectory))
                          .getChildFile ("carrovane-scan-" + juce::Uuid().toString());
    root.createDirectory();
    for (int c = 0; c < juce::jmax (1, categories); ++c)
    {
        const auto category = categories == 0 ? root : root.getChildFile ("Category " + juce::String (c).paddedLeft ('0', 3));
        category.createDirectory();
        for (int p = 0; p < presetsEach; ++p)
            touch (category.getChildFile ("Preset " + juce::String (p).paddedLeft ('0', 6) + ".xml"));
    }
    return root;
}

// The libraries are timed listing in full, with time to spare (a run
// under callgrind is slow enough to meet the default budget).
PresetTree::Budget unhurried()
{
    PresetTree::Budget budget;
    budget.maxMilliseconds = 60000.0;
    return budget;
}

// Requests the last scan made of the file system: on a network share each
// one can be a round trip, so this is what a slow share multiplies.
int requests = 0;

void scanFolder (benchmark::State& state, const juce::File& folder, PresetTree::Budget budget = {})
{
    PresetTree::forgetCuts();
    PresetTree tree;
    budget.onRequest = [] { ++requests; };
    for (auto _ : state)
    {
        requests = 0;
        tree = PresetTree::scan (folder, budget);
        benchmark::DoNotOptimize (tree.categories.data());
    }
    state.counters["presets"] = (double) tree.presetList().size();
    state.counters["cut"] = tree.incomplete ? 1.0 : 0.0;
    state.counters["requests"] = (double) requests;
}

void PresetScanLibrary (benchmark::State& state)
{
    const auto root = makeLibrary ((int) state.range (0), (int) state.range (1));
    scanFolder (state, root, unhurried());
    root.deleteRecursively();
}

void PresetMenuLibrary (benchmark::State& state)
{
    const auto root = makeLibrary ((int) state.range (0), (int) state.range (1));
    PresetTree::forgetCuts();
    const auto tree = PresetTree::scan (root, unhurried());
    for (auto _ : state)
    {
        auto menu = tree.buildMenu ({});
        auto list = tree.presetList();
        benchmark::DoNotOptimize (list.data());
    }
    state.counters["presets"] = (double) tree.presetList().size();
    state.counters["cut"] = tree.incomplete ? 1.0 : 0.0;
    root.deleteRecursively();
}

void PresetScanUsr (benchmark::State& state)
{
    scanFolder (state, juce::File ("/usr"));
}

void PresetScanRoot (benchmark::State& state)
{
    scanFolder (state, juce::File ("/"));
}
} // namespace

BENCHMARK (PresetScanLibrary)->Args ({ 0, 2000 })->Args ({ 20, 100 })->Args ({ 100, 100 })->Args ({ 0, 100000 })->Args ({ 100, 1000 })->Unit (benchmark::kMillisecond);
BENCHMARK (PresetMenuLibrary)->Args ({ 0, 100000 })->Args ({ 100, 1000 })->Unit (benchmark::kMillisecond);
BENCHMARK (PresetScanUsr)->Unit (benchmark::kMillisecond);
BENCHMARK (PresetScanRoot)->Unit (benchmark::kMillisecond);
