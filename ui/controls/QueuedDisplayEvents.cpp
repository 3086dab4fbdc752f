// Looking into Xlib's queue needs the framework's X headers and its internal
// hook into the event loop, so that lives in this file alone.
#if defined(__linux__) || defined(__FreeBSD__) || defined(__NetBSD__) || defined(__OpenBSD__)
 #define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#endif

#include "ui/controls/QueuedDisplayEvents.h"

#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_LINUX || JUCE_BSD
 #include <juce_events/native/juce_linux_EventLoopInternal.h>

namespace
{
// One message on its way is enough: it empties the whole queue.
bool dispatchPosted = false;

::Display* openDisplay()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    return windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
}

void dispatchQueued()
{
    dispatchPosted = false;
    // The framework's own reader of the connection, as if it had become
    // readable: it takes events until Xlib has none left.
    if (auto* display = openDisplay())
        juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (
            juce::X11Symbols::getInstance()->xConnectionNumber (display));
}
} // namespace

void QueuedDisplayEvents::dispatchSoon()
{
    if (dispatchPosted)
        return;
    auto* display = openDisplay();
    if (display == nullptr)
        return;

    int waiting = 0;
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        waiting = juce::X11Symbols::getInstance()->xEventsQueued (display, QueuedAlready);
    }
    // Not dispatched here: an event can close a window, even the one whose
    // code asked, in the middle of its own work.
    if (waiting > 0)
        dispatchPosted = juce::MessageManager::callAsync (dispatchQueued);
}

#else

void QueuedDisplayEvents::dispatchSoon() {}

#endif
