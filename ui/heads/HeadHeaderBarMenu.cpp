// Header bar: the head copy/paste menu on a column's title row, built in one
// function and handled in another. Message thread.
#include "ui/heads/HeadHeaderBar.h"

#include "ui/heads/HeadStripInner.h"
#include "ui/heads/PluginClipboard.h"

namespace
{
// Height band of the title row in the bar's own pixels. mouseDown counts both ends as inside, so y
// = 18 and y = 34 still open the menu.
constexpr int kTitleTop = 18, kTitleBottom = 34;
}

juce::PopupMenu HeadHeaderBar::buildHeadMenu (int column) const
{
    const auto head = juce::String (column + 1);
    // With nothing copied yet, both paste items are still listed but greyed out.
    const bool headPaste = PluginClipboard::sHasHead;

    juce::PopupMenu menu;
    menu.addItem (copyHeadItem, "Copy HEAD " + head + " params", true);
    menu.addItem (pasteHeadItem, "Paste HEAD " + head + " params", headPaste);
    menu.addItem (pasteHeadAllItem, "Paste HEAD to All Heads", headPaste);
    return menu;
}

// headPaste is the clipboard state from when the menu opened, matching what was greyed out, while
// the values are read only now. JUCE reports 0 for a dismissed menu, an ID no item may have, so no
// branch runs. Pasting to all includes the clicked column itself.
void HeadHeaderBar::handleHeadMenuResult (int result, int column, bool headPaste)
{
    auto& tree = processor.apvts;

    if (result == copyHeadItem)
        PluginClipboard::copyHead (tree, column);
    else if (result == pasteHeadItem && headPaste)
        HeadStripInner::applyParamMap (tree, PluginClipboard::sHeadValues, column);
    else if (result == pasteHeadAllItem && headPaste)
        for (int j = 0; j < kNumHeads; ++j)
            HeadStripInner::applyParamMap (tree, PluginClipboard::sHeadValues, j);
}

void HeadHeaderBar::mouseDown (const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown() || e.y < kTitleTop || e.y > kTitleBottom)
        return;

    // The column is fixed at the click, so the result goes to the head named in the menu wherever
    // the mouse is by then.
    const int column = columnAt (e.x);
    juce::Component::SafePointer<HeadHeaderBar> safeThis (this);

    showMenu (buildHeadMenu (column), [safeThis, column, headPaste = PluginClipboard::sHasHead] (int result)
    {
        // The editor may have closed while the menu was open.
        if (auto* self = safeThis.getComponent())
            self->handleHeadMenuResult (result, column, headPaste);
    });
}

void HeadHeaderBar::showMenu (juce::PopupMenu menu, std::function<void (int)> onResult)
{
    PluginClipboard::showMenu (std::move (menu), std::move (onResult));
}
