#pragma once

#include <SDL.h>

#include "engine/core/String.h"

struct _XDisplay;

// Xlib answers a broken connection to the X server by ending the process from inside whichever
// call noticed it, and that exit then hangs in SDL's teardown, which waits for events that can
// no longer come. Only SDL's event pump and wait go on safely once Xlib's handler returns: there
// the break becomes a flag that the window layer reads, and the game closes as after any lost
// display. Every other caller of Xlib may wait for the server's answer for ever, or take the
// failed answer for a real one (Mesa's software GL then clears a window of whatever size was
// left in its memory, for many seconds); a break found anywhere else, or before the first window
// is watched, ends the process at once, with the lost display's code. Windows of other video
// drivers are not watched.
class CX11ConnectionWatch {
public:
    // Marks a call of SDL's event pump or wait, which goes on safely after a break.
    class EventCall {
    public:
        explicit EventCall(const CX11ConnectionWatch& watch) : m_watch(watch) {
            ++m_watch.m_eventCalls;
        }
        ~EventCall() { --m_watch.m_eventCalls; }
        EventCall(const EventCall&) = delete;
        EventCall& operator=(const EventCall&) = delete;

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
    mutable int m_eventCalls = 0;
    bool m_broken = false;
};
