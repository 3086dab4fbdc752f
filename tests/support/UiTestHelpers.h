/*
 * Lets a test act on a control and then look at the outcome through plain values. Events built
 * here are passed straight to a component's handlers, while ScopedModifiers changes the modifier
 * state that code reads globally, so a test may need both to agree. Probe holds back a menu's
 * callback, which the test runs later with the item id it wants to choose. The clipboard and the
 * current modifiers are process-wide, so whatever one test leaves in them is seen by the next.
 */
#pragma once
// Helpers for driving controls without a display: synthetic mouse events, the
// process-wide clipboard reset to its start-up state, and parameter reads.

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/heads/PluginClipboard.h"

namespace uitest
{
// The position is relative to `c`, which is both the event's component and its originator.
inline juce::MouseEvent mouseEvent (juce::Component& c, juce::Point<float> pos, juce::ModifierKeys mods,
                                    juce::Point<float> downPos, bool dragged = false, int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), pos, mods,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                             &c, &c, now, downPos, now, clicks, dragged);
}

inline juce::MouseEvent mouseEvent (juce::Component& c, juce::Point<float> pos, juce::ModifierKeys mods)
{
    // The press position equals the current one, so the drag distance is zero.
    return mouseEvent (c, pos, mods, pos);
}

constexpr int left = juce::ModifierKeys::leftButtonModifier;
constexpr int right = juce::ModifierKeys::rightButtonModifier;
constexpr int shift = juce::ModifierKeys::shiftModifier;
constexpr int ctrl = juce::ModifierKeys::ctrlModifier;

// Holds the framework's current modifier keys for the scope.
struct ScopedModifiers
{
    explicit ScopedModifiers (int flags) : saved (juce::ModifierKeys::currentModifiers)
    {
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys (flags);
    }
    ~ScopedModifiers() { juce::ModifierKeys::currentModifiers = saved; }
    // Replaces the flags rather than adding to them; the destructor still restores the state from
    // before the scope.
    void set (int flags) { juce::ModifierKeys::currentModifiers = juce::ModifierKeys (flags); }
    juce::ModifierKeys saved;
};

inline void resetClipboard()
{
    PluginClipboard::sTabIndex = -1;
    PluginClipboard::sParamHeadIdx = -1;
    PluginClipboard::sHasHead = false;
    PluginClipboard::sHeadValues.clear();
    PluginClipboard::sHasTab = false;
    PluginClipboard::sTabValues.clear();
    PluginClipboard::sParamBase = {};
    PluginClipboard::sParamName = {};
    PluginClipboard::sHasParam = false;
    PluginClipboard::sParamValue = 0.0;
}

inline float paramValue (const juce::AudioProcessorValueTreeState& tree, const juce::String& id)
{
    // The id must exist in the tree, since the returned pointer is dereferenced unchecked.
    return tree.getRawParameterValue (id)->load();
}

inline void setParam (juce::AudioProcessorValueTreeState& tree, const juce::String& id, float value)
{
    auto* p = tree.getParameter (id);
    // `value` is in the parameter's own units, but the host call takes 0 to 1: on a linear 0 to 10
    // range, 5 is sent as 0.5.
    p->setValueNotifyingHost (p->convertTo0to1 (value));
}

struct MenuItemState
{
    int id;
    juce::String text;
    bool enabled;
};

// A knob or spinner with its test seams pinned: the R key is what the test says,
// and a menu is recorded instead of shown.
template <typename Control>
struct Probe : Control
{
    using Control::Control;

    bool rKey = false;
    int menusShown = 0;
    std::function<void (int)> pendingResult;

    bool isRandomiseKeyDown() const override { return rKey; }
    void showMenu (juce::PopupMenu, std::function<void (int)> onResult) override
    {
        ++menusShown;
        // Only the latest callback is kept; a second menu replaces the first one's.
        pendingResult = std::move (onResult);
    }
};

inline std::vector<MenuItemState> menuItems (const juce::PopupMenu& menu)
{
    std::vector<MenuItemState> items;
    // The iterator stays on the top level by default: a submenu shows up as one item, and
    // separators are listed too.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        items.push_back ({ it.getItem().itemID, it.getItem().text, it.getItem().isEnabled });
    return items;
}
} // namespace uitest
