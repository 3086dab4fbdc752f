// Test entry point: the framework's message manager and fonts must exist
// before any processor or component is made.
#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "support/PinnedSeeds.h"
#include "support/TempHome.h"

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    uitest::PinnedSeeds::install();
    // The settings file and the preset folders derive from HOME: nothing run
    // here ever touches the user's own.
    uitest::TempHome home;
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    return RUN_ALL_TESTS();
}
