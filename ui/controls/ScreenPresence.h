#pragma once
// Whether anything a component draws can be seen: it and its parents are
// visible, and its window is neither minimised nor, on X11, unmapped (itself or
// a window it is embedded in, as when a host hides its own window). A component
// on no window at all is drawn into images by whoever holds it (tests,
// snapshots), so it counts as seen. Message thread only.
//
// The framework tells a minimised window on every platform whose window manager
// reports it; on X11 it sees neither an unmapped window nor one embedded in a
// hidden host window, which is asked of the display server here. Elsewhere a
// window covered by other windows or embedded in a hidden host window still
// counts as seen.

#include <juce_gui_basics/juce_gui_basics.h>

class ScreenPresence
{
public:
    // The window's state costs a round trip to the display server, so it is
    // asked at most this often per window; a window shown again is drawn again
    // within this time.
    static constexpr double kWindowQueryMs = 200.0;

    static bool isOnScreen (const juce::Component& component);

    // While nothing can be seen a view's timer only has to notice when that
    // changes; waking sixty times a second costs more than the tick itself.
    static constexpr int kUnseenIntervalMs = 250;

    // Sets a running timer to kUnseenIntervalMs while unseen and back to hz
    // once seen; a timer that is not running stays stopped. True when seen.
    static bool paceTimer (const juce::Component& component, juce::Timer& timer, int hz);
};
