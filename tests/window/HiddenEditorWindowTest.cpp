// An editor nobody can see does no drawing work: hidden, or on screen inside a
// host window that the host has hidden (its own window stays mapped, so only
// the display server can tell). Its tick and the scope's and spectrum's ticks
// then read and mark nothing; shown again, it catches up.
#include <gtest/gtest.h>

#include "processor/PluginProcessor.h"
#include "support/EditorTestHelpers.h"
#include "support/TempHome.h"
#include "support/WindowTestHelpers.h"
#include "ui/controls/ScreenPresence.h"

namespace
{
struct HostWindow : juce::DocumentWindow
{
    HostWindow() : DocumentWindow ("host", juce::Colours::black, 0) {}
    void closeButtonPressed() override {}
};

struct HiddenEditorWindow : ::testing::Test
{
    HiddenEditorWindow()
    {
        for (int i = 0; i < WendrelixAudioProcessor::kScopeRingSize; ++i)
            processor.scopeRing[i].store (0.5f * std::sin (0.05f * (float) i));
    }
    ~HiddenEditorWindow() override
    {
        processor.editorBeingDeleted (editor.get());
        editor = nullptr;
    }

    // Lets the window's state be asked again, then runs every tick once by hand.
    void tickAfterTheWindowIsAsked()
    {
        windowtest::settle ((int) ScreenPresence::kWindowQueryMs + 50);
        editor->tickRepaints.clear();
        processor.loopPhase.store (processor.loopPhase.load() + 0.1f);
        processor.scopeWriteIndex.store ((processor.scopeWriteIndex.load() + 100) % 4096);
        samplesBefore = editor->scope.samples[200];
        rotationBefore = editor->diskView.rotation;
        editor->timerCallback();
        editor->scope.refresh();
        editor->spectrum.refresh();
    }

    bool tickDidNothing() const
    {
        return editor->tickRepaints.empty() && editor->diskView.rotation == rotationBefore
               && editor->scope.samples[200] == samplesBefore;
    }

    uitest::TempHome home;
    WendrelixAudioProcessor processor;
    std::unique_ptr<editortest::ProbeEditor> editor = std::make_unique<editortest::ProbeEditor> (processor);
    float samplesBefore = 0.0f, rotationBefore = 0.0f;
};
} // namespace

TEST_F (HiddenEditorWindow, AHiddenEditorsTicksDoNothingUntilItShowsAgain)
{
    editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    editor->setVisible (true);
    ASSERT_TRUE (windowtest::runUntil ([this] { return editor->isShowing(); }));

    tickAfterTheWindowIsAsked();
    EXPECT_FALSE (tickDidNothing()) << "a shown editor follows the processor";

    editor->setVisible (false);
    tickAfterTheWindowIsAsked();
    EXPECT_TRUE (tickDidNothing());

    editor->setVisible (true);
    tickAfterTheWindowIsAsked();
    EXPECT_FALSE (tickDidNothing());
    editor->removeFromDesktop();
}

TEST_F (HiddenEditorWindow, AnEditorInAHiddenHostWindowDoesNothing)
{
    HostWindow host;
    host.setBounds (40, 40, 400, 300);
    host.setVisible (true);
    ASSERT_TRUE (windowtest::runUntil ([&host] { return host.isShowing(); }));
    // Embedded the way a plug-in's window sits in its host's.
    editor->setVisible (true);
    editor->addToDesktop (0, host.getWindowHandle());
    windowtest::settle();

    tickAfterTheWindowIsAsked();
    EXPECT_FALSE (tickDidNothing());

    host.setVisible (false);
    ASSERT_TRUE (editor->isShowing()) << "the framework still counts it as showing";
    tickAfterTheWindowIsAsked();
    EXPECT_TRUE (tickDidNothing());

    host.setVisible (true);
    tickAfterTheWindowIsAsked();
    EXPECT_FALSE (tickDidNothing());
    editor->removeFromDesktop();
}
