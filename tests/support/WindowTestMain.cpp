// Entry point of the tests that open real windows under a virtual display.
// The framework installs its X error handler only for a stand-alone app, and
// without it a bare X server's first missing atom kills the process; naming an
// application factory (never called) makes the framework treat us as one.
#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "support/TempHome.h"

namespace
{
juce::JUCEApplicationBase* noApplication() { return nullptr; }
} // namespace

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    // The settings file and the preset folders derive from HOME: nothing run
    // here ever touches the user's own.
    uitest::TempHome home;
    juce::JUCEApplicationBase::createInstance = &noApplication;
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    return RUN_ALL_TESTS();
}
