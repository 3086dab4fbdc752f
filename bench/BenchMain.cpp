// Entry point of the benchmarks: the framework (fonts, message manager) is set up
// once, before any benchmark paints or builds a processor.
#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "tests/support/TempHome.h"

int main (int argc, char** argv)
{
    // The settings file and the preset folders derive from HOME: nothing run
    // here ever touches the user's own.
    uitest::TempHome home;
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
