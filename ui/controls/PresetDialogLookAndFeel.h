// Style of the preset save and delete dialogs: their alert box, buttons and
// text editors, in the dialog's accent. Message thread; pixels.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/controls/Palette.h"

class PresetDialogLookAndFeel : public juce::LookAndFeel_V4
{
public:
    PresetDialogLookAndFeel() = default;

    // The delete dialog's instance is red; "Cancel" keeps its grey-blue in any accent.
    juce::Colour accent { kAccentColour };

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                       juce::TextLayout&) override;
    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;

    // The alert box itself, for a window of the given bounds and title; the
    // message layout goes below the title inside textArea.
    void drawDialogBox (juce::Graphics&, juce::Rectangle<int> bounds, const juce::String& title,
                        const juce::Rectangle<int>& textArea, juce::TextLayout&) const;

    static bool isCancelText (const juce::String& text) { return text.equalsIgnoreCase ("Cancel"); }

    // An alert window's layout holds its title above its message; the
    // message alone, moved to the top, for a title drawn separately.
    juce::TextLayout messageOnly (const juce::TextLayout& layout, const juce::String& title);

    // How far down an alert window's layout starts its message: the height
    // of the title's lines and the blank line under them, which the window
    // also keeps room for and this style leaves out.
    float titleLinesHeight (const juce::String& title);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetDialogLookAndFeel)
};
