// A preset dialog as a real modal window: its look, its title drawn once,
// the keyboard in its first field, its fields as typed, and the button
// pressed reaching the caller once.
#include <gtest/gtest.h>

#include "support/GlyphRecorder.h"
#include "support/WindowTestHelpers.h"
#include "ui/editor/PresetDialog.h"

// Reads the look, colours and default texts back from the open window, then changes the second
// field by code and presses Save, so the callback must deliver one untouched text and one new one.
TEST (PresetDialogWindow, ShowsStyledFieldsAndReportsWhatWasTyped)
{
    PresetDialogLookAndFeel style;
    // The outline colour expected below is this same value, which ties that check to the accent.
    style.accent = juce::Colour (0xffe04020u);

    auto dialog = PresetDialog::question ("Save Preset", "Enter preset name and (optional) folder path:", "Save", style);
    dialog.fields = { { "name", "My Preset", "Preset name:" }, { "category", "Pads/Dark", "Folder:" } };

    int calls = 0, result = -1;
    juce::StringArray typed;
    // The raw pointer is wanted here: with its last argument true, enterModalState makes the
    // framework delete the window once it is dismissed, so a unique_ptr still holding it would
    // delete it twice.
    auto* window = dialog.createWindow().release();
    // The field texts are read inside the callback because the framework runs it before deleting
    // the window; afterwards the pointer dangles.
    window->enterModalState (true, juce::ModalCallbackFunction::create ([&, window] (int r)
    {
        ++calls;
        result = r;
        typed = dialog.fieldTexts (*window);
    }), true);

    ASSERT_TRUE (windowtest::runUntil ([&] { return window->isShowing(); }));
    EXPECT_EQ (windowtest::modalAlert(), window);
    EXPECT_EQ (window->getName(), "Save Preset");
    // Addresses are compared, so the window must use this very object and not a copy with equal
    // colours.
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
    // A password character of 0 means the text is shown as it is, not masked.
    EXPECT_EQ (name->getPasswordCharacter(), 0u);
    EXPECT_NE (windowtest::buttonNamed (*window, "Cancel"), nullptr);

    window->getTextEditor ("category")->setText ("Keys");
    ASSERT_TRUE (windowtest::pressInModalAlert ("Save"));
    EXPECT_EQ (calls, 1);
    EXPECT_EQ (result, 1);
    // The texts come in the order of the fields list: the default name nobody touched, then the
    // folder set above in place of Pads/Dark.
    EXPECT_EQ (typed.joinIntoString ("|"), "My Preset|Keys");
}

namespace
{
// Opens `dialog` as the editor does and returns its window once it is on
// screen; the answer and the typed texts arrive in `result` and `typed`.
juce::AlertWindow* openModal (const PresetDialog& dialog, int& result, juce::StringArray* typed = nullptr)
{
    auto* window = dialog.createWindow().release();
    // The callback keeps references to dialog and result, so both must outlive the window. A
    // temporary dialog will do only while typed is null, since the callback then leaves the dialog
    // alone.
    window->enterModalState (true, juce::ModalCallbackFunction::create ([&dialog, &result, typed, window] (int r)
    {
        result = r;
        if (typed != nullptr)
            *typed = dialog.fieldTexts (*window);
    }), true);
    // Null means the window did not show in time, so callers assert on the pointer before they use
    // it.
    return windowtest::runUntil ([window] { return window->isShowing(); }) ? window : nullptr;
}

} // namespace

// Records the glyphs the window paints and looks up the title and the message's first line by text
// and font, so the counts and distances come from what is really drawn.
TEST (PresetDialogWindow, TitleIsDrawnOnceAboveTheMessage)
{
    PresetDialogLookAndFeel style;
    struct Case { const char* title; const char* message; };
    const Case cases[] = {
        { "Save Preset", "Enter preset name and (optional) folder path:" },
        { "Delete Preset", "Are you sure you want to delete \"Glass\"?\nThis cannot be undone." },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.title);
        int result = -1;
        auto* window = openModal (PresetDialog::question (c.title, c.message, "OK", style), result);
        ASSERT_NE (window, nullptr);

        const auto drawn = uitest::glyphsPaintedBy (*window, false);
        const auto titles = drawn.find (c.title, juce::Font (14.0f, juce::Font::bold));
        // A message may hold a line break and is drawn as several lines, so only the part before
        // the first break is searched for; a message without one is taken whole.
        const auto firstLine = juce::String (c.message).upToFirstOccurrenceOf ("\n", false, false);
        const auto messages = drawn.find (firstLine, style.getAlertWindowMessageFont());
        // A second copy of the title in this font would make this 2. The size is asserted, not
        // just expected, because the lines below index the first element.
        ASSERT_EQ (titles.size(), 1u);
        ASSERT_EQ (messages.size(), 1u);
        EXPECT_GE (messages[0].y - titles[0].y, 14.0f) << "the message starts a line below the title";
        EXPECT_LT (messages[0].y, 10.0f + 24.0f + 24.0f) << "right under it, not further down";

        // Closes this dialog before the next pass opens its own, and while result, a local of this
        // pass that the callback writes to, still exists.
        ASSERT_TRUE (windowtest::pressInModalAlert ("Cancel"));
    }
}

// Types with key presses alone, without setting any text by code, so the result depends on where
// the focus and the selection are when the dialog opens.
TEST (PresetDialogWindow, TypingGoesIntoTheFirstFieldWhoseTextIsSelected)
{
    PresetDialogLookAndFeel style;
    auto dialog = PresetDialog::question ("Save Preset", "Enter preset name and (optional) folder path:", "Save", style);
    dialog.fields = { { "name", "My Preset", "Preset name:" }, { "category", "Pads", "Folder:" } };

    // Stands for no answer yet; the wait after Return ends once the callback overwrites it.
    int result = -1;
    juce::StringArray typed;
    auto* window = openModal (dialog, result, &typed);
    ASSERT_NE (window, nullptr);
    auto* name = window->getTextEditor ("name");
    EXPECT_TRUE (windowtest::runUntil ([name] { return name->hasKeyboardFocus (false); }));
    // With the whole default selected, the first key typed replaces it; otherwise parts of My
    // Preset would remain in the name checked at the end.
    EXPECT_EQ (name->getHighlightedText(), "My Preset");
    windowtest::settle(); // no one types faster than the window's first messages

    // Keys as the window system hands them to the dialog's window.
    auto* peer = window->getPeer();
    ASSERT_NE (peer, nullptr);
    for (auto c : juce::String ("Glass"))
        peer->handleKeyPress (juce::KeyPress (c, {}, c));
    peer->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (windowtest::runUntil ([&result] { return result != -1; }));
    EXPECT_EQ (result, 1);
    EXPECT_EQ (typed.joinIntoString ("|"), "Glass|Pads");
}

TEST (PresetDialogWindow, EachDialogIsAsTallAsWhatItShows)
{
    // Under the message's last line come the first field's label (drawn 14 px
    // above the field), or the buttons after the framework's 20 px margin: no
    // empty band where it kept room for a second copy of the title (34 px).
    PresetDialogLookAndFeel style;
    struct Case
    {
        const char* title;
        const char* lastLine;
        bool withFields;
        float maxGap;   // from the line's baseline
    };
    const Case cases[] = {
        { "Save Preset", "Enter preset name and (optional) folder path:", true, 16.0f },
        { "Delete Preset", "This cannot be undone.", false, 24.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.title);
        // With fields the message is the one line itself; without them a question goes in front,
        // so that the line measured is really the last of two.
        auto dialog = PresetDialog::question (c.title, c.withFields ? juce::String (c.lastLine)
                                                                    : "Are you sure you want to delete \"Glass\"?\n" + juce::String (c.lastLine),
                                              c.withFields ? "Save" : "Delete", style);
        if (c.withFields)
            dialog.fields = { { "name", "My Preset", "Preset name:" }, { "category", "", "Folder:" } };
        int result = -1;
        auto* window = openModal (dialog, result);
        ASSERT_NE (window, nullptr);

        const auto drawn = uitest::glyphsPaintedBy (*window, false);
        const auto lines = drawn.find (c.lastLine, style.getAlertWindowMessageFont());
        ASSERT_EQ (lines.size(), 1u);
        int below = window->getHeight();
        // Finds the top of whatever comes first under the message. A field counts from its label,
        // 14 px higher: one at y 80 gives 66 and wins over a button at y 130, which counts from
        // its own top.
        for (auto* child : window->getChildren())
            if (child->isVisible() && (dynamic_cast<juce::Button*> (child) != nullptr || dynamic_cast<juce::TextEditor*> (child) != nullptr))
                below = juce::jmin (below, dynamic_cast<juce::TextEditor*> (child) != nullptr ? child->getY() - 14 : child->getY());
        const float gap = (float) below - lines[0].y;
        // The gap is taken from the baseline, so it must at least hold the part of the letters
        // that hangs below it.
        EXPECT_GE (gap, style.getAlertWindowMessageFont().getDescent()) << "nothing overlaps the message";
        EXPECT_LE (gap, c.maxGap) << "the first field or the buttons follow right under it";

        // The buttons keep their margin to the window's bottom edge.
        const auto* button = windowtest::buttonNamed (*window, "Cancel");
        ASSERT_NE (button, nullptr);
        EXPECT_LE (window->getHeight() - button->getBottom(), 20);

        ASSERT_TRUE (windowtest::pressInModalAlert ("Cancel"));
    }
}

TEST (PresetDialogWindow, TabGoesThroughTheFieldsThenTheButtonsAndShiftTabGoesBack)
{
    PresetDialogLookAndFeel style;
    auto dialog = PresetDialog::question ("Save Preset", "Enter preset name and (optional) folder path:", "Save", style);
    dialog.fields = { { "name", "My Preset", "Preset name:" }, { "category", "", "Folder:" } };

    int result = -1;
    juce::StringArray typed;
    auto* window = openModal (dialog, result, &typed);
    ASSERT_NE (window, nullptr);
    // Fields and buttons are held as plain components so that one table of steps can name either
    // as the place the focus should reach.
    juce::Component* name = window->getTextEditor ("name");
    juce::Component* category = window->getTextEditor ("category");
    juce::Component* save = windowtest::buttonNamed (*window, "Save");
    juce::Component* cancel = windowtest::buttonNamed (*window, "Cancel");
    ASSERT_TRUE (name != nullptr && category != nullptr && save != nullptr && cancel != nullptr);
    ASSERT_TRUE (windowtest::runUntil ([name] { return name->hasKeyboardFocus (false); }));
    windowtest::settle();

    // Keys as the window system hands them to the dialog's window.
    auto* peer = window->getPeer();
    ASSERT_NE (peer, nullptr);
    const auto type = [peer] (const juce::String& text)
    {
        for (auto c : text)
            peer->handleKeyPress (juce::KeyPress (c, {}, c));
    };
    const juce::KeyPress tab (juce::KeyPress::tabKey), shiftTab (juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier, 0);

    // A name, Tab, a folder: each lands in its own field.
    type ("Glass");
    struct Step
    {
        juce::KeyPress key;
        juce::Component* focused;
        const char* what;
    };
    // The order matters, as each step starts where the one before left the focus: forward to
    // Cancel, back to the name, then once more to the folder.
    const Step steps[] = {
        { tab, category, "Tab from the name" },
        { tab, save, "Tab from the folder" },
        { tab, cancel, "Tab from Save" },
        { shiftTab, save, "Shift+Tab from Cancel" },
        { shiftTab, category, "Shift+Tab from Save" },
        { shiftTab, name, "Shift+Tab from the folder" },
        { tab, category, "Tab from the name again" },
    };
    for (size_t i = 0; i < std::size (steps); ++i)
    {
        SCOPED_TRACE (steps[i].what);
        peer->handleKeyPress (steps[i].key);
        EXPECT_TRUE (windowtest::runUntil ([&] { return steps[i].focused->hasKeyboardFocus (false); }, 5000));
        // Only the first arrival in the folder field types; the later steps pass through again and
        // must leave both texts as they are.
        if (i == 0)
            type ("Pads/Dark");
    }

    // The walk ended in the folder field, so Return is pressed there and not on a button, and
    // still has to give the answer of Save.
    peer->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (windowtest::runUntil ([&result] { return result != -1; }));
    EXPECT_EQ (result, 1);
    EXPECT_EQ (typed.joinIntoString ("|"), "Glass|Pads/Dark");
}
