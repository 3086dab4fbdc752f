// FOLDER with no desktop dialog helper installed: the framework's own browser
// opens on a preset folder holding names that are not UTF-8 (Latin-1 ones from
// old archives, cut sequences), lists it without crashing and without
// offering those names, and a good folder picked with the mouse is taken.
#include <gtest/gtest.h>

#include "processor/PluginProcessor.h"
#include "support/RawNames.h"
#include "support/TempHome.h"
#include "support/WindowTestHelpers.h"
#include "ui/editor/PluginEditor.h"
#include "ui/editor/PresetSettings.h"

#include <functional>
#include <set>
#include <string>

namespace
{
template <typename Type>
Type* findChild (juce::Component& parent, const std::function<bool (Type&)>& matches = [] (Type&) { return true; })
{
    for (auto* child : parent.getChildren())
    {
        if (auto* c = dynamic_cast<Type*> (child); c != nullptr && matches (*c))
            return c;
        if (auto* inner = findChild<Type> (*child, matches))
            return inner;
    }
    return nullptr;
}

// Mouse presses at `at` (in the window's coordinates) through the window's
// peer, as the X server delivers them; two make a double click. Each event
// carries its own time, 20 ms after the one before, as the server stamps
// them: a loaded machine that holds the test up between two presses must
// not turn a double click into two single ones.
void pressAt (juce::ComponentPeer& peer, juce::Point<float> at, int presses = 1)
{
    auto time = juce::Time::currentTimeMillis();
    for (int i = 0; i < presses; ++i)
        for (auto mods : { juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), juce::ModifierKeys() })
            peer.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, mods,
                                   juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                   time += 20);
}

void pressOn (juce::Component& window, juce::Component& target, juce::Rectangle<int> area, int presses = 1)
{
    auto* peer = window.getPeer();
    ASSERT_NE (peer, nullptr);
    pressAt (*peer, window.getLocalPoint (&target, area.getCentre()).toFloat(), presses);
}

struct FolderChooserWindow : ::testing::Test
{
    uitest::TempHome home;
    WendrelixAudioProcessor processor;
    std::unique_ptr<WendrelixAudioProcessorEditor> editor = std::make_unique<WendrelixAudioProcessorEditor> (processor);
    juce::File root = editor->presetFolder;

    // What the browser shows of `folder` once it has read it: the raw bytes
    // of every name it offers.
    static std::set<std::string> listed (juce::FileBrowserComponent& browser, const juce::File& folder)
    {
        auto& list = browser.getDisplayComponent()->directoryContentsList;
        EXPECT_TRUE (windowtest::runUntil ([&] { return list.getDirectory() == folder && ! list.isStillLoading(); }))
            << "the browser reads " << folder.getFullPathName();
        std::set<std::string> names;
        for (int i = 0; i < list.getNumFiles(); ++i)
            names.insert (list.getFile (i).getFileName().toRawUTF8());
        return names;
    }
};
} // namespace

TEST_F (FolderChooserWindow, TheFrameworksBrowserOffersOnlyNamesItCanHoldAndTakesTheOnePicked)
{
    const std::string good = "Sons \xc3\xa0 la carte", latin1 = "Sons \xe0 la carte";
    const std::string longTail (200, 'a');
    for (const auto& name : { latin1 + "/p.xml", latin1 + ".xml", "x\xe0 " + longTail + ".xml", "x\x80" + longTail + "/p.xml",
                              std::string ("Pad\xe2/p.xml"), good + "/p.xml", good + "/Sons \xe0 l'envers.xml",
                              std::string ("Pad.xml") })
        rawnames::make (root, name, "<Parameters/>");
    const auto sibling = root.getChildFile (juce::String (juce::CharPointer_UTF8 (good.c_str())));
    ASSERT_TRUE (sibling.isDirectory());

    editor->addToDesktop (0);
    editor->setVisible (true);
    ASSERT_TRUE (windowtest::runUntil ([this] { return editor->isShowing(); }));
    pressOn (*editor, editor->folderButton, editor->folderButton.getLocalBounds());

    juce::FileChooserDialogBox* dialog = nullptr;
    ASSERT_TRUE (windowtest::runUntil ([&] {
        dialog = dynamic_cast<juce::FileChooserDialogBox*> (juce::Component::getCurrentlyModalComponent());
        return dialog != nullptr && dialog->isShowing();
    })) << "the framework's own browser (no desktop dialog helper here)";
    auto* browser = findChild<juce::FileBrowserComponent> (*dialog);
    ASSERT_NE (browser, nullptr);
    auto* rows = dynamic_cast<juce::FileListComponent*> (browser->getDisplayComponent());
    ASSERT_NE (rows, nullptr);

    EXPECT_EQ (listed (*browser, root), (std::set<std::string> { good, "Pad.xml" }));

    // A double click on the good folder's row opens it; OK takes it.
    auto& list = browser->getDisplayComponent()->directoryContentsList;
    int row = -1;
    for (int i = 0; i < list.getNumFiles(); ++i)
        if (list.getFile (i) == sibling)
            row = i;
    ASSERT_GE (row, 0);
    rows->scrollToEnsureRowIsOnscreen (row);
    windowtest::settle();
    pressOn (*dialog, *rows, rows->getRowPosition (row, true), 2);
    EXPECT_EQ (listed (*browser, sibling), (std::set<std::string> { "p.xml" }));

    auto* ok = findChild<juce::TextButton> (*dialog, [] (juce::TextButton& b) { return b.getButtonText() == "Open"; });
    ASSERT_NE (ok, nullptr);
    ASSERT_TRUE (windowtest::runUntil ([ok] { return ok->isEnabled(); }));
    pressOn (*dialog, *ok, ok->getLocalBounds());
    ASSERT_TRUE (windowtest::runUntil ([] { return juce::Component::getNumCurrentlyModalComponents() == 0; }));

    // The answer arrives after the browser has closed.
    EXPECT_TRUE (windowtest::runUntil ([&] { return editor->presetFolder == sibling; }, 5000))
        << editor->presetFolder.getFullPathName();
    EXPECT_EQ (editor->settings.getValue (PresetSettings::kFolderKey), sibling.getFullPathName());
    editor->removeFromDesktop();
}
