/*
 * Puts the host window layer on SDL's video subsystem while speaking Windows-style messages, show
 * commands and display-change codes. Windows live in a map from HostWindow ids to records holding
 * the SDL window, a full-screen flag and a cursor. SDL events are translated into a message queue
 * that peekMessage and getMessage drain first in first out through takeMessage, which also keeps a
 * Windows-style key-state table. Nearly every SDL call is guarded by isConnected, and calls that
 * read events are bracketed by an m_x11 EventCall. The destructor deletes GL contexts, then
 * windows, then cursors, and quits the subsystem last.
 */
#include "engine/platform/host/HostWindowSystemSdl.h"

#include <cstring>

#include "engine/core/Logger.h"
#include "engine/core/Utf.h"

namespace {

// All display-mode queries and changes use display index 0.
constexpr int kDisplay = 0;
// A wait for events is cut into slices this long, so that a lost display is seen.
constexpr int kWaitSliceMs = 100;

void logSdlError(const char* what) {
    CLogger::instance()->logNarrow(CString(what).append(SDL_GetError()), CLogger::LevelError);
}

// Windows counts 32 bits for modes whose pixels take four bytes, padding included.
int32_t bitsPerPixelOf(uint32_t format) {
    // A 24-bit format stored in four bytes reports 32, an unknown format also reports 32, and a
    // 16-bit format reports 16.
    if (format == SDL_PIXELFORMAT_UNKNOWN || SDL_BYTESPERPIXEL(format) == 4) {
        return 32;
    }
    return int32_t(SDL_BITSPERPIXEL(format));
}

HostDisplayMode hostModeOf(const SDL_DisplayMode& mode) {
    return {mode.w, mode.h, bitsPerPixelOf(mode.format), mode.refresh_rate};
}

// Without a display SDL falls back to a driver that draws nowhere; a program would then run
// unseen. Only a driver named in SDL_VIDEODRIVER (as the tests name one) runs headless.
bool isHeadlessByAccident() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const bool headless =
        driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    // The run counts as headless by accident only when the driver is offscreen or dummy and the
    // video-driver hint is unset or empty.
    return headless && !(asked && asked[0] != 0);
}

} // namespace

CHostWindowSystemSdl::CHostWindowSystemSdl() {
    // SIGINT, SIGTERM and SIGHUP stay with the engine's own handlers.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    m_ready = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!m_ready) {
        logSdlError("Could not start SDL video: ");
        return;
    }
    if (isHeadlessByAccident()) {
        CLogger::instance()->logChars(
            "No display found: neither DISPLAY nor WAYLAND_DISPLAY names one. Start the game on "
            "a desktop (SDL_VIDEODRIVER=offscreen runs it without a display on purpose).",
            CLogger::LevelError);
        // The subsystem is shut down and m_ready cleared, so the layer ends up as if SDL had
        // failed to start.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        m_ready = false;
        return;
    }
    // SDL_RegisterEvents answers (uint32_t)-1 on failure, which wakeMessageWait checks for.
    m_wakeEvent = SDL_RegisterEvents(1);
    SDL_StartTextInput();
    m_x11.start();
}

// SDL's teardown destroys its windows, waiting for events a lost display never sends.
CHostWindowSystemSdl::~CHostWindowSystemSdl() {
    m_gl.deleteAllContexts();
    destroyAllWindows();
    // Cursors are freed, and the subsystem quit, only while the connection is still there.
    for (auto it = m_cursors.begin(); it != m_cursors.end() && isConnected(); ++it) {
        SDL_FreeCursor(it->value);
    }
    if (isConnected()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    m_x11.stop();
}

SDL_Window* CHostWindowSystemSdl::sdlWindow(HostWindow window) const {
    auto found = m_windows.find(window);
    // A recorded window still yields null once the layer is disconnected.
    return found == m_windows.end() || !isConnected() ? nullptr : found->value.sdl;
}

HostWindow CHostWindowSystemSdl::windowOf(uint32_t sdlWindowId) const {
    // Windows are found by a linear scan comparing SDL window ids.
    for (auto it = m_windows.begin(); it != m_windows.end(); ++it) {
        if (SDL_GetWindowID(it->value.sdl) == sdlWindowId) {
            return it->key;
        }
    }
    // Keyboard events carry no window while no window has the focus.
    return sdlWindowId == 0 ? firstWindow() : kNoHostWindow;
}

bool CHostWindowSystemSdl::openWindow(HostWindow window, const HostWindowDesc& desc) {
    if (!isConnected()) {
        return false;
    }
    const uint32_t flags =
        SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | (desc.fullScreen ? SDL_WINDOW_BORDERLESS : 0);
    SDL_Window* sdl =
        SDL_CreateWindow(desc.title.c_str(), desc.x, desc.y, desc.width, desc.height, flags);
    if (!sdl) {
        logSdlError("Could not create window: ");
        return false;
    }
    m_x11.watch(sdl);
    Window record;
    record.sdl = sdl;
    record.fullScreen = desc.fullScreen;
    m_windows.insert(window, record);
    return true;
}

bool CHostWindowSystemSdl::reopenWindow(HostWindow window) {
    auto found = m_windows.find(window);
    if (found == m_windows.end() || !isConnected())
        return false;
    SDL_Window* old = found->value.sdl;
    // Border, visibility and minimise or maximise state carry over to the new window; other flags
    // are dropped and OpenGL is always added.
    const uint32_t kept = SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN | SDL_WINDOW_SHOWN |
                          SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    SDL_GetWindowPosition(old, &x, &y);
    SDL_GetWindowSize(old, &width, &height);
    SDL_Window* sdl = SDL_CreateWindow(SDL_GetWindowTitle(old), x, y, width, height,
                                       SDL_WINDOW_OPENGL | (SDL_GetWindowFlags(old) & kept));
    if (!sdl) {
        logSdlError("Could not create window: ");
        return false;
    }
    SDL_DisplayMode mode;
    // A window in a full-screen mode passes its display mode to the replacement.
    if ((SDL_GetWindowFlags(old) & SDL_WINDOW_FULLSCREEN) &&
        SDL_GetWindowDisplayMode(old, &mode) == 0) {
        SDL_SetWindowDisplayMode(sdl, &mode);
        SDL_SetWindowFullscreen(sdl, SDL_WINDOW_FULLSCREEN);
    }
    // The same HostWindow id now names the new SDL window, and the old one is destroyed only after
    // the record points away from it.
    found->value.sdl = sdl;
    SDL_DestroyWindow(old);
    return true;
}

void CHostWindowSystemSdl::closeWindow(HostWindow window) {
    // A window holding the capture releases it before it goes.
    if (m_capture == window) {
        releaseCapture();
    }
    if (SDL_Window* sdl = sdlWindow(window)) {
        SDL_DestroyWindow(sdl);
    }
    // The record is erased even when disconnected.
    m_windows.erase(window);
}

void CHostWindowSystemSdl::setWindowStyle(HostWindow window, bool fullScreen) {
    auto found = m_windows.find(window);
    if (found != m_windows.end()) {
        found->value.fullScreen = fullScreen;
        if (isConnected()) {
            SDL_SetWindowBordered(found->value.sdl, fullScreen ? SDL_FALSE : SDL_TRUE);
        }
    }
}

// Nothing changes because this layer's window and client rectangles have the same size, as
// getWindowRect and getClientRect show.
void CHostWindowSystemSdl::adjustWindowRect(HostRect&, bool) const {}

bool CHostWindowSystemSdl::moveWindow(HostWindow window, const HostRect& windowRect) {
    SDL_Window* sdl = sdlWindow(window);
    if (!sdl) {
        return false;
    }
    // A window in a full-screen display mode covers the display at the mode's size.
    if ((SDL_GetWindowFlags(sdl) & SDL_WINDOW_FULLSCREEN) == 0) {
        // Size is set before position; both are skipped in a full-screen mode, yet the call still
        // reports success.
        SDL_SetWindowSize(sdl, windowRect.width(), windowRect.height());
        SDL_SetWindowPosition(sdl, windowRect.left, windowRect.top);
    }
    return true;
}

void CHostWindowSystemSdl::showWindow(HostWindow window, int32_t showCommand) {
    SDL_Window* sdl = sdlWindow(window);
    if (!sdl) {
        return;
    }
    switch (showCommand) {
    case SW_HIDE:
        SDL_HideWindow(sdl);
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
        SDL_MinimizeWindow(sdl);
        break;
    case SW_SHOWMAXIMIZED:
        SDL_MaximizeWindow(sdl);
        break;
    case SW_RESTORE:
        SDL_RestoreWindow(sdl);
        break;
    // Any other show command simply shows the window.
    default:
        SDL_ShowWindow(sdl);
        break;
    }
}

void CHostWindowSystemSdl::activateWindow(HostWindow window) {
    if (SDL_Window* sdl = sdlWindow(window)) {
        SDL_RaiseWindow(sdl);
    }
}

bool CHostWindowSystemSdl::getShowCommand(HostWindow window, int32_t& showCommand) const {
    SDL_Window* sdl = sdlWindow(window);
    if (!sdl) {
        return false;
    }
    const uint32_t flags = SDL_GetWindowFlags(sdl);
    // Minimised wins over hidden, and hidden over maximised.
    showCommand = (flags & SDL_WINDOW_MINIMIZED)   ? SW_SHOWMINIMIZED
                  : (flags & SDL_WINDOW_HIDDEN)    ? SW_HIDE
                  : (flags & SDL_WINDOW_MAXIMIZED) ? SW_SHOWMAXIMIZED
                                                   : SW_SHOWNORMAL;
    return true;
}

bool CHostWindowSystemSdl::getWindowRect(HostWindow window, HostRect& rect) const {
    SDL_Window* sdl = sdlWindow(window);
    if (!sdl) {
        return false;
    }
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    SDL_GetWindowPosition(sdl, &x, &y);
    SDL_GetWindowSize(sdl, &width, &height);
    // Right and bottom lie one past the window: at (10, 20) with size 640×480 the rect is {10, 20,
    // 650, 500}.
    rect = {x, y, x + width, y + height};
    return true;
}

bool CHostWindowSystemSdl::getClientRect(HostWindow window, HostRect& rect) const {
    if (!getWindowRect(window, rect)) {
        return false;
    }
    // The client rect starts at 0, 0 and keeps the window's size.
    rect = {0, 0, rect.width(), rect.height()};
    return true;
}

bool CHostWindowSystemSdl::clientToScreen(HostWindow window, HostPoint& point) const {
    HostRect rect;
    if (!getWindowRect(window, rect)) {
        return false;
    }
    // The point is shifted by the window's top-left corner, so a point of 0, 0 comes back as the
    // window's screen position.
    point.x += rect.left;
    point.y += rect.top;
    return true;
}

bool CHostWindowSystemSdl::setWindowTitle(HostWindow window, const CStringW& title) {
    SDL_Window* sdl = sdlWindow(window);
    if (!sdl) {
        return false;
    }
    SDL_SetWindowTitle(sdl, utf16ToUtf8(title.c_str()).c_str());
    return true;
}

void CHostWindowSystemSdl::translate(const SDL_Event& event) {
    // A wake event becomes a WM_NULL message, which ends a waiting getMessage.
    if (event.type == m_wakeEvent) {
        HostMessage wake;
        wake.message = WM_NULL;
        postMessage(wake);
        return;
    }
    const HostWindow window = windowOf(CSdlEventTranslator::windowIdOf(event));
    // Events for windows this layer does not know are dropped.
    if (window == kNoHostWindow) {
        return;
    }
    HostPoint origin;
    clientToScreen(window, origin);
    // The translator gets the window and its screen origin and appends its messages to m_queue.
    m_translator.translate(event, window, origin, m_queue);
}

bool CHostWindowSystemSdl::takeMessage(HostMessage& message) {
    if (m_queue.size() == 0) {
        return false;
    }
    // The oldest message is taken first.
    const SdlQueuedMessage queued = m_queue[0];
    m_queue.eraseAt(0);
    message = queued.message;
    if (message.message == WM_KEYDOWN || message.message == WM_KEYUP) {
        // The key's own entry comes from the low byte of its virtual key and the modifiers from
        // SDL's state at the event; Shift+A down sets the entries for A and VK_SHIFT to 0x80.
        m_keys[message.wParam & 0xFF] = message.message == WM_KEYDOWN ? 0x80 : 0;
        m_keys[VK_SHIFT] = (queued.modifiers & KMOD_SHIFT) ? 0x80 : 0;
        m_keys[VK_CONTROL] = (queued.modifiers & KMOD_CTRL) ? 0x80 : 0;
        m_keys[VK_MENU] = (queued.modifiers & KMOD_ALT) ? 0x80 : 0;
    }
    return true;
}

bool CHostWindowSystemSdl::peekMessage(HostMessage& message) {
    // Not SDL_PollEvent: it ends a poll cycle at a marker, and an event queued behind that
    // marker would wait for the next pass.
    const bool open = isConnected();
    // Events are pumped only when the queue is empty; then they are pulled one at a time until one
    // yields a message, since some events yield none.
    if (open && m_queue.size() == 0) {
        const CX11ConnectionWatch::EventCall call(m_x11);
        SDL_PumpEvents();
    }
    SDL_Event event;
    while (open && m_queue.size() == 0 &&
           SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
        translate(event);
    }
    return takeMessage(message);
}

// SDL's wait never ends on a lost X display: it finds the connection readable and no event.
bool CHostWindowSystemSdl::getMessage(HostMessage& message) {
    SDL_Event event;
    // Each pass waits at most kWaitSliceMs, so a lost display or a failed start is noticed between
    // slices.
    while (m_queue.size() == 0) {
        if (isDisplayLost()) {
            return false;
        }
        if (!m_ready) {
            logSdlError("Could not wait for events: ");
            return false;
        }
        const CX11ConnectionWatch::EventCall call(m_x11);
        if (SDL_WaitEventTimeout(&event, kWaitSliceMs) == 1) {
            translate(event);
        }
    }
    return takeMessage(message);
}

void CHostWindowSystemSdl::postMessage(const HostMessage& message) {
    SdlQueuedMessage queued;
    queued.message = message;
    m_queue.append(queued);
}

void CHostWindowSystemSdl::postQuitMessage(int32_t exitCode) {
    HostMessage quit;
    quit.message = WM_QUIT;
    // The exit code is sign-extended into wParam, so -1 becomes all bits set.
    quit.wParam = uint64_t(int64_t(exitCode));
    postMessage(quit);
}

// SDL's queue takes events from any thread and wakes a thread that waits on it.
void CHostWindowSystemSdl::wakeMessageWait() {
    // A failed event registration leaves nothing to push, and the wake is dropped.
    if (m_wakeEvent == uint32_t(-1))
        return;
    SDL_Event event{};
    event.type = m_wakeEvent;
    SDL_PushEvent(&event);
}

bool CHostWindowSystemSdl::getDisplayMode(uint32_t index, HostDisplayMode& mode) const {
    // Some drivers list modes without a size; they are left out.
    const int count = isConnected() ? SDL_GetNumDisplayModes(kDisplay) : 0;
    uint32_t listed = 0;
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode sdlMode;
        if (SDL_GetDisplayMode(kDisplay, i, &sdlMode) != 0 || sdlMode.w <= 0 || sdlMode.h <= 0) {
            continue;
        }
        // The index counts only modes with a size: with modes 0×0, 800×600 and 1024×768, index 1
        // yields 1024×768.
        if (listed++ == index) {
            mode = hostModeOf(sdlMode);
            return true;
        }
    }
    return false;
}

bool CHostWindowSystemSdl::getDesktopDisplayMode(HostDisplayMode& mode) const {
    SDL_DisplayMode sdlMode;
    if (!isConnected() || SDL_GetDesktopDisplayMode(kDisplay, &sdlMode) != 0) {
        return false;
    }
    mode = hostModeOf(sdlMode);
    return true;
}

int32_t CHostWindowSystemSdl::changeDisplayMode(const HostDisplayMode* mode) {
    if (!isConnected()) {
        // With no display, restoring the desktop mode reports success while setting a mode reports
        // failure.
        return mode ? DISP_CHANGE_FAILED : DISP_CHANGE_SUCCESSFUL;
    }
    // SDL changes the display mode through a full-screen window: the one with the full-screen
    // style, else the first.
    HostWindow target = firstWindow();
    // A null mode takes every window out of full screen; otherwise the last window with the
    // full-screen flag becomes the target.
    for (auto it = m_windows.begin(); it != m_windows.end(); ++it) {
        if (!mode) {
            SDL_SetWindowFullscreen(sdlWindow(it->key), 0);
        } else if (it->value.fullScreen) {
            target = it->key;
        }
    }
    if (!mode) {
        return DISP_CHANGE_SUCCESSFUL;
    }
    SDL_DisplayMode wanted{SDL_PIXELFORMAT_UNKNOWN, mode->width, mode->height, mode->frequency,
                           nullptr};
    SDL_DisplayMode closest;
    // The closest mode must match width and height exactly, while its refresh rate may differ from
    // the one asked for.
    if (!SDL_GetClosestDisplayMode(kDisplay, &wanted, &closest) || closest.w != mode->width ||
        closest.h != mode->height) {
        return DISP_CHANGE_BADMODE;
    }
    SDL_Window* sdl = sdlWindow(target);
    if (!sdl || SDL_SetWindowDisplayMode(sdl, &closest) != 0 ||
        SDL_SetWindowFullscreen(sdl, SDL_WINDOW_FULLSCREEN) != 0) {
        return DISP_CHANGE_FAILED;
    }
    return DISP_CHANGE_SUCCESSFUL;
}

HostCursor CHostWindowSystemSdl::createCursor(const uint32_t* argbPixels, int32_t width,
                                              int32_t height, int32_t hotSpotX, int32_t hotSpotY) {
    // Bad input or no display yields the system arrow rather than an error value.
    if (!isConnected() || !argbPixels || width <= 0 || height <= 0) {
        return kSystemArrowCursor;
    }
    // The surface borrows the caller's pixels with a row pitch of width × 4 bytes and is freed
    // right after the cursor is made.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(argbPixels), width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Cursor* cursor = surface ? SDL_CreateColorCursor(surface, hotSpotX, hotSpotY) : nullptr;
    SDL_FreeSurface(surface);
    if (!cursor) {
        logSdlError("Could not create cursor: ");
        return kSystemArrowCursor;
    }
    // Cursor ids come from a counter and are not reused.
    m_cursors.insert(m_nextCursor, cursor);
    return m_nextCursor++;
}

void CHostWindowSystemSdl::destroyCursor(HostCursor cursor) {
    auto found = m_cursors.find(cursor);
    if (found == m_cursors.end()) {
        return;
    }
    // Windows using the cursor fall back to the system arrow before it is freed.
    for (auto it = m_windows.begin(); it != m_windows.end(); ++it) {
        if (it->value.cursor == cursor) {
            it->value.cursor = kSystemArrowCursor;
            applyCursor(kSystemArrowCursor);
        }
    }
    if (isConnected()) {
        SDL_FreeCursor(found->value);
    }
    m_cursors.erase(cursor);
}

void CHostWindowSystemSdl::setWindowCursor(HostWindow window, HostCursor cursor) {
    auto found = m_windows.find(window);
    if (found != m_windows.end()) {
        found->value.cursor = cursor;
        applyCursor(cursor);
    }
}

// SDL has one pointer shape for all its windows; the game has one window.
void CHostWindowSystemSdl::applyCursor(HostCursor cursor) {
    if (!isConnected()) {
        return;
    }
    auto found = m_cursors.find(cursor);
    SDL_SetCursor(found == m_cursors.end() ? SDL_GetDefaultCursor() : found->value);
}

int32_t CHostWindowSystemSdl::showCursor(bool show) {
    // The pointer shows while the counter is 0 or more; with the counter at 0, a hide makes it -1
    // and hides, and a show brings it back to 0 and shows.
    m_cursorCount += show ? 1 : -1;
    if (isConnected()) {
        SDL_ShowCursor(m_cursorCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
    }
    return m_cursorCount;
}

bool CHostWindowSystemSdl::getCursorPosition(HostPoint& point) const {
    if (!isConnected()) {
        return false;
    }
    // The position is in global screen coordinates.
    SDL_GetGlobalMouseState(&point.x, &point.y);
    return true;
}

bool CHostWindowSystemSdl::setCursorPosition(const HostPoint& point) {
    if (!isConnected()) {
        return false;
    }
    // When the global warp fails, the pointer is moved within the first window instead.
    if (SDL_WarpMouseGlobal(point.x, point.y) == 0) {
        return true;
    }
    // Drivers without a global pointer can still move it within a window.
    const HostWindow window = firstWindow();
    HostPoint origin;
    if (!clientToScreen(window, origin)) {
        return false;
    }
    // The screen point becomes a point relative to the first window's top-left.
    SDL_WarpMouseInWindow(sdlWindow(window), point.x - origin.x, point.y - origin.y);
    return true;
}

void CHostWindowSystemSdl::setCapture(HostWindow window) {
    // A window this layer does not know is ignored.
    if (!isWindow(window)) {
        return;
    }
    m_capture = window;
    // Drivers that cannot capture still keep the record, as Windows would.
    if (isConnected()) {
        SDL_CaptureMouse(SDL_TRUE);
    }
}

void CHostWindowSystemSdl::releaseCapture() {
    if (m_capture != kNoHostWindow && isConnected()) {
        SDL_CaptureMouse(SDL_FALSE);
    }
    m_capture = kNoHostWindow;
}

void CHostWindowSystemSdl::getKeyboardState(uint8_t state[256]) const {
    // All 256 entries are copied as takeMessage last set them.
    std::memcpy(state, m_keys, sizeof(m_keys));
}

bool CHostWindowSystemSdl::setGammaRamp(HostWindow window, const HostGammaRamp& ramp) {
    SDL_Window* sdl = sdlWindow(window);
    // An unknown window or a disconnected layer yields false.
    return sdl && SDL_SetWindowGammaRamp(sdl, ramp.red, ramp.green, ramp.blue) == 0;
}

bool CHostWindowSystemSdl::getGammaRamp(HostWindow window, HostGammaRamp& ramp) const {
    SDL_Window* sdl = sdlWindow(window);
    return sdl && SDL_GetWindowGammaRamp(sdl, ramp.red, ramp.green, ramp.blue) == 0;
}

bool CHostWindowSystemSdl::openUrl(const CString& url) {
    // The check is m_ready rather than isConnected.
    return m_ready && SDL_OpenURL(url.c_str()) == 0;
}

void CHostWindowSystemSdl::sleep(uint32_t milliseconds) {
    // The calling thread blocks for the whole delay.
    SDL_Delay(milliseconds);
}
