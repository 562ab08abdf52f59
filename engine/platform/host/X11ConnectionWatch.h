#pragma once

#include <SDL.h>

#include "engine/core/String.h"

struct _XDisplay;

// Xlib answers a broken connection to the X server by ending the process from inside whichever
// call noticed it, and that exit then hangs in SDL's teardown, which waits for events that can
// no longer come. The watch turns the break into a flag the window layer reads instead, so that
// the game closes by itself. Windows of other video drivers are not watched.
class CX11ConnectionWatch {
public:
    CX11ConnectionWatch() = default;
    CX11ConnectionWatch(const CX11ConnectionWatch&) = delete;
    CX11ConnectionWatch& operator=(const CX11ConnectionWatch&) = delete;

    // Watches the X display of the window, once; a break is logged when it happens.
    void watch(SDL_Window* window);
    // Lets go of the display, which must still be open: before SDL's video stops.
    void stop();
    bool isBroken() const { return m_broken; }

private:
    static int onIoError(_XDisplay* display);
    static void onConnectionBroken(_XDisplay* display, void* watch);

    _XDisplay* m_display = nullptr;
    bool m_broken = false;
};
