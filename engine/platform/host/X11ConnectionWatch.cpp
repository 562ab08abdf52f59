#include "engine/platform/host/X11ConnectionWatch.h"

#include <SDL_syswm.h>
#include <cstring>
#include <unistd.h>

#include "engine/core/Logger.h"

namespace {

// The code the game ends with when its display is gone.
constexpr int kDisplayLostExitCode = 1;

// Xlib has one handler for broken connections in a process.
CX11ConnectionWatch* g_watch = nullptr;

} // namespace

void CX11ConnectionWatch::start() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (m_started || g_watch != nullptr || driver == nullptr || std::strcmp(driver, "x11") != 0)
        return;
    g_watch = this;
    m_started = true;
    XSetIOErrorHandler(&onIoError);
}

// Xlib calls it first on every break it finds, then the display's exit handler.
int CX11ConnectionWatch::onIoError(_XDisplay* display) {
    if (g_watch != nullptr)
        g_watch->noteBreak(display);
    return 0;
}

// Reached only inside SDL's event pump or wait, which end by themselves.
void CX11ConnectionWatch::onConnectionBroken(_XDisplay*, void*) {}

void CX11ConnectionWatch::noteBreak(_XDisplay* display) {
    if (!m_broken) {
        m_broken = true;
        CString line("Lost the connection to the X display ");
        line.append(DisplayString(display));
        CLogger::instance()->logNarrow(line, CLogger::LevelError);
    }
    if (m_eventCalls > 0 && display == m_display)
        return;
    // Nothing is left to save: the game writes its profiles as they change.
    CLogger::instance()->logChars("The display is gone in the middle of a call to it: ending now",
                                  CLogger::LevelError);
    ::_exit(kDisplayLostExitCode);
}

void CX11ConnectionWatch::watch(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!m_started || m_display != nullptr || window == nullptr ||
        !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    m_display = info.info.x11.display;
    // Xlib's own exit handler would end the process in SDL's teardown, which hangs.
    XSetIOErrorExitHandler(m_display, &onConnectionBroken, nullptr);
}

// The display's exit handler goes with the display.
void CX11ConnectionWatch::stop() {
    if (!m_started)
        return;
    XSetIOErrorHandler(nullptr);
    g_watch = nullptr;
    m_started = false;
    m_display = nullptr;
}
