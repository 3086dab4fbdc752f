// The About / News / Shortcuts content without a window: the page shown and its
// scroll position, the tab marking, the layout down to nothing, and the three
// texts (Shortcuts to the byte, no web address, every line fitting the page).
#include <gtest/gtest.h>

#include "support/PaintProbe.h"
#include "ui/editor/InfoPageTexts.h"
#include "ui/editor/TabbedInfoContent.h"

#include <vector>

namespace
{
// The component is returned straight from its constructor call, so it is built in the caller's
// variable. JUCE components can be neither copied nor moved, so a named local returned from here
// would not compile.
TabbedInfoContent makeContent()
{
    return TabbedInfoContent (InfoPageTexts::about(), InfoPageTexts::news(), InfoPageTexts::shortcuts());
}

// Turns a tab index into its button: 0 is About, 1 is News, 2 is Shortcuts. There is no range
// check, so t must stay within 0 to 2, and the pointer is good only as long as c lives.
juce::TextButton* tabButton (TabbedInfoContent& c, int t)
{
    juce::TextButton* const buttons[] = { &c.aboutButton, &c.newsButton, &c.shortcutsButton };
    return buttons[t];
}

// The text editor scrolls through a Viewport it keeps as a child, so the offset is found by
// searching the children. With no viewport the result is -1, which fails a check for 0 instead of
// passing as "at the top".
int viewTop (juce::TextEditor& e)
{
    for (auto* child : e.getChildren())
        if (auto* viewport = dynamic_cast<juce::Viewport*> (child))
            return viewport->getViewPositionY();
    return -1;
}

juce::StringArray linesOf (const juce::String& text)
{
    // Empty lines are kept as empty strings, so indices match the lines of the page, and a newline
    // at the very end would add one more empty line. The empty last argument means quote marks do
    // not hold a line together.
    juce::StringArray lines;
    lines.addTokens (text, "\n", "");
    return lines;
}
} // namespace

TEST (TabbedInfoContentTest, OpensOnAboutAtTheTopAndEachTabShowsItsPageFromTheTop)
{
    auto content = makeContent();
    EXPECT_EQ (content.getWidth(), 520);
    EXPECT_EQ (content.getHeight(), 500);
    EXPECT_EQ (content.getCurrentTab(), 0);
    EXPECT_EQ (content.textView.getText(), InfoPageTexts::about());
    EXPECT_EQ (content.textView.getCaretPosition(), 0);
    EXPECT_TRUE (content.textView.isReadOnly());
    EXPECT_TRUE (content.textView.isMultiLine());

    // In tab order, so that pages[t] belongs to tabButton (content, t).
    const juce::String pages[] = { InfoPageTexts::about(), InfoPageTexts::news(), InfoPageTexts::shortcuts() };
    const auto accent = TabbedInfoContent::kAccent;

    // Starting from tab 0, each step goes to a different tab, so no click lands on the page
    // already shown. About and News are also reached a second time, after other pages.
    for (int t : { 1, 0, 2, 1, 0 })
    {
        SCOPED_TRACE ("tab " + std::to_string (t));

        // Leave the page shown scrolled to its end first.
        content.textView.moveCaretToEnd();
        // Calling the handler directly runs it at once, with no mouse event or message loop
        // needed.
        tabButton (content, t)->onClick();

        EXPECT_EQ (content.getCurrentTab(), t);
        EXPECT_EQ (content.textView.getText(), pages[t]);
        EXPECT_EQ (content.textView.getCaretPosition(), 0);
        // Checked apart from the caret, because the caret's index does not show how far the view
        // is scrolled.
        EXPECT_EQ (viewTop (content.textView), 0);

        for (int i = 0; i < TabbedInfoContent::kNumPages; ++i)
        {
            auto* b = tabButton (content, i);
            // The marking lies in the colours alone. With t = 1, News has the darkened accent
            // behind full accent text, while the other two have kDark behind half-transparent
            // accent text.
            EXPECT_EQ (b->findColour (juce::TextButton::buttonColourId),
                       i == t ? accent.darker (0.5f) : TabbedInfoContent::kDark);
            EXPECT_EQ (b->findColour (juce::TextButton::textColourOffId), i == t ? accent : accent.withAlpha (0.5f));
            EXPECT_FALSE (b->getClickingTogglesState());
        }
    }

    // The News page is long enough to scroll, so the checks above could fail.
    content.setTab (1);
    content.textView.moveCaretToEnd();
    EXPECT_GT (viewTop (content.textView), 0);

    // A page that does not exist changes nothing.
    content.setTab (3);
    // 3 is the first index past the end and -1 the one before the start. Tab 1 must stay current,
    // so limiting the index to 2 or 0 would fail here.
    content.setTab (-1);
    EXPECT_EQ (content.getCurrentTab(), 1);
}

TEST (TabbedInfoContentTest, LayoutAtFullSizeAndDownToNothing)
{
    auto content = makeContent();
    // The 520 px width less a margin of 8 on both sides leaves 504, or 168 for each button: x = 8,
    // 176 and 344, ending at 512. Downwards, the buttons end at 36, the text runs from 40 to 460
    // and the close button from 464 to 492, with gaps of 4 and a bottom margin of 8.
    EXPECT_EQ (content.aboutButton.getBounds(), juce::Rectangle<int> (8, 8, 168, 28));
    EXPECT_EQ (content.newsButton.getBounds(), juce::Rectangle<int> (176, 8, 168, 28));
    EXPECT_EQ (content.shortcutsButton.getBounds(), juce::Rectangle<int> (344, 8, 168, 28));
    EXPECT_EQ (content.textView.getBounds(), juce::Rectangle<int> (8, 40, 504, 420));
    EXPECT_EQ (content.closeButton.getBounds(), juce::Rectangle<int> (8, 464, 504, 28));

    // Sizes at or below the two margins of 8 together: too small both ways, too narrow only, too
    // low only, exactly 16, and nothing at all.
    const std::pair<int, int> sizes[] = { { 15, 15 }, { 10, 400 }, { 400, 10 }, { 16, 16 }, { 0, 0 }, { 1, 60 } };

    for (auto [w, h] : sizes)
    {
        SCOPED_TRACE (std::to_string (w) + " x " + std::to_string (h));
        content.setSize (w, h);

        // Taking margins and gaps from such small sizes must not leave a child with a negative
        // width or height.
        for (auto* child : content.getChildren())
        {
            EXPECT_GE (child->getWidth(), 0);
            EXPECT_GE (child->getHeight(), 0);
        }

        // The margins use up 16 px in each direction, so one short side is enough to leave the
        // text no area, as the width does at 1 x 60.
        if (w <= 16 || h <= 16)
        {
            EXPECT_TRUE (content.textView.getBounds().isEmpty());
        }

        // Nothing to draw into, and nothing goes wrong drawing it.
        paintprobe::render (content);
    }
}

TEST (TabbedInfoContentTest, MarkerFollowsTheTabAcrossAThirdOfTheWidth)
{
    auto content = makeContent();
    // A test to be called with a pixel's colour, not a colour itself.
    const auto accent = paintprobe::near (TabbedInfoContent::kAccent, 8);

    for (int t = 0; t < TabbedInfoContent::kNumPages; ++t)
    {
        SCOPED_TRACE ("tab " + std::to_string (t));
        content.setTab (t);
        // Calling paint directly draws the content's own graphics without its child buttons and
        // text, so they cannot cover the marker.
        const auto image = paintprobe::render (520, 500, [&] (juce::Graphics& g) { content.paint (g); });

        for (int other = 0; other < TabbedInfoContent::kNumPages; ++other)
        {
            // A third of 520 is 173 in whole pixels, and 4 px off each end leaves 165. The strips
            // start at x = 4, 177 and 350 and fill rows 34 and 35.
            const juce::Rectangle<int> marker (4 + 173 * other, 34, 165, 2);
            // The search is for a pixel that is not accent. The current tab's strip must have
            // none, so it is filled throughout, and the other strips must have at least one.
            // Trimming 2 px from each end keeps the edges out of it.
            EXPECT_EQ (paintprobe::anyPixel (image, marker.reduced (2, 0), [&] (juce::Colour c) { return ! accent (c); }),
                       other != t);
        }
    }
}

TEST (TabbedInfoContentTest, ShortcutsPageIsTheGestureTableLaidOutToTheByte)
{
    // The action holds one string per printed line and needs at least one, since action[0] is read
    // without a check.
    struct Row { const char* gesture; std::vector<const char*> action; };
    struct Section { const char* heading; std::vector<Row> rows; };

    const std::vector<Section> sections = {
        { "KNOBS", { { "Drag", { "Adjust value" } },
                     { "Ctrl + Drag", { "Fine adjust (4 decimals)" } },
                     { "Shift + Drag", { "Broadcast to all heads", "(offset-preserving)" } },
                     { "Shift + Right-Drag", { "Broadcast exact value to all" } },
                     { "Right-Click", { "Copy / Paste this parameter", "Paste to All Heads (if match)" } },
                     { "R + Left-Click", { "Randomize param on other heads" } } } },
        { "TAB COLUMN (empty space)", { { "Right-Click", { "Copy / Paste all params", "in current tab for that head" } } } },
        { "HEAD LABEL", { { "Right-Click", { "Copy / Paste all params", "across ALL tabs for that head" } } } },
        { "PITCH SPINNER", { { "Drag", { "Change pitch (3px = 1 semitone)" } },
                             { "Shift + Drag", { "Broadcast delta to all heads" } },
                             { "Shift + Right-Drag", { "Copy exact pitch to all heads" } },
                             { "Right-Click", { "Copy / Paste menu" } },
                             { "Double-Click", { "Reset to 0" } } } },
        { "COMBO BOXES", { { "Shift + Select", { "Copy selection to all heads" } } } },
        { "TOGGLE BUTTONS", { { "Shift + Click", { "Copy state to all heads" } } } },
        { "TAB SELECTOR", { { "Shift + Dropdown", { "Apply tab to all heads" } },
                            { "Arrow Buttons", { "Cycle through tabs" } } } },
        { "PRESET BAR", { { "Left / Right Arrow", { "Previous / Next preset" } } } },
    };

    // The rules are 43 characters wide, and the actions start after a gesture column of 22.
    const std::string doubleRule (43, '='), singleRule (43, '-'), indent (22, ' ');
    std::string expected = "Shortcuts & Mouse Gestures\n" + doubleRule;

    for (const auto& s : sections)
    {
        expected += "\n\n" + std::string (s.heading) + "\n" + singleRule;

        for (const auto& r : s.rows)
        {
            std::string gesture (r.gesture);
            // Pads with spaces up to the action column: "Drag" gets 18 of them. A gesture longer
            // than 22 would be cut, but the longest here has 18 characters.
            gesture.resize (22, ' ');
            expected += "\n" + gesture + r.action[0];

            // Further action lines have no gesture, so the indent puts them under the first:
            // "(offset-preserving)" stands below "Broadcast to all heads".
            for (size_t i = 1; i < r.action.size(); ++i)
                expected += "\n" + indent + r.action[i];
        }
    }

    // The page ends with the credit line and no newline after it.
    expected += "\n\n" + doubleRule + "\n" + InfoPageTexts::kCreditLine;

    EXPECT_EQ (InfoPageTexts::shortcuts().toStdString(), expected);
    // The expected text above is built with this same constant, so its wording is pinned here
    // separately.
    EXPECT_STREQ (InfoPageTexts::kCreditLine, "Carrovane  |  Ovrel  |  the Carrovane team");
}

TEST (TabbedInfoContentTest, AboutAndNewsNameOnlyUsAndFitThePage)
{
    const auto about = linesOf (InfoPageTexts::about());
    const auto news = linesOf (InfoPageTexts::news());

    EXPECT_EQ (about[0], InfoPageTexts::kCreditLine);
    EXPECT_TRUE (about[1].contains ("1.3.0"));
    EXPECT_TRUE (news[0].startsWith ("Carrovane 1.3.0"));
    // A newline at the end of the News text would make its last line empty and fail this.
    EXPECT_EQ (news[news.size() - 1], about[0]);

    auto content = makeContent();

    for (int page = 0; page < TabbedInfoContent::kNumPages; ++page)
    {
        content.setTab (page);
        const auto text = content.textView.getText();
        SCOPED_TRACE ("page " + std::to_string (page));

        // Pieces of web and mail addresses, looked for in any letter case and on the Shortcuts
        // page as well.
        for (auto* address : { "http", "www.", "://", ".com", ".org", ".net", ".io", "@" })
            EXPECT_FALSE (text.containsIgnoreCase (address)) << address;

        EXPECT_FALSE (text.contains ("\r"));
        EXPECT_FALSE (text.contains ("\t"));

        // At the opening size no line wraps, the page's scroll bar included.
        const auto font = content.textView.getFont();
        // What the 504 px view has left for text after the scroll bar, the left indent and 4 px
        // more.
        const float room = (float) (content.textView.getWidth() - content.textView.getLookAndFeel().getDefaultScrollbarWidth()
                                    - content.textView.getLeftIndent() - 2 * 2);

        for (const auto& line : linesOf (text))
            EXPECT_LE (font.getStringWidthFloat (line), room) << line;
    }
}
