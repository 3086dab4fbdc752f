// Gallery page of the About / News / Shortcuts dialog's content: each page at
// the opening size, News scrolled to its end, and a shrunken dialog.
#include "Gallery.h"

#include "ui/editor/InfoPageTexts.h"
#include "ui/editor/TabbedInfoContent.h"

namespace
{
TabbedInfoContent& content (gallery::Sheet& s, int w, int h, const juce::String& caption, int tab)
{
    auto& c = s.add (std::make_unique<TabbedInfoContent> (InfoPageTexts::about(), InfoPageTexts::news(),
                                                          InfoPageTexts::shortcuts()),
                     w, h, caption);
    c.setTab (tab);
    return c;
}

void buildInfoDialog (gallery::Sheet& s)
{
    s.newRow ("Pages at 520 x 500");
    content (s, TabbedInfoContent::kWidth, TabbedInfoContent::kHeight, "ABOUT", 0);
    content (s, TabbedInfoContent::kWidth, TabbedInfoContent::kHeight, "NEWS", 1);
    content (s, TabbedInfoContent::kWidth, TabbedInfoContent::kHeight, "SHORTCUTS", 2);

    s.newRow ("Scrolled and shrunk");
    content (s, TabbedInfoContent::kWidth, TabbedInfoContent::kHeight, "NEWS at its end", 1).textView.moveCaretToEnd();
    content (s, 300, 200, "300 x 200, SHORTCUTS", 2);
    content (s, 60, 40, "60 x 40", 0);
}
} // namespace

static gallery::Registrar infoDialog ("editor-info-dialog", buildInfoDialog);
