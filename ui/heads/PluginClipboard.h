#pragma once
// The process-wide clipboard shared by every knob, spinner, strip column and
// header column of every editor: one value, one tab and one head, in the
// parameters' own units. Message thread only; never saved.

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>

class VarlinLookAndFeel;

struct PluginClipboard
{
    PluginClipboard() = delete;

    using ParamMap = std::map<juce::String, float>;

    static int sTabIndex;
    static int sParamHeadIdx;
    static bool sHasHead;
    static ParamMap sHeadValues;
    static bool sHasTab;
    static ParamMap sTabValues;
    static juce::String sParamBase;
    static juce::String sParamName;
    static bool sHasParam;
    static double sParamValue;

    // The style of every copy/paste popup menu; created on first use.
    static VarlinLookAndFeel* getMenuLnF();

    static void copyTab (const juce::AudioProcessorValueTreeState& apvts, int head, int tab);
    static void copyHead (const juce::AudioProcessorValueTreeState& apvts, int head);
    static void copyParam (double value, const juce::String& name, const juce::String& prefix, int headIndex);

    // True when the clipboard holds a finite single value copied from a control
    // with this parameter prefix.
    static bool canPasteParam (const juce::String& prefix);

    // Writes `value`, clamped to the parameter's range, notifying the host.
    // Returns false (writing nothing) for an unknown id or a non-finite value.
    static bool writeParam (juce::AudioProcessorValueTreeState& apvts, const juce::String& id, double value);

    // The single-value menu of a knob or spinner.
    enum ParamMenuItem { copyItem = 1, pasteItem = 2, pasteAllItem = 3 };

    // Builds it from the clipboard's current state; `format` prints both the
    // control's own value and the clipboard's value.
    static juce::PopupMenu buildParamMenu (const juce::String& caption, double ownValue, bool canPaste,
                                           const std::function<juce::String (double)>& format);

    // Shows a copy/paste menu at the mouse in the shared menu style; the result
    // arrives later, after the menu closed.
    static void showMenu (juce::PopupMenu menu, std::function<void (int)> onResult);
};
