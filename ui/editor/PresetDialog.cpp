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

// The alert window of a dialog with fields: what is typed goes into its first
// field, which opens with its text selected.
class FieldDialogWindow : public juce::AlertWindow
{
public:
    FieldDialogWindow (const juce::String& title, const juce::String& message, juce::Component* owner,
                       const juce::String& firstFieldName)
        : juce::AlertWindow (title, message, juce::MessageBoxIconType::NoIcon, owner), firstField (firstFieldName)
    {
    }

    // The first field is first in the Tab order, so any focus the window is
    // given goes to it; it opens with its text selected, ready to be typed over.
    void takeFirstFieldFirst()
    {
        if (auto* field = getTextEditor (firstField))
            field->setHighlightedRegion ({ 0, field->getTotalNumChars() });
    }

    // The framework asks for the focus when the window is shown, before an
    // X11 window is on screen and can have it; asked again once it is there.
    void broughtToFront() override
    {
        juce::AlertWindow::broughtToFront();
        if (auto* field = getTextEditor (firstField); field != nullptr && isShowing() && ! holdsFocus())
            field->grabKeyboardFocus();
    }

    // The framework keeps room for the title above the message and again
    // for the message's first lines, which the style leaves out: what lies
    // below the message moves up by that much, and the window is that much
    // shorter. Run after the framework laid the window out.
    void fitToContent()
    {
        auto* style = dynamic_cast<PresetDialogLookAndFeel*> (&getLookAndFeel());
        if (style == nullptr)
            return;
        const int band = juce::roundToInt (style->titleLinesHeight (getName()));
        if (band <= 0)
            return;
        for (auto* child : getChildren())
            if (dynamic_cast<juce::Button*> (child) != nullptr || dynamic_cast<juce::TextEditor*> (child) != nullptr)
                child->setTopLeftPosition (child->getX(), child->getY() - band);
        setBounds (getBounds().withSizeKeepingCentre (getWidth(), getHeight() - band));
    }

    void lookAndFeelChanged() override
    {
        juce::AlertWindow::lookAndFeelChanged();
        fitToContent();
    }

    // Keys reach a modal window even while another window of the process
    // keeps the system's focus; those that are no button's shortcut are typing.
    bool keyPressed (const juce::KeyPress& key) override
    {
        if (juce::AlertWindow::keyPressed (key))
            return true;

        auto* field = getTextEditor (firstField);
        return field != nullptr && ! holdsFocus() && field->keyPressed (key);
    }

private:
    juce::String firstField;

    bool holdsFocus() const
    {
        auto* focused = getCurrentlyFocusedComponent();
        return focused != nullptr && isParentOf (focused);
    }
};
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
    auto window = std::make_unique<FieldDialogWindow> (title, message, owner,
                                                       fields.empty() ? juce::String() : fields.front().name);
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

    // The framework gives every button the first place in the Tab order, so
    // Tab went from the name to the buttons and only then to the folder. The
    // fields come first, in order, then the buttons.
    int order = 0;
    for (const auto& field : fields)
        if (auto* editor = window->getTextEditor (field.name))
            editor->setExplicitFocusOrder (++order);
    for (auto* child : window->getChildren())
        if (auto* b = dynamic_cast<juce::Button*> (child))
            b->setExplicitFocusOrder (++order);

    window->takeFirstFieldFirst();
    window->fitToContent();
    return window;
}

juce::StringArray PresetDialog::fieldTexts (const juce::AlertWindow& window) const
{
    juce::StringArray texts;
    for (const auto& field : fields)
        texts.add (window.getTextEditorContents (field.name));
    return texts;
}
