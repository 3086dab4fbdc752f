/*
 * Holds three independent clipboard slots in static storage: a single value, a tab's values and a
 * head's values. Copying fills a slot and raises its flag, replacing what that slot held and
 * leaving the other two alone. Nothing here lowers a flag again, so a copy stays available until
 * the process ends. Single values are matched by parameter prefix before pasting and clamped when
 * written.
 */
#include "ui/heads/PluginClipboard.h"

#include "ui/controls/VarlinLookAndFeel.h"
#include "ui/heads/HeadStripInner.h"

#include <cmath>

int PluginClipboard::sTabIndex = -1;
int PluginClipboard::sParamHeadIdx = -1;
bool PluginClipboard::sHasHead = false;
PluginClipboard::ParamMap PluginClipboard::sHeadValues;
bool PluginClipboard::sHasTab = false;
PluginClipboard::ParamMap PluginClipboard::sTabValues;
juce::String PluginClipboard::sParamBase;
juce::String PluginClipboard::sParamName;
bool PluginClipboard::sHasParam = false;
double PluginClipboard::sParamValue = 0.0;

VarlinLookAndFeel* PluginClipboard::getMenuLnF()
{
    // Built on first use and kept to process exit: menus of every editor share it.
    static VarlinLookAndFeel lnf;
    return &lnf;
}

// The tab index is stored with the values because pasting is offered only where the same tab is
// showing.
void PluginClipboard::copyTab (const juce::AudioProcessorValueTreeState& apvts, int head, int tab)
{
    HeadStripInner::collectTabParams (apvts, head, tab, sTabValues);
    sTabIndex = tab;
    sHasTab = true;
}

void PluginClipboard::copyHead (const juce::AudioProcessorValueTreeState& apvts, int head)
{
    HeadStripInner::collectHeadParams (apvts, head, sHeadValues);
    sHasHead = true;
}

void PluginClipboard::copyParam (double value, const juce::String& name, const juce::String& prefix, int headIndex)
{
    sHasParam = true;
    sParamValue = value;
    sParamName = name;
    sParamBase = prefix;
    sParamHeadIdx = headIndex;
}

bool PluginClipboard::canPasteParam (const juce::String& prefix)
{
    // A non-finite value can be copied, since copyParam stores whatever it is given; it is refused
    // here.
    return sHasParam && sParamBase == prefix && std::isfinite (sParamValue);
}

bool PluginClipboard::writeParam (juce::AudioProcessorValueTreeState& apvts, const juce::String& id, double value)
{
    auto* param = apvts.getParameter (id);

    // The finite check must come before the clamp, because NaN fails both of jlimit's comparisons
    // and would pass through unchanged.
    if (param == nullptr || ! std::isfinite (value))
        return false;

    const auto& range = param->getNormalisableRange();
    const float clamped = juce::jlimit (range.start, range.end, (float) value);
    // The host works in 0 to 1, so the value is clamped in the parameter's own units first and
    // then normalised.
    param->setValueNotifyingHost (param->convertTo0to1 (clamped));
    return true;
}

juce::PopupMenu PluginClipboard::buildParamMenu (const juce::String& caption, double ownValue, bool canPaste,
                                                 const std::function<juce::String (double)>& format)
{
    // The copied value is printed with the target control's formatter. With nothing copied this is
    // empty and the items read just "Paste" and "Paste to All Heads".
    const auto clip = sHasParam ? " " + sParamName + " (" + format (sParamValue) + ")" : juce::String();

    juce::PopupMenu menu;
    menu.addItem (copyItem, "Copy " + caption + " (" + format (ownValue) + ")", true);
    menu.addItem (pasteItem, "Paste" + clip, canPaste);
    menu.addItem (pasteAllItem, "Paste" + clip + " to All Heads", canPaste);
    return menu;
}

void PluginClipboard::showMenu (juce::PopupMenu menu, std::function<void (int)> onResult)
{
    const auto mouse = juce::Desktop::getMousePosition();
    menu.setLookAndFeel (getMenuLnF());
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea ({ mouse.x, mouse.y, 1, 1 }),
                        std::move (onResult));
}
