// Head strip: the right-click menu of a column's background, which copies the
// column's tab or whole head to the process-wide clipboard and pastes a copied
// tab or head into this head or all eight. Message thread only.
#include "ui/heads/HeadStripInner.h"

#include "processor/PluginProcessor.h"
#include "ui/heads/PluginClipboard.h"

void HeadStripInner::mouseDown (const juce::MouseEvent& e)
{
    // Only the strip's own background: knobs and spinners have menus of their own.
    if (! e.mods.isRightButtonDown() || e.mods.isShiftDown() || e.originalComponent != this)
        return;

    const int column = columnAt (e.x);
    const int tab = tabForHead[column];
    juce::Component::SafePointer<HeadStripInner> safeThis (this);

    showMenu (buildMenu (column), [safeThis, column, tab] (int result)
    {
        // The editor may have closed while the menu was open.
        if (auto* self = safeThis.getComponent())
            self->handleMenuResult (result, column, tab);
    });
}

juce::PopupMenu HeadStripInner::buildMenu (int column) const
{
    column = juce::jlimit (0, kNumHeads - 1, column);
    const int tab = juce::jlimit (0, kNumTabs - 1, tabForHead[column]);
    const juce::String name (kTabDefs[tab].name);
    const juce::String head (column + 1);
    const bool tabPaste = PluginClipboard::sHasTab && PluginClipboard::sTabIndex == tab;
    const bool headPaste = PluginClipboard::sHasHead;

    juce::PopupMenu menu;
    menu.addItem (copyTabItem, "Copy " + name + " params", true);
    menu.addItem (pasteTabItem, "Paste " + name + " params", tabPaste);
    menu.addItem (pasteTabToAllItem, "Paste " + name + " params to All Heads", tabPaste);
    menu.addSeparator();
    menu.addItem (copyHeadItem, "Copy HEAD " + head + " params", true);
    menu.addItem (pasteHeadItem, "Paste HEAD " + head + " params", headPaste);
    menu.addItem (pasteHeadToAllItem, "Paste HEAD to All Heads", headPaste);
    return menu;
}

void HeadStripInner::handleMenuResult (int result, int column, int tab)
{
    if (column < 0 || column >= kNumHeads || tab < 0 || tab >= kNumTabs)
        return;

    auto& tree = processor.apvts;
    // A tab copy only fits a column that still shows that tab.
    const bool tabPaste = PluginClipboard::sHasTab && PluginClipboard::sTabIndex == tab;

    switch (result)
    {
        case copyTabItem:
            PluginClipboard::copyTab (tree, column, tab);
            break;

        case pasteTabItem:
            if (tabPaste)
                applyParamMap (tree, PluginClipboard::sTabValues, column);
            break;

        case pasteTabToAllItem:
            if (tabPaste)
                for (int head = 0; head < kNumHeads; ++head)
                    applyParamMap (tree, PluginClipboard::sTabValues, head);
            break;

        case copyHeadItem:
            PluginClipboard::copyHead (tree, column);
            break;

        case pasteHeadItem:
            if (PluginClipboard::sHasHead)
                applyParamMap (tree, PluginClipboard::sHeadValues, column);
            break;

        case pasteHeadToAllItem:
            if (PluginClipboard::sHasHead)
                for (int head = 0; head < kNumHeads; ++head)
                    applyParamMap (tree, PluginClipboard::sHeadValues, head);
            break;

        default:
            break;
    }
}

void HeadStripInner::showMenu (juce::PopupMenu menu, std::function<void (int)> onResult)
{
    PluginClipboard::showMenu (std::move (menu), std::move (onResult));
}
