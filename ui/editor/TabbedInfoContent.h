#pragma once
// The About / News / Shortcuts dialog: three tab buttons over a read-only
// monospaced text page and a CLOSE button, shown in a modal dialog window that
// owns it. Message thread; pixels.

#include <juce_gui_basics/juce_gui_basics.h>

class TabbedInfoContent : public juce::Component
{
public:
    static constexpr int kNumPages = 3; // 0 ABOUT, 1 NEWS, 2 SHORTCUTS
    static constexpr int kWidth = 520;   // size at opening
    static constexpr int kHeight = 500;

    static const juce::Colour kBackground; // B
    static const juce::Colour kAccent;     // A
    static const juce::Colour kText;       // T
    static const juce::Colour kDark;       // D

    TabbedInfoContent (const juce::String& about, const juce::String& news, const juce::String& shortcuts);

    juce::TextButton aboutButton { "ABOUT" };
    juce::TextButton newsButton { "NEWS" };
    juce::TextButton shortcutsButton { "SHORTCUTS" };
    juce::TextEditor textView;
    juce::TextButton closeButton { "CLOSE" };

    // Shows page t and marks its button; a page outside 0..2 is ignored.
    void setTab (int t);
    int getCurrentTab() const noexcept { return currentTab; }

    void paint (juce::Graphics&) override;
    void resized() override;

    // Opens the three pages in a modal dialog window that owns and deletes the
    // content when dismissed (CLOSE, Escape or the title bar's close button).
    // Nothing in the window refers back to its caller, which may go away first.
    static juce::DialogWindow* launch (const juce::String& about, const juce::String& news,
                                       const juce::String& shortcuts);

private:
    void closeDialog();

    juce::String pageTexts[kNumPages];
    int currentTab = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TabbedInfoContent)
};
