// Entry point of the tests that open real windows under a virtual display.
// The framework installs its X error handler only for a stand-alone app, and
// without it a bare X server's first missing atom kills the process; naming an
// application factory (never called) makes the framework treat us as one.
#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>

#include "support/PinnedSeeds.h"
#include "support/TempHome.h"

namespace
{
juce::JUCEApplicationBase* noApplication() { return nullptr; }

// The framework opens the display once and gives up for good when that
// fails; a heavily loaded X server can refuse the first connections, so wait
// until it accepts one (at most 30 s; the framework then reports the failure).
void waitForDisplay()
{
    juce::DynamicLibrary x11;
    if (! x11.open ("libX11.so.6"))
        return;
    using OpenDisplay = void* (*) (const char*);
    using CloseDisplay = int (*) (void*);
    const auto openDisplay = reinterpret_cast<OpenDisplay> (x11.getFunction ("XOpenDisplay"));
    const auto closeDisplay = reinterpret_cast<CloseDisplay> (x11.getFunction ("XCloseDisplay"));
    if (openDisplay == nullptr || closeDisplay == nullptr)
        return;

    const auto end = juce::Time::getMillisecondCounter() + 30000u;
    while (juce::Time::getMillisecondCounter() < end)
    {
        if (auto* display = openDisplay (nullptr))
        {
            closeDisplay (display);
            return;
        }
        juce::Thread::sleep (50);
    }
    std::fprintf (stderr, "no X display accepted a connection within 30 s\n");
}
} // namespace

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    uitest::PinnedSeeds::install();
    // The settings file and the preset folders derive from HOME: nothing run
    // here ever touches the user's own.
    uitest::TempHome home;
    waitForDisplay();
    juce::JUCEApplicationBase::createInstance = &noApplication;
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    return RUN_ALL_TESTS();
}
