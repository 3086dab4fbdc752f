// The About / News / Shortcuts dialog: construction, page switching, painting,
// layout and the modal window that shows it. Message thread.

#include "ui/editor/TabbedInfoContent.h"

// Builds a three-page text dialog and opens it in its own modal window. The page strings are
// stored at construction; setTab puts the chosen one into the single text view, recolours the tab
// buttons and records the page in currentTab, from which paint places the marker. launch hands the
// content to a dialog window that owns it, and closeDialog ends that window's modal state, after
// which both are deleted.
const juce::Colour TabbedInfoContent::kBackground { 0xff080c10u };
const juce::Colour TabbedInfoContent::kAccent { 0xff00c8e0u };
const juce::Colour TabbedInfoContent::kText { 0xffb0c8d0u };
const juce::Colour TabbedInfoContent::kDark { 0xff04050cu };

TabbedInfoContent::TabbedInfoContent (const juce::String& about, const juce::String& news,
                                      const juce::String& shortcuts)
    : pageTexts { about, news, shortcuts }
{
    juce::TextButton* const tabs[] = { &aboutButton, &newsButton, &shortcutsButton };

    for (int t = 0; t < kNumPages; ++t)
    {
        auto& b = *tabs[t];
        b.setColour (juce::TextButton::buttonColourId, kDark);
        b.setColour (juce::TextButton::buttonOnColourId, kAccent.darker (0.6f));
        b.setColour (juce::TextButton::textColourOffId, kAccent.withAlpha (0.6f));
        b.setColour (juce::TextButton::textColourOnId, kAccent);
        // A click doesn't toggle a tab button, so all three stay in the off state and setTab shows
        // the current one by changing their off colours.
        b.setClickingTogglesState (false);
        b.onClick = [this, t] { setTab (t); };
        addAndMakeVisible (b);
    }

    textView.setMultiLine (true, true);
    textView.setReadOnly (true);
    textView.setScrollbarsShown (true);
    textView.setColour (juce::TextEditor::backgroundColourId, kBackground);
    textView.setColour (juce::TextEditor::textColourId, kText);
    textView.setColour (juce::TextEditor::outlineColourId, kAccent.withAlpha (0.4f));
    textView.setColour (juce::TextEditor::focusedOutlineColourId, kAccent);
    textView.setColour (juce::ScrollBar::thumbColourId, kAccent.withAlpha (0.5f));
    textView.setFont (juce::Font (juce::Font::getDefaultMonospacedFontName(), 13.0f, juce::Font::plain));
    addAndMakeVisible (textView);

    closeButton.setColour (juce::TextButton::buttonColourId, kDark);
    closeButton.setColour (juce::TextButton::textColourOffId, kAccent);
    closeButton.onClick = [this] { closeDialog(); };
    addAndMakeVisible (closeButton);

    setTab (0);
    // Sizing comes last because it calls resized, which places the children set up above.
    setSize (kWidth, kHeight);
}

void TabbedInfoContent::setTab (int t)
{
    // t indexes pageTexts and currentTab feeds paint, so a page out of range is turned away before
    // either is touched.
    if (t < 0 || t >= kNumPages)
        return;

    currentTab = t;
    textView.setText (pageTexts[t], juce::dontSendNotification);
    textView.setCaretPosition (0);

    // Moving the caret up from the end of a long page leaves the page's top
    // margin scrolled away; show the page from its very top.
    textView.scrollEditorToPositionCaret (textView.getLeftIndent(),
                                          textView.getTopIndent() + textView.getCaretRectangle().getY());

    juce::TextButton* const tabs[] = { &aboutButton, &newsButton, &shortcutsButton };

    for (int i = 0; i < kNumPages; ++i)
    {
        const bool selected = i == t;
        tabs[i]->setColour (juce::TextButton::buttonColourId, selected ? kAccent.darker (0.5f) : kDark);
        tabs[i]->setColour (juce::TextButton::textColourOffId, selected ? kAccent : kAccent.withAlpha (0.5f));
    }

    // A button repaints itself when its colour changes; this call is for the marker, which paint
    // draws.
    repaint();
}

void TabbedInfoContent::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();

    g.fillAll (kBackground);

    g.setColour (kAccent.withAlpha (0.6f));
    g.drawRoundedRectangle (1.0f, 1.0f, (float) juce::jmax (0, w - 2), (float) juce::jmax (0, h - 2), 4.0f, 1.0f);

    // The marker spans a third of the whole width, so it sits a little off the
    // buttons, which share the width inside an 8-pixel margin.
    const int third = w / 3;
    // At a width of 520 a third is 173, so page 1's marker starts at 173 + 4 = 177 and is 173 - 8
    // = 165 wide.
    g.setColour (kAccent);
    g.fillRect (third * currentTab + 4, 34, juce::jmax (0, third - 8), 2);
}

void TabbedInfoContent::resized()
{
    auto area = getLocalBounds().reduced (8);
    area.setSize (juce::jmax (0, area.getWidth()), juce::jmax (0, area.getHeight()));

    // Each strip is cut from what the earlier ones left, and jmin lets it shrink in a low window.
    // At 520 x 500 the area is 504 x 484, so the text gets 484 - 2 * (28 + 4) = 420 pixels of
    // height.
    closeButton.setBounds (area.removeFromBottom (juce::jmin (28, area.getHeight())));
    area.removeFromBottom (juce::jmin (4, area.getHeight()));

    auto row = area.removeFromTop (juce::jmin (28, area.getHeight()));
    area.removeFromTop (juce::jmin (4, area.getHeight()));

    const int third = row.getWidth() / 3;
    aboutButton.setBounds (row.removeFromLeft (third));
    newsButton.setBounds (row.removeFromLeft (third));
    // Takes the division's remainder too: a row 505 wide splits into 168, 168 and 169.
    shortcutsButton.setBounds (row);

    textView.setBounds (area);
}

void TabbedInfoContent::closeDialog()
{
    // Outside a dialog window this does nothing. The deletion follows later from the message loop,
    // so the CLOSE button still exists when its click handler returns.
    if (auto* window = findParentComponentOfClass<juce::DialogWindow>())
        window->exitModalState (0);
}

juce::DialogWindow* TabbedInfoContent::launch (const juce::String& about, const juce::String& news,
                                               const juce::String& shortcuts)
{
    juce::DialogWindow::LaunchOptions options;
    options.content.setOwned (new TabbedInfoContent (about, news, shortcuts));
    options.dialogTitle = "Carrovane";
    options.dialogBackgroundColour = kBackground;
    options.escapeKeyTriggersCloseButton = true;
    // JUCE has to draw the title bar itself for the text colour and the height set below to apply.
    options.useNativeTitleBar = false;
    options.resizable = true;
    options.componentToCentreAround = nullptr;

    auto* window = options.launchAsync();

    if (window != nullptr)
    {
        window->setColour (juce::ResizableWindow::backgroundColourId, kBackground);
        window->setColour (juce::DocumentWindow::textColourId, kAccent);
        window->setTitleBarHeight (28);

        // The window was sized around the content for the default title bar;
        // give the content its full size again under the taller one.
        window->setContentComponentSize (kWidth, kHeight);
    }

    // The window deletes itself once dismissed, so the caller must neither delete it nor use the
    // pointer after that.
    return window;
}
