// An editor nobody can see does no drawing work: hidden, or on screen inside a
// host window that the host has hidden (its own window stays mapped, so only
// the display server can tell). Its tick and the scope's and spectrum's ticks
// then read and mark nothing; shown again, it catches up. The display's
// refresh drives the tick at sixty a second, and the scope and spectrum on
// every second and third tick.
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

// Counts the ticks, whatever calls them.
struct CountingEditor : editortest::ProbeEditor
{
    using ProbeEditor::ProbeEditor;
    void timerCallback() override
    {
        ++ticks;
        ProbeEditor::timerCallback();
    }
    int ticks = 0;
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

    // Moves what the disk and the scope show, then lets the editor's own clock
    // run for a while.
    void runTheClock (int ms)
    {
        editor->tickRepaints.clear();
        processor.loopPhase.store (processor.loopPhase.load() + 0.1f);
        processor.scopeWriteIndex.store ((processor.scopeWriteIndex.load() + 100) % 4096);
        samplesBefore = editor->scope.samples[200];
        rotationBefore = editor->diskView.rotation;
        windowtest::settle (ms);
    }

    bool tickDidNothing() const
    {
        return editor->tickRepaints.empty() && editor->diskView.rotation == rotationBefore
               && editor->scope.samples[200] == samplesBefore;
    }

    uitest::TempHome home;
    WendrelixAudioProcessor processor;
    std::unique_ptr<CountingEditor> editor = std::make_unique<CountingEditor> (processor);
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

TEST_F (HiddenEditorWindow, TheDisplaysRefreshTicksSixtyTimesASecondAndOnlyWhileSeen)
{
    HostWindow host;
    host.setBounds (40, 40, 400, 300);
    host.setVisible (true);
    ASSERT_TRUE (windowtest::runUntil ([&host] { return host.isShowing(); }));
    editor->setVisible (true);
    editor->addToDesktop (0, host.getWindowHandle());
    windowtest::settle (300);

    // The virtual display refreshes at 100 Hz: ticking on every refresh would
    // give about 100 a second. A busy machine may drop some; none are added.
    const int before = editor->ticks;
    const double start = juce::Time::getMillisecondCounterHiRes();
    runTheClock (1000);
    const double seconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
    const double perSecond = (editor->ticks - before) / seconds;
    EXPECT_GE (perSecond, 40.0);
    EXPECT_LE (perSecond, 63.0);
    EXPECT_FALSE (tickDidNothing()) << "the clock's ticks follow the processor";

    // Hidden by the host, the ticks read and mark nothing however long it stays so.
    host.setVisible (false);
    windowtest::settle ((int) ScreenPresence::kWindowQueryMs + 50);
    runTheClock (500);
    EXPECT_TRUE (tickDidNothing());
    EXPECT_FALSE (editor->tooltipWindow.has_value()) << "nor does it ask where the mouse is";

    host.setVisible (true);
    runTheClock ((int) ScreenPresence::kWindowQueryMs + 200);
    EXPECT_FALSE (tickDidNothing()) << "shown again, it catches up by itself";
    ASSERT_TRUE (editor->tooltipWindow.has_value());
    const int n = editor->contentPane.getNumChildComponents();
    EXPECT_EQ (editor->contentPane.getChildComponent (n - 1), &*editor->tooltipWindow) << "tips show on top again";
    editor->removeFromDesktop();
}

TEST_F (HiddenEditorWindow, TheScopeAndSpectrumFollowEverySecondAndThirdTick)
{
    // Off screen, as a snapshot holds it: every tick counts as seen.
    juce::Random random (7);
    std::string scopeMoved, spectrumMoved;
    for (int tick = 1; tick <= 6; ++tick)
    {
        for (int i = 0; i < WendrelixAudioProcessor::kScopeRingSize; ++i)
            processor.scopeRing[i].store (random.nextFloat() - 0.5f);
        processor.scopeWriteIndex.store ((processor.scopeWriteIndex.load() + 480) % 4096);
        const float scopeBefore = editor->scope.samples[200];
        float bandsBefore[SpectrumView::kBands];
        std::copy (std::begin (editor->spectrum.bandLevel), std::end (editor->spectrum.bandLevel), bandsBefore);
        editor->timerCallback();
        scopeMoved += editor->scope.samples[200] != scopeBefore ? 'x' : '.';
        spectrumMoved += std::equal (std::begin (bandsBefore), std::end (bandsBefore),
                                     std::begin (editor->spectrum.bandLevel)) ? '.' : 'x';
    }
    EXPECT_EQ (scopeMoved, ".x.x.x");
    EXPECT_EQ (spectrumMoved, "x..x..");
}
