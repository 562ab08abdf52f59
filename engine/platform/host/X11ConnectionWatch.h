#pragma once

#include <SDL.h>

#include "engine/core/String.h"

struct _XDisplay;

// Xlib answers a broken connection to the X server by ending the process from inside whichever
// call noticed it, and that exit then hangs in SDL's teardown, which waits for events that can
// no longer come. Most calls that notice a break end by themselves once Xlib's handler returns:
// the event pump and wait, the pointer's position, a buffer swap, making a GL context current
// and the GL driver's own drawing. There the break becomes a flag that the window layer reads,
// and the game closes as after any lost display. The window layer's other SDL calls (making,
// showing, hiding or destroying a window, full screen, display modes, cursors, grabs, GL
// contexts) may wait for the server's answer for ever; a break found inside one of them, or
// before the first window is watched, ends the process at once, with the lost display's code.
// Windows of other video drivers are not watched.
class CX11ConnectionWatch {
public:
    // Marks an SDL call that may wait on the server without end once the connection is broken.
    class ServerCall {
    public:
        explicit ServerCall(const CX11ConnectionWatch& watch) : m_watch(watch) {
            ++m_watch.m_serverCalls;
        }
        ~ServerCall() { --m_watch.m_serverCalls; }
        ServerCall(const ServerCall&) = delete;
        ServerCall& operator=(const ServerCall&) = delete;

    private:
        const CX11ConnectionWatch& m_watch;
    };

    CX11ConnectionWatch() = default;
    CX11ConnectionWatch(const CX11ConnectionWatch&) = delete;
    CX11ConnectionWatch& operator=(const CX11ConnectionWatch&) = delete;

    // Takes Xlib's handler for broken connections, once SDL's X11 video runs; one watch at a time.
    void start();
    // Watches the X display of the window, once; a break is logged when it happens.
    void watch(SDL_Window* window);
    // Gives Xlib's handler back, once SDL's video has stopped.
    void stop();
    bool isBroken() const { return m_broken; }

private:
    static int onIoError(_XDisplay* display);
    static void onConnectionBroken(_XDisplay* display, void* watch);
    void noteBreak(_XDisplay* display);

    bool m_started = false;
    _XDisplay* m_display = nullptr;
    // Only the main thread calls SDL's video.
    mutable int m_serverCalls = 0;
    bool m_broken = false;
};
