// Building the preset browser's alert windows. Message thread.
#include "ui/editor/PresetDialog.h"

namespace
{
const juce::Colour kDialogFill { 0xff0a0c1au };
const juce::Colour kDialogText { 0xffe8e0d0u };
const juce::Colour kFieldFill { 0xff060914u };
const juce::Colour kFieldText { 0xffe8c878u };
const juce::Colour kFieldAccent { 0xff00c8e0u };

void styleField (juce::TextEditor& editor)
{
    editor.setColour (juce::TextEditor::backgroundColourId, kFieldFill);
    editor.setColour (juce::TextEditor::textColourId, kFieldText);
    editor.setColour (juce::TextEditor::highlightColourId, kFieldAccent.withAlpha (0.35f));
    editor.setColour (juce::TextEditor::outlineColourId, kFieldAccent.withAlpha (0.55f));
    editor.setColour (juce::TextEditor::focusedOutlineColourId, kFieldAccent);
    editor.setColour (juce::CaretComponent::caretColourId, kFieldAccent);
    editor.applyColourToAllText (kFieldText);
}
} // namespace

PresetDialog PresetDialog::notice (const juce::String& title, const juce::String& message, PresetDialogLookAndFeel& style)
{
    PresetDialog d;
    d.title = title;
    d.message = message;
    d.buttons = { { "OK", 1, juce::KeyPress (juce::KeyPress::returnKey) } };
    d.style = &style;
    return d;
}

PresetDialog PresetDialog::question (const juce::String& title, const juce::String& message,
                                     const juce::String& confirmText, PresetDialogLookAndFeel& style)
{
    PresetDialog d;
    d.title = title;
    d.message = message;
    d.buttons = { { confirmText, 1, juce::KeyPress (juce::KeyPress::returnKey) },
                  { "Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey) } };
    d.style = &style;
    return d;
}

std::unique_ptr<juce::AlertWindow> PresetDialog::createWindow (juce::Component* owner) const
{
    auto window = std::make_unique<juce::AlertWindow> (title, message, juce::MessageBoxIconType::NoIcon, owner);
    if (style != nullptr)
    {
        window->setLookAndFeel (style);
        window->setColour (juce::AlertWindow::outlineColourId, style->accent);
    }
    window->setColour (juce::AlertWindow::backgroundColourId, kDialogFill);
    window->setColour (juce::AlertWindow::textColourId, kDialogText);

    for (const auto& field : fields)
    {
        window->addTextEditor (field.name, field.initialText, field.label, false);
        if (auto* editor = window->getTextEditor (field.name))
            styleField (*editor);
    }
    for (const auto& button : buttons)
        window->addButton (button.text, button.result, button.key);
    return window;
}

juce::StringArray PresetDialog::fieldTexts (const juce::AlertWindow& window) const
{
    juce::StringArray texts;
    for (const auto& field : fields)
        texts.add (window.getTextEditorContents (field.name));
    return texts;
}
