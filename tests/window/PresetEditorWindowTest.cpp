// The preset bar's real dialogs on a live editor: a save typed into the alert
// window lands on disk, also when the user clicks SAVE and just types, and
// closing the editor takes an open dialog or folder chooser with it, leaving
// every file as it was. The save dialog takes the keyboard also when the
// focus is kept in the editor, as some window managers keep it.
#include <gtest/gtest.h>

#include "processor/PluginProcessor.h"
#include "support/EditorTestHelpers.h"
#include "support/TempHome.h"
#include "support/WindowTestHelpers.h"
#include "ui/editor/PluginEditor.h"
#include "ui/editor/PresetSettings.h"

namespace
{
struct PresetEditorWindow : ::testing::Test
{
    uitest::TempHome home;
    WendrelixAudioProcessor processor;
    std::unique_ptr<WendrelixAudioProcessorEditor> editor = std::make_unique<WendrelixAudioProcessorEditor> (processor);
    juce::File root = editor->presetFolder;
};
} // namespace

TEST_F (PresetEditorWindow, ASaveTypedIntoTheDialogLandsOnDisk)
{
    editortest::setParam (processor, "mix", 0.25f);
    editortest::click (editor->saveButton);
    ASSERT_TRUE (windowtest::runUntil ([] { return windowtest::modalAlert() != nullptr; }));

    auto* alert = windowtest::modalAlert();
    EXPECT_EQ (alert->getName(), "Save Preset");
    EXPECT_EQ (alert->getTextEditorContents ("name"), "My Preset");
    alert->getTextEditor ("name")->setText ("Glass");
    alert->getTextEditor ("category")->setText ("Pads");
    ASSERT_TRUE (windowtest::pressInModalAlert ("Save"));

    const auto saved = root.getChildFile ("Pads/Glass.xml");
    EXPECT_TRUE (saved.existsAsFile());
    EXPECT_EQ (editor->presetNameButton.getButtonText(), "Glass");
    EXPECT_EQ (processor.lastPresetPath, saved.getFullPathName());
}

TEST_F (PresetEditorWindow, ClickingSaveAndTypingANameSavesUnderThatName)
{
    const auto old = root.getChildFile ("Old.xml");
    old.replaceWithText ("<Parameters/>");
    editor->loadPreset (old);
    editortest::setParam (processor, "mix", 0.25f);

    // The editor in a window of its own, as a host shows it.
    editor->addToDesktop (0);
    editor->setVisible (true);
    ASSERT_TRUE (windowtest::runUntil ([this] { return editor->isShowing(); }));
    auto* peer = editor->getPeer();
    ASSERT_NE (peer, nullptr);

    const auto at = editor->getLocalPoint (&editor->saveButton, editor->saveButton.getLocalBounds().getCentre()).toFloat();
    for (auto mods : { juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), juce::ModifierKeys() })
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, mods,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
    ASSERT_TRUE (windowtest::runUntil ([] { return windowtest::modalAlert() != nullptr; }));
    windowtest::settle();

    // The keys arrive at the editor's window, which still has the system's
    // focus when no window manager hands it to the dialog.
    for (auto c : juce::String ("Glass"))
        peer->handleKeyPress (juce::KeyPress (c, {}, c));
    peer->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (windowtest::runUntil ([] { return windowtest::modalAlert() == nullptr; }));

    EXPECT_TRUE (root.getChildFile ("Glass.xml").existsAsFile());
    EXPECT_EQ (old.loadFileAsString(), "<Parameters/>") << "the loaded preset is not overwritten";
    EXPECT_EQ (editor->presetNameButton.getButtonText(), "Glass");
}

TEST_F (PresetEditorWindow, TheSaveDialogTakesTheKeysWhileTheFocusIsKeptInTheEditor)
{
    editor->addToDesktop (0);
    editor->setVisible (true);
    ASSERT_TRUE (windowtest::runUntil ([this] { return editor->isShowing(); }));
    auto* editorPeer = editor->getPeer();
    ASSERT_NE (editorPeer, nullptr);

    editortest::click (editor->saveButton);
    ASSERT_TRUE (windowtest::runUntil ([] { auto* a = windowtest::modalAlert(); return a != nullptr && a->isShowing(); }));
    auto* alert = windowtest::modalAlert();
    auto* name = alert->getTextEditor ("name");
    ASSERT_NE (name, nullptr);
    windowtest::settle();

    // The focus moves into the editor, as a window manager that keeps it
    // there makes it, undoing the dialog's own request for it. Checked before
    // the message loop runs again: left alone, the framework hands the focus
    // back to the modal dialog with a request of its own.
    auto& inEditor = editor->presetNameButton;
    inEditor.grabKeyboardFocus();
    ASSERT_TRUE (inEditor.hasKeyboardFocus (false));
    ASSERT_FALSE (name->hasKeyboardFocus (false));

    // Brought to the front (as when the manager raises it), the dialog asks
    // again: the name field has the focus with its text selected.
    alert->toFront (false);
    EXPECT_TRUE (name->hasKeyboardFocus (false)) << "asked for again when the dialog comes to the front";
    EXPECT_EQ (name->getHighlightedText(), "My Preset");

    // Keys at the editor's window while the focus is in the editor go into
    // the field all the same, over its selected text.
    inEditor.grabKeyboardFocus();
    ASSERT_TRUE (inEditor.hasKeyboardFocus (false));
    for (auto c : juce::String ("Glass"))
        editorPeer->handleKeyPress (juce::KeyPress (c, {}, c));
    EXPECT_EQ (name->getText(), "Glass");
    editorPeer->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (windowtest::runUntil ([] { return windowtest::modalAlert() == nullptr; }, 5000));

    EXPECT_TRUE (root.getChildFile ("Glass.xml").existsAsFile());
    editor->removeFromDesktop();
}

TEST_F (PresetEditorWindow, ClosingTheEditorTakesItsDialogsAlong)
{
    const auto preset = root.getChildFile ("Keep.xml");
    preset.replaceWithText ("<Parameters/>");
    editor->loadPreset (preset);

    editortest::click (editor->deleteButton);
    ASSERT_TRUE (windowtest::runUntil ([] { return windowtest::modalAlert() != nullptr; }));
    editor.reset();
    EXPECT_TRUE (windowtest::runUntil ([] { return juce::Component::getNumCurrentlyModalComponents() == 0; }));
    EXPECT_TRUE (preset.existsAsFile());

    editor = std::make_unique<WendrelixAudioProcessorEditor> (processor);
    editortest::click (editor->folderButton);
    ASSERT_TRUE (windowtest::runUntil ([] { return juce::Component::getNumCurrentlyModalComponents() == 1; }));
    auto* chooser = dynamic_cast<juce::FileChooserDialogBox*> (juce::Component::getCurrentlyModalComponent());
    ASSERT_NE (chooser, nullptr) << "the framework's own browser";
    EXPECT_EQ (chooser->getName(), "Choose Preset Folder  (select folder or any preset inside it)");
    editor.reset();
    EXPECT_TRUE (windowtest::runUntil ([] { return juce::Component::getNumCurrentlyModalComponents() == 0; }));

    SettingsFile settings (PresetSettings::settingsFile());
    EXPECT_FALSE (settings.containsKey (PresetSettings::kFolderKey));
}

TEST_F (PresetEditorWindow, TheRealMenuLoadsWhatIsPickedAndGoesWithTheEditor)
{
    for (auto* name : { "d.xml", "e.xml" })
        root.getChildFile (name).replaceWithText ("<Parameters><PARAM id=\"mix\" value=\"0.4\"/></Parameters>");

    juce::Component* menu = nullptr;
    const auto menuOpen = [&]
    {
        menu = juce::Component::getCurrentlyModalComponent();
        return menu != nullptr && menu->isShowing();
    };

    editortest::click (editor->presetNameButton);
    ASSERT_TRUE (windowtest::runUntil (menuOpen));
    EXPECT_EQ (&menu->getLookAndFeel(), &editor->presetLnf);

    // Down to the first preset below the header, then Return.
    menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    // The answer arrives after the menu has closed.
    EXPECT_TRUE (windowtest::runUntil ([&] { return editor->presetNameButton.getButtonText() == "d"; }));
    EXPECT_FLOAT_EQ (editortest::raw (processor, "mix"), 0.4f);

    editortest::click (editor->presetNameButton);
    ASSERT_TRUE (windowtest::runUntil (menuOpen));
    editor.reset();
    EXPECT_TRUE (windowtest::runUntil ([] { return juce::Component::getNumCurrentlyModalComponents() == 0; }));
}
