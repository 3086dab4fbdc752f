#pragma once
// One of the preset browser's dialogs (save, replace, delete, a failure) as
// plain data, and the alert window it becomes in the preset dialogs' colours.
// The editor shows it through a seam, so tests read the request and answer it
// without a display. Message thread.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

#include "ui/controls/PresetDialogLookAndFeel.h"

struct PresetDialog
{
    struct Field
    {
        juce::String name, initialText, label;
    };

    struct Button
    {
        juce::String text;
        int result;
        juce::KeyPress key;
    };

    juce::String title, message;
    std::vector<Field> fields;
    std::vector<Button> buttons;
    PresetDialogLookAndFeel* style = nullptr;

    // A window with one "OK" button (result 1, Return).
    static PresetDialog notice (const juce::String& title, const juce::String& message, PresetDialogLookAndFeel& style);

    // A window asking a yes/no question: `confirmText` (1, Return) and "Cancel" (0, Escape).
    static PresetDialog question (const juce::String& title, const juce::String& message,
                                  const juce::String& confirmText, PresetDialogLookAndFeel& style);

    // The alert window this describes, centred over `owner` when given.
    std::unique_ptr<juce::AlertWindow> createWindow (juce::Component* owner = nullptr) const;

    // The texts of this dialog's fields in a window made by createWindow.
    juce::StringArray fieldTexts (const juce::AlertWindow&) const;
};
