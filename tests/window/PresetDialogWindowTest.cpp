// A preset dialog as a real modal window: its look, its fields as typed, and
// the button pressed reaching the caller once.
#include <gtest/gtest.h>

#include "support/WindowTestHelpers.h"
#include "ui/editor/PresetDialog.h"

TEST (PresetDialogWindow, ShowsStyledFieldsAndReportsWhatWasTyped)
{
    PresetDialogLookAndFeel style;
    style.accent = juce::Colour (0xffe04020u);

    auto dialog = PresetDialog::question ("Save Preset", "Enter preset name and (optional) folder path:", "Save", style);
    dialog.fields = { { "name", "My Preset", "Preset name:" }, { "category", "Pads/Dark", "Folder:" } };

    int calls = 0, result = -1;
    juce::StringArray typed;
    auto* window = dialog.createWindow().release();
    window->enterModalState (true, juce::ModalCallbackFunction::create ([&, window] (int r)
    {
        ++calls;
        result = r;
        typed = dialog.fieldTexts (*window);
    }), true);

    ASSERT_TRUE (windowtest::runUntil ([&] { return window->isShowing(); }));
    EXPECT_EQ (windowtest::modalAlert(), window);
    EXPECT_EQ (window->getName(), "Save Preset");
    EXPECT_EQ (&window->getLookAndFeel(), &style);
    EXPECT_EQ (window->findColour (juce::AlertWindow::backgroundColourId), juce::Colour (0xff0a0c1au));
    EXPECT_EQ (window->findColour (juce::AlertWindow::textColourId), juce::Colour (0xffe8e0d0u));
    EXPECT_EQ (window->findColour (juce::AlertWindow::outlineColourId), juce::Colour (0xffe04020u));

    auto* name = window->getTextEditor ("name");
    ASSERT_NE (name, nullptr);
    EXPECT_EQ (name->getText(), "My Preset");
    EXPECT_EQ (name->findColour (juce::TextEditor::backgroundColourId), juce::Colour (0xff060914u));
    EXPECT_EQ (name->findColour (juce::TextEditor::textColourId), juce::Colour (0xffe8c878u));
    EXPECT_EQ (name->findColour (juce::TextEditor::focusedOutlineColourId), juce::Colour (0xff00c8e0u));
    EXPECT_EQ (name->getPasswordCharacter(), 0u);
    EXPECT_NE (windowtest::buttonNamed (*window, "Cancel"), nullptr);

    window->getTextEditor ("category")->setText ("Keys");
    ASSERT_TRUE (windowtest::pressInModalAlert ("Save"));
    EXPECT_EQ (calls, 1);
    EXPECT_EQ (result, 1);
    EXPECT_EQ (typed.joinIntoString ("|"), "My Preset|Keys");
}
