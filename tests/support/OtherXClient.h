#pragma once
// Another client of the display server, as a keyboard or another program
// would be one, sending key events to a window: they go through the server,
// so they reach the framework the way real ones do. The including file
// defines JUCE_GUI_BASICS_INCLUDE_XHEADERS to 1 before any of the
// framework's headers.

#include <juce_gui_basics/juce_gui_basics.h>

namespace windowtest
{
constexpr int kKeyPressEvent = 2;   // X's KeyPress, a name the framework takes for its own class

class OtherXClient
{
public:
    OtherXClient() : x (juce::X11Symbols::getInstance()), display (x->xOpenDisplay (nullptr)) {}
    ~OtherXClient()
    {
        if (display != nullptr)
            x->xCloseDisplay (display);
    }
    OtherXClient (const OtherXClient&) = delete;
    OtherXClient& operator= (const OtherXClient&) = delete;

    bool isOpen() const { return display != nullptr; }

    // A press and release of `sym` at the window of `peer`. Back from here,
    // the server has handled both and sent them on to the window's client.
    void sendKey (juce::ComponentPeer& peer, KeySym sym)
    {
        const auto window = windowOf (peer);
        XEvent event {};
        event.xkey.display = display;
        event.xkey.window = window;
        event.xkey.root = x->xDefaultRootWindow (display);
        event.xkey.same_screen = True;
        event.xkey.keycode = x->xKeysymToKeycode (display, sym);
        event.xkey.time = ++time;
        event.xkey.type = kKeyPressEvent;
        x->xSendEvent (display, window, False, KeyPressMask, &event);
        event.xkey.type = KeyRelease;
        x->xSendEvent (display, window, False, KeyReleaseMask, &event);
        x->xSync (display, False);
    }

private:
    static ::Window windowOf (juce::ComponentPeer& peer) { return (::Window) (juce::pointer_sized_uint) peer.getNativeHandle(); }

    juce::X11Symbols* x;
    ::Display* display;
    Time time = 1;
};

} // namespace windowtest
