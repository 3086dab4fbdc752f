#pragma once
// Display events that wait in the client's own queue, handed to the
// framework's dispatch. Message thread.
//
// Any request that waits for the display server's answer (whether a window is
// mapped, where the mouse is) makes Xlib read every event that arrived
// meanwhile into its queue. The message loop waits for the connection to
// become readable, so it does not see them until something else arrives; an
// idle editor draws nothing, and then nothing else arrives: a closed dialog's
// picture stays, a key press waits. Elsewhere than on X11 this does nothing.

class QueuedDisplayEvents
{
public:
    // When events wait in the queue, posts one message that dispatches them;
    // costs a look at the queue's length when none wait, and never a request
    // to the server.
    static void dispatchSoon();
};
