// The About / News / Shortcuts dialog in a real window: it opens modal on the
// ABOUT page in the dialog's colours, and CLOSE, Escape and the title bar's
// close button each close it and delete window and content; opened from the
// editor, it stays usable after the editor has gone.
#include <gtest/gtest.h>

#include "support/EditorTestHelpers.h"
#include "support/WindowTestHelpers.h"
#include "ui/editor/InfoPageTexts.h"
#include "ui/editor/TabbedInfoContent.h"

namespace
{
// The pointer returned owns nothing: the dialog deletes itself when closed, so each test keeps it
// in a SafePointer, which turns null at that moment.
juce::DialogWindow* launchInfoDialog()
{
    return TabbedInfoContent::launch (InfoPageTexts::about(), InfoPageTexts::news(), InfoPageTexts::shortcuts());
}

// One way to close the dialog. The close function gets both window and content, because CLOSE
// belongs to the content and the title bar button to the window.
struct Closing
{
    const char* how;
    std::function<void (juce::DialogWindow&, TabbedInfoContent&)> close;
};
} // namespace

TEST (InfoDialogWindowTest, OpensModalOnAboutAndEveryWayOfClosingDeletesIt)
{
    const Closing closings[] = {
        { "CLOSE", [] (juce::DialogWindow&, TabbedInfoContent& c) { c.closeButton.triggerClick(); } },
        { "Escape in the page",
          [] (juce::DialogWindow& w, TabbedInfoContent& c) {
              // A peer hands a key to the focused component first and then to its parents, so the
              // focus decides that Escape starts from inside the page.
              c.textView.grabKeyboardFocus();
              // A failed ASSERT leaves only this lambda, not the test, which then goes on to wait
              // for a deletion that does not come and fails there as well.
              ASSERT_NE (w.getPeer(), nullptr);
              w.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
          } },
        { "title bar close button",
          [] (juce::DialogWindow& w, TabbedInfoContent&) {
              ASSERT_NE (w.getCloseButton(), nullptr);
              w.getCloseButton()->triggerClick();
          } },
    };

    for (const auto& closing : closings)
    {
        SCOPED_TRACE (closing.how);

        juce::Component::SafePointer<juce::DialogWindow> window (launchInfoDialog());
        ASSERT_NE (window, nullptr);
        juce::Component::SafePointer<juce::Component> content (window->getContentComponent());
        // A plain pointer, good only while the content lives; nothing may use it once the dialog
        // has been closed.
        auto* info = dynamic_cast<TabbedInfoContent*> (content.getComponent());
        ASSERT_NE (info, nullptr);

        ASSERT_TRUE (windowtest::runUntil ([&] { return window->isShowing(); }));
        EXPECT_TRUE (window->isCurrentlyModal());
        EXPECT_EQ (window->getName(), "Carrovane");
        EXPECT_FALSE (window->isUsingNativeTitleBar());
        EXPECT_TRUE (window->isResizable());
        EXPECT_EQ (window->getTitleBarHeight(), 28);
        EXPECT_EQ (window->findColour (juce::ResizableWindow::backgroundColourId), TabbedInfoContent::kBackground);
        EXPECT_EQ (window->findColour (juce::DocumentWindow::textColourId), TabbedInfoContent::kAccent);
        EXPECT_EQ (info->getBounds().getWidth(), 520);
        EXPECT_EQ (info->getBounds().getHeight(), 500);

        // Every dialog starts on ABOUT, whatever the last one showed.
        EXPECT_EQ (info->getCurrentTab(), 0);
        EXPECT_EQ (info->textView.getText(), InfoPageTexts::about());
        EXPECT_EQ (info->textView.getCaretPosition(), 0);
        // Leaves another page chosen, so that the next round's check for tab 0 would catch a
        // choice carried over between dialogs.
        info->setTab (2);

        closing.close (*window, *info);
        // triggerClick only posts the click, so the message loop has to run before anything
        // closes. Content is watched apart from the window because a window can go without
        // deleting what it held.
        EXPECT_TRUE (windowtest::runUntil ([&] { return window == nullptr && content == nullptr; }));
        EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    }
}

TEST (InfoDialogWindowTest, WindowShrunkToAFewPixelsLeavesNoChildWithANegativeSize)
{
    juce::Component::SafePointer<juce::DialogWindow> window (launchInfoDialog());
    ASSERT_NE (window, nullptr);
    auto* info = dynamic_cast<TabbedInfoContent*> (window->getContentComponent());
    ASSERT_NE (info, nullptr);

    ASSERT_TRUE (windowtest::runUntil ([&] { return window->isShowing(); }));
    window->setResizeLimits (1, 1, 2000, 2000);
    // With a title bar of 28, a height of 40 leaves the content at most 12, under the 16 waited
    // for below; the width of 20 must lose more than 4 to the borders.
    window->setSize (20, 40);
    ASSERT_TRUE (windowtest::runUntil ([&] { return info->getWidth() < 16 && info->getHeight() < 16; }));

    EXPECT_LT (info->getWidth(), 16);
    EXPECT_LT (info->getHeight(), 16);
    for (auto* child : info->getChildren())
    {
        EXPECT_GE (child->getWidth(), 0);
        EXPECT_GE (child->getHeight(), 0);
    }

    // Closed here so that no modal dialog is left over for the next test.
    info->closeButton.triggerClick();
    EXPECT_TRUE (windowtest::runUntil ([&] { return window == nullptr; }));
}

TEST (InfoDialogWindowTest, TheEditorsInfoButtonOpensItAndItOutlivesTheEditor)
{
    // Declared before the processor, so the temporary home is there when the processor is built
    // and goes only after it.
    editortest::ScopedTempHome home;
    WendrelixAudioProcessor processor;
    auto editor = std::make_unique<WendrelixAudioProcessorEditor> (processor);
    editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    editor->setVisible (true);

    editortest::click (editor->infoButton);
    // Read straight after the click with no wait, so the dialog must already be modal when the
    // click returns.
    juce::Component::SafePointer<juce::DialogWindow> window (
        dynamic_cast<juce::DialogWindow*> (juce::Component::getCurrentlyModalComponent()));
    ASSERT_NE (window, nullptr);
    auto* info = dynamic_cast<TabbedInfoContent*> (window->getContentComponent());
    ASSERT_NE (info, nullptr);
    EXPECT_EQ (info->getCurrentTab(), 0);
    ASSERT_TRUE (windowtest::runUntil ([&] { return window->isShowing(); }));

    // The host closes the plug-in window while the dialog is open.
    processor.editorBeingDeleted (editor.get());
    // The processor is told first, while the editor still exists.
    editor.reset();
    // Runs the message loop, so that whatever the editor's deletion left pending takes effect
    // before the dialog is checked.
    windowtest::settle();

    ASSERT_NE (window, nullptr);
    EXPECT_TRUE (window->isShowing());
    // Changing page shows that the dialog's buttons work without the editor; info is still valid
    // because the window was just found alive.
    info->newsButton.triggerClick();
    EXPECT_TRUE (windowtest::runUntil ([&] { return info->getCurrentTab() == 1; }));

    info->closeButton.triggerClick();
    EXPECT_TRUE (windowtest::runUntil ([&] { return window == nullptr; }));
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}
