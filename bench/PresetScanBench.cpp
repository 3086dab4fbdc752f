// What a press of "<", ">" or the preset name costs in scanning the preset
// folder (each press scans it again), with the file system's caches warm:
// - PresetScanLibrary: 10,000 presets in 100 categories, made in a
//   temporary folder (CARROVANE_BENCH_TMP, else the system's);
// - PresetScanUsr / PresetScanRoot: "/usr" and "/", folders chosen by
//   mistake, which the scan's budget is there for. Their counters say how
//   many presets were listed and whether the budget cut the scan.

#include <benchmark/benchmark.h>

#include <juce_core/juce_core.h>

#include "ui/editor/PresetTree.h"

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace
{
juce::File makeLibrary()
{
    const char* base = std::getenv ("CARROVANE_BENCH_TMP");
    const auto root = (base != nullptr ? juce::File (base) : juce::File::getSpecialLocation (juce::File::tempDirectory))
                          .getChildFile ("carrovane-scan-" + juce::Uuid().toString());
    for (int c = 0; c < 100; ++c)
    {
        const auto category = root.getChildFile ("Category " + juce::String (c).paddedLeft ('0', 3));
        category.createDirectory();
        for (int p = 0; p < 100; ++p)
        {
            const auto path = category.getChildFile ("Preset " + juce::String (p).paddedLeft ('0', 3) + ".xml");
            const int fd = ::open (path.getFullPathName().toRawUTF8(), O_CREAT | O_WRONLY, 0644);
            if (fd >= 0)
                ::close (fd);
        }
    }
    return root;
}

void scanFolder (benchmark::State& state, const juce::File& folder)
{
    PresetTree tree;
    for (auto _ : state)
    {
        tree = PresetTree::scan (folder);
        benchmark::DoNotOptimize (tree.categories.data());
    }
    state.counters["presets"] = (double) tree.presetList().size();
    state.counters["cut"] = tree.incomplete ? 1.0 : 0.0;
}

void PresetScanLibrary (benchmark::State& state)
{
    const auto root = makeLibrary();
    scanFolder (state, root);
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

BENCHMARK (PresetScanLibrary)->Unit (benchmark::kMillisecond);
BENCHMARK (PresetScanUsr)->Unit (benchmark::kMillisecond);
BENCHMARK (PresetScanRoot)->Unit (benchmark::kMillisecond);
