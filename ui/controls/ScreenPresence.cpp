// Asks the display server whether a window can be seen; the X11 part needs the
// framework's X headers, so it lives in this file alone.
#if defined(__linux__) || defined(__FreeBSD__) || defined(__NetBSD__) || defined(__OpenBSD__)
 #define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#endif

#include "ui/controls/ScreenPresence.h"

#include "ui/controls/QueuedDisplayEvents.h"

namespace
{
// Whether the native window itself is mapped with all of its ancestors.
bool nativeWindowViewable (juce::ComponentPeer& peer)
{
   #if JUCE_LINUX || JUCE_BSD
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    if (display == nullptr)
        return true;
    XWindowAttributes attributes {};
    bool answered = false;
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        answered = juce::X11Symbols::getInstance()->xGetWindowAttributes (
                       display, (::Window) (juce::pointer_sized_uint) peer.getNativeHandle(), &attributes) != 0;
    }
    // Waiting for the answer read whatever else had arrived into Xlib's queue.
    QueuedDisplayEvents::dispatchSoon();
    return ! answered || attributes.map_state == IsViewable;
   #else
    juce::ignoreUnused (peer);
    return true;
   #endif
}

struct WindowAnswer
{
    juce::ComponentPeer* peer = nullptr;
    double askedAt = 0.0;
    bool shows = true;
};
} // namespace

bool ScreenPresence::isOnScreen (const juce::Component& component)
{
    auto* peer = component.getPeer();
    if (peer == nullptr)
        return true;
    for (auto* c = &component; c != nullptr; c = c->getParentComponent())
        if (! c->isVisible())
            return false;

    // The editor and its two views ask on their own timers; one answer per
    // window serves them all for a while.
    static WindowAnswer answers[4];
    const double now = juce::Time::getMillisecondCounterHiRes();
    WindowAnswer* slot = nullptr;
    for (auto& a : answers)
        if (a.peer == peer)
            slot = &a;
    if (slot == nullptr)
    {
        slot = &answers[0];
        for (auto& a : answers)
            if (a.askedAt < slot->askedAt)
                slot = &a;
        *slot = { peer, now - 2.0 * kWindowQueryMs, true };
    }
    if (now - slot->askedAt >= kWindowQueryMs)
    {
        slot->askedAt = now;
        slot->shows = ! peer->isMinimised() && nativeWindowViewable (*peer);
    }
    return slot->shows;
}

bool ScreenPresence::paceTimer (const juce::Component& component, juce::Timer& timer, int hz)
{
    const bool seen = isOnScreen (component);
    if (timer.isTimerRunning())
    {
        const int wanted = seen ? juce::jmax (1, 1000 / hz) : kUnseenIntervalMs;
        if (timer.getTimerInterval() != wanted)
            timer.startTimer (wanted);
    }
    return seen;
}
