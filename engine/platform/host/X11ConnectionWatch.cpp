#include "engine/platform/host/X11ConnectionWatch.h"

#include <SDL_syswm.h>

#include "engine/core/Logger.h"

// Xlib's handler would print the break and exit; the display's own exit handler decides.
int CX11ConnectionWatch::onIoError(_XDisplay*) {
    return 0;
}

// Returning keeps the process alive; Xlib's later calls on the display then fail at once.
void CX11ConnectionWatch::onConnectionBroken(_XDisplay* display, void* watch) {
    auto* self = static_cast<CX11ConnectionWatch*>(watch);
    if (self == nullptr || self->m_broken)
        return;
    self->m_broken = true;
    CString line("Lost the connection to the X display ");
    line.append(DisplayString(display));
    CLogger::instance()->logNarrow(line, CLogger::LevelError);
}

void CX11ConnectionWatch::watch(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (m_display != nullptr || window == nullptr || !SDL_GetWindowWMInfo(window, &info) ||
        info.subsystem != SDL_SYSWM_X11)
        return;
    m_display = info.info.x11.display;
    XSetIOErrorHandler(&onIoError);
    XSetIOErrorExitHandler(m_display, &onConnectionBroken, this);
}

// A broken display stays open (closing it would hang): it keeps a handler that exits nothing.
void CX11ConnectionWatch::stop() {
    if (m_display == nullptr)
        return;
    if (m_broken) {
        XSetIOErrorExitHandler(m_display, &onConnectionBroken, nullptr);
    } else {
        XSetIOErrorExitHandler(m_display, nullptr, nullptr);
        XSetIOErrorHandler(nullptr);
    }
    m_display = nullptr;
}
