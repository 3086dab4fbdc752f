// An idle editor (nothing playing, so nothing to draw) still handles what the
// display server sends it at once, with no window manager and no compositor.
// When a dialog closes, the framework waits for the server to destroy its
// window, and the server's request to draw the uncovered area again arrives
// during that wait; a key press can arrive while the editor's tick or the
// framework's tooltips wait for an answer of their own. Either way Xlib has
// read the event into its queue, where a message loop that waits for the
// connection to become readable does not look. Keys come through the server
// from a second connection, as from a keyboard or another program.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "processor/PluginProcessor.h"
#include "support/EditorTestHelpers.h"
#include "support/OtherXClient.h"
#include "support/WindowTestHelpers.h"
#include "ui/controls/ScreenPresence.h"

namespace
{
constexpr double kFrameMs = 1000.0 / 60.0;

double nowMs() { return juce::Time::getMillisecondCounterHiRes(); }

struct KeyProbe : juce::KeyListener
{
    bool keyPressed (const juce::KeyPress& key, juce::Component*) override
    {
        if (juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) key.getKeyCode()) == 'x')
            arrivedAt = nowMs();
        return false;
    }
    double arrivedAt = -1.0;
};

// The stand-alone's kind of window: opaque, so the display server keeps no
// picture of what a dialog covers and asks the editor to draw it again.
struct AppWindow : juce::DocumentWindow
{
    AppWindow() : DocumentWindow ("Carrovane", juce::Colours::black, 0) {}
    void closeButtonPressed() override {}
};

struct IdleEditorEvents : ::testing::Test
{
    IdleEditorEvents()
    {
        window.setContentNonOwned (editor.get(), true);
        window.setTopLeftPosition (0, 0);
        window.setVisible (true);
    }
    ~IdleEditorEvents() override
    {
        window.clearContentComponent();
        processor.editorBeingDeleted (editor.get());
    }

    // Until nothing has been drawn for a while: the editor is idle.
    bool waitUntilIdle()
    {
        return windowtest::runUntil ([this] {
            windowtest::settle (150);
            const bool idle = lastPaintAt < nowMs() - 150.0;
            return idle;
        });
    }

    void recordPanePaints()
    {
        editor->contentPane.onPaint = [this] (juce::Graphics& g) {
            lastPaintAt = nowMs();
            paints.push_back ({ lastPaintAt, g.getClipBounds() });
            editor->paintContent (g);
        };
    }

    // When the pane was first drawn after `since` where `area` lies, or -1.
    double firstPaintOver (juce::Rectangle<int> area, double since) const
    {
        for (const auto& p : paints)
            if (p.at >= since && p.clip.intersects (area))
                return p.at;
        return -1.0;
    }

    struct Paint
    {
        double at;
        juce::Rectangle<int> clip;
    };

    editortest::ScopedTempHome home;
    WendrelixAudioProcessor processor;
    std::unique_ptr<editortest::ProbeEditor> editor = std::make_unique<editortest::ProbeEditor> (processor);
    std::vector<Paint> paints;
    double lastPaintAt = 0.0;
    windowtest::OtherXClient client;
    AppWindow window;
};

juce::String latencies (const std::vector<double>& ms)
{
    juce::String s;
    for (auto v : ms)
        s << (v < 0.0 ? juce::String ("never") : juce::String (v, 1) + " ms") << "  ";
    return s;
}
} // namespace

TEST_F (IdleEditorEvents, TheAreaOfAClosedDialogIsDrawnAgainWithin100Ms)
{
    ASSERT_TRUE (client.isOpen());
    ASSERT_TRUE (windowtest::runUntil ([this] { return editor->isShowing(); }));
    recordPanePaints();
    editor->repaint();

    // Closed by Escape (Cancel) and by Return (Save), as typed on the keyboard.
    constexpr int kRounds = 6;
    std::vector<double> waited;
    int late = 0;
    for (int round = 0; round < kRounds; ++round)
    {
        SCOPED_TRACE ("round " + std::to_string (round + 1));
        ASSERT_TRUE (waitUntilIdle());
        editortest::click (editor->saveButton);
        ASSERT_TRUE (windowtest::runUntil ([] { auto* a = windowtest::modalAlert(); return a != nullptr && a->isShowing(); }));
        juce::Component::SafePointer<juce::Component> dialog (windowtest::modalAlert());
        // Where it covered the pane, well inside its edges.
        const auto area = editor->contentPane.getLocalArea (nullptr, dialog->getScreenBounds()).reduced (20);
        ASSERT_FALSE (area.isEmpty());
        ASSERT_TRUE (waitUntilIdle());

        // Timed from the moment the dialog goes, which can be in the middle
        // of a turn of the message loop.
        struct Closing : juce::ComponentListener
        {
            void componentBeingDeleted (juce::Component&) override { at = nowMs(); }
            double at = -1.0;
        } closing;
        dialog->addComponentListener (&closing);
        client.sendKey (*dialog->getPeer(), round % 2 == 0 ? XK_Escape : XK_Return);
        ASSERT_TRUE (windowtest::runUntil ([&dialog] { return dialog == nullptr; }, 5000)) << "the key closes it";
        const double closedAt = closing.at;
        windowtest::runUntil ([&] { return firstPaintOver (area, closedAt) >= 0.0; }, 1000);
        const double drawnAt = firstPaintOver (area, closedAt);
        waited.push_back (drawnAt < 0.0 ? -1.0 : drawnAt - closedAt);
        if (drawnAt < 0.0 || drawnAt - closedAt > 100.0)
            ++late;
    }
    EXPECT_EQ (late, 0) << "drawn again after: " << latencies (waited);
}

TEST_F (IdleEditorEvents, AKeyPressReachesTheFocusedControlWithinAFrame)
{
    ASSERT_TRUE (client.isOpen());
    ASSERT_TRUE (windowtest::runUntil ([this] { return editor->isShowing(); }));
    recordPanePaints();
    KeyProbe probe;
    editor->presetNameButton.addKeyListener (&probe);
    ASSERT_TRUE (waitUntilIdle());
    editor->presetNameButton.grabKeyboardFocus();
    ASSERT_TRUE (windowtest::runUntil ([this] { return editor->presetNameButton.hasKeyboardFocus (false); }));
    windowtest::settle (100);

    // What an idle editor asks the server while the key is on its way: its
    // tick whether its window is mapped, its tooltips where the mouse is.
    struct Asker
    {
        const char* what;
        std::function<void (editortest::ProbeEditor&)> ask;
        int waitMs;   // before the key, so that the question is due
    };
    const Asker askers[] = {
        { "the tick asks whether the window is mapped", [] (editortest::ProbeEditor& e) { e.timerCallback(); },
          (int) ScreenPresence::kWindowQueryMs + 50 },
        { "the tooltip asks where the mouse is", [] (editortest::ProbeEditor&) { juce::Desktop::getMousePosition(); }, 0 },
    };
    // A frame is the display's: on a loaded machine its refreshes come late
    // too, so a key counts as late only when it arrived after a frame's time
    // and after the second refresh since it was sent.
    std::vector<double> refreshes;
    juce::VBlankAttachment refreshWatch (editor.get(), [&refreshes] { refreshes.push_back (nowMs()); });
    const auto refreshesBetween = [&refreshes] (double from, double to) {
        return std::count_if (refreshes.begin(), refreshes.end(), [=] (double t) { return t > from && t < to; });
    };

    constexpr int kRounds = 8;
    for (const auto& asker : askers)
    {
        SCOPED_TRACE (asker.what);
        std::vector<double> waited;
        int late = 0;
        for (int round = 0; round < kRounds; ++round)
        {
            // The message loop stands still meanwhile, so nothing else asks.
            juce::Thread::sleep (asker.waitMs);
            probe.arrivedAt = -1.0;
            client.sendKey (*editor->getPeer(), XK_x);
            const double askedAt = nowMs();
            asker.ask (*editor);
            windowtest::runUntil ([&probe] { return probe.arrivedAt >= 0.0; }, 1000);
            waited.push_back (probe.arrivedAt < 0.0 ? -1.0 : probe.arrivedAt - askedAt);
            if (probe.arrivedAt < 0.0
                || (probe.arrivedAt - askedAt > kFrameMs && refreshesBetween (askedAt, probe.arrivedAt) > 1))
                ++late;
            windowtest::settle (30);
        }
        EXPECT_EQ (late, 0) << "the key arrived after: " << latencies (waited);
    }
    editor->presetNameButton.removeKeyListener (&probe);
}
