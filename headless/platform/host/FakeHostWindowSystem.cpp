/*
 * Implements the test window layer over in-memory state. Window and cursor records live in maps
 * keyed by handle, and the message queue is an array the test fills. Interface calls that act
 * write their log line first, before any failure switch or handle check, so a rejected call still
 * shows in the log. Rects pass through adjustWindowRect: stored rects are outer ones that include
 * the windowed frame, and client rects and points take the frame back off. Posted messages are
 * served before counted wakes.
 */
#include "headless/platform/host/FakeHostWindowSystem.h"

#include <cstring>

#include "engine/core/Utf.h"

namespace {

// The leading space lets it append straight after a size or handle, as in "createWindow 640x480
// windowed".
const char* styleName(bool fullScreen) {
    return fullScreen ? " fullscreen" : " windowed";
}

// Starts a log line with the text and a decimal number: ("destroyWindow ", 7) gives "destroyWindow
// 7". Callers append any further fields.
CString withNumber(const char* text, int32_t number) {
    CString line(text);
    line.append(int(number));
    return line;
}

} // namespace

FakeHostWindowSystem::FakeHostWindowSystem() = default;

FakeHostWindowSystem::~FakeHostWindowSystem() {
    destroyAllWindows();
}

// This is the mutable lookup the setters and tests use. findWindow is its const twin, so the const
// getters can look up records too.
FakeHostWindowSystem::Window* FakeHostWindowSystem::window(HostWindow window) {
    auto found = m_windows.find(window);
    return found == m_windows.end() ? nullptr : &found->value;
}

const FakeHostWindowSystem::Window* FakeHostWindowSystem::findWindow(HostWindow window) const {
    auto found = m_windows.find(window);
    return found == m_windows.end() ? nullptr : &found->value;
}

const FakeHostWindowSystem::Cursor* FakeHostWindowSystem::cursor(HostCursor cursor) const {
    auto found = m_cursors.find(cursor);
    return found == m_cursors.end() ? nullptr : &found->value;
}

// Only the low 8 bits index the 256-byte table, so 0x141 lands on 0x41. A down key gets the high
// bit 0x80, and an up key clears the whole byte.
void FakeHostWindowSystem::setKeyDown(uint32_t virtualKey, bool down) {
    m_keys[virtualKey & 0xFF] = down ? 0x80 : 0;
}

// Compares whole lines, so "sleep 16" does not match "sleep". Pass a found index plus one as from
// to reach the next occurrence.
int32_t FakeHostWindowSystem::findCall(const char* text, uint32_t from) const {
    for (uint32_t i = from; i < m_calls.size(); ++i) {
        if (m_calls[i] == text) {
            return int32_t(i);
        }
    }
    return -1;
}

// Counts exact whole-line matches over the entire log, whatever their position.
uint32_t FakeHostWindowSystem::countCalls(const char* text) const {
    uint32_t count = 0;
    for (uint32_t i = 0; i < m_calls.size(); ++i) {
        count += m_calls[i] == text ? 1 : 0;
    }
    return count;
}

void FakeHostWindowSystem::log(const CString& line) {
    m_calls.append(line);
}

// The line is logged before failures.createWindow is checked, so a refused create is still
// recorded.
bool FakeHostWindowSystem::openWindow(HostWindow window, const HostWindowDesc& desc) {
    CString line("createWindow ");
    line.append(int(desc.width)).append("x").append(int(desc.height));
    log(line.append(styleName(desc.fullScreen)));
    if (failures.createWindow) {
        return false;
    }
    Window record;
    record.fullScreen = desc.fullScreen;
    record.title = utf8ToUtf16(desc.title.c_str());
    // desc gives the client size and the outer top-left. The size is grown by the frame: with
    // border 3 and caption 19, a windowed 640x480 at 10,20 becomes 646x505 and is stored as 10,20
    // to 656,525.
    HostRect rect{0, 0, desc.width, desc.height};
    adjustWindowRect(rect, desc.fullScreen);
    record.rect = {desc.x, desc.y, desc.x + rect.width(), desc.y + rect.height()};
    m_windows.insert(window, record);
    return true;
}

// Capture is dropped when it points at this window, so getCapture does not keep returning a closed
// handle.
void FakeHostWindowSystem::closeWindow(HostWindow window) {
    log(withNumber("destroyWindow ", int32_t(window)));
    if (m_capture == window) {
        m_capture = kNoHostWindow;
    }
    m_windows.erase(window);
}

// Only the flag changes; the outer rect keeps its size. A later getClientRect therefore subtracts
// the new style's frame from the old rect.
void FakeHostWindowSystem::setWindowStyle(HostWindow window, bool fullScreen) {
    log(withNumber("setWindowStyle ", int32_t(window)).append(styleName(fullScreen)));
    if (Window* record = this->window(window)) {
        record->fullScreen = fullScreen;
    }
}

// Turns a client rect into the outer rect of a windowed window: a border on the left, right and
// bottom, and border plus caption above. Full-screen rects are left as they are.
void FakeHostWindowSystem::adjustWindowRect(HostRect& rect, bool fullScreen) const {
    if (!fullScreen) {
        rect.left -= frameBorder;
        rect.right += frameBorder;
        rect.top -= frameBorder + frameCaption;
        rect.bottom += frameBorder;
    }
}

// The rect is stored as given, in outer coordinates and without frame adjustment. An unknown
// handle or failures.moveWindow leaves the record unchanged.
bool FakeHostWindowSystem::moveWindow(HostWindow window, const HostRect& windowRect) {
    CString line = withNumber("moveWindow ", int32_t(window));
    line.append(" ").append(int(windowRect.left)).append(",").append(int(windowRect.top));
    log(line.append(" ")
            .append(int(windowRect.width()))
            .append("x")
            .append(int(windowRect.height())));
    Window* record = this->window(window);
    if (!record || failures.moveWindow) {
        return false;
    }
    record->rect = windowRect;
    return true;
}

// Stores the state the window ends in, not the command. Minimize reads back as SW_SHOWMINIMIZED,
// show and restore as SW_SHOWNORMAL, and any other command as given.
void FakeHostWindowSystem::showWindow(HostWindow window, int32_t showCommand) {
    log(withNumber("showWindow ", int32_t(window)).append(" ").append(int(showCommand)));
    if (Window* record = this->window(window)) {
        record->showCommand = showCommand == SW_MINIMIZE ? SW_SHOWMINIMIZED
                              : showCommand == SW_SHOW || showCommand == SW_RESTORE ? SW_SHOWNORMAL
                                                                                    : showCommand;
    }
}

// Only logged; no record keeps track of activation.
void FakeHostWindowSystem::activateWindow(HostWindow window) {
    log(withNumber("activateWindow ", int32_t(window)));
}

bool FakeHostWindowSystem::getShowCommand(HostWindow window, int32_t& showCommand) const {
    const Window* record = findWindow(window);
    if (!record || failures.showCommand) {
        return false;
    }
    showCommand = record->showCommand;
    return true;
}

// failures.windowRect also makes getClientRect fail.
bool FakeHostWindowSystem::getWindowRect(HostWindow window, HostRect& rect) const {
    const Window* record = findWindow(window);
    if (!record || failures.windowRect) {
        return false;
    }
    rect = record->rect;
    return true;
}

bool FakeHostWindowSystem::getClientRect(HostWindow window, HostRect& rect) const {
    const Window* record = findWindow(window);
    if (!record || failures.windowRect) {
        return false;
    }
    // Adjusting an empty rect yields the frame alone: width 2*border and height 2*border+caption,
    // which is 6 and 25 by default. A 646x505 windowed rect thus gives a 640x480 client rect at
    // 0,0.
    HostRect frame{0, 0, 0, 0};
    adjustWindowRect(frame, record->fullScreen);
    rect = {0, 0, record->rect.width() - frame.width(), record->rect.height() - frame.height()};
    return true;
}

// Moves the point by the client origin: the outer top-left minus the frame's negative left and
// top, so +3 and +22 by default when windowed. This call ignores failures.windowRect.
bool FakeHostWindowSystem::clientToScreen(HostWindow window, HostPoint& point) const {
    const Window* record = findWindow(window);
    if (!record) {
        return false;
    }
    HostRect frame{0, 0, 0, 0};
    adjustWindowRect(frame, record->fullScreen);
    point.x += record->rect.left - frame.left;
    point.y += record->rect.top - frame.top;
    return true;
}

bool FakeHostWindowSystem::setWindowTitle(HostWindow window, const CStringW& title) {
    log(withNumber("setWindowTitle ", int32_t(window))
            .append(" ")
            .append(utf16ToUtf8(title.c_str())));
    Window* record = this->window(window);
    if (!record) {
        return false;
    }
    record->title = title;
    return true;
}

// A wake yields a default message only when the queue is empty, so posted messages always go
// first. Each wake counted by wakeMessageWait is handed out once, with m_wakesTaken tracking how
// many. With nothing pending it returns false even for getMessage, which never blocks here.
bool FakeHostWindowSystem::takeMessage(HostMessage& message) {
    if (m_queue.size() == 0 && m_wakesTaken < m_wakes.load()) {
        ++m_wakesTaken;
        message = HostMessage();
        return true;
    }
    if (m_queue.size() == 0) {
        return false;
    }
    message = m_queue[0];
    // Removes from the front, so messages leave in the order they were posted.
    m_queue.eraseAt(0);
    return true;
}

bool FakeHostWindowSystem::peekMessage(HostMessage& message) {
    log("peekMessage");
    return takeMessage(message);
}

bool FakeHostWindowSystem::getMessage(HostMessage& message) {
    log("getMessage");
    return takeMessage(message);
}

// Not logged; tests read the queue length through queuedMessages.
void FakeHostWindowSystem::postMessage(const HostMessage& message) {
    m_queue.append(message);
}

void FakeHostWindowSystem::postQuitMessage(int32_t exitCode) {
    log(withNumber("postQuitMessage ", exitCode));
    HostMessage quit;
    quit.message = WM_QUIT;
    // The code is widened as a signed value first, so -1 travels in wParam as all-ones 64 bits.
    quit.wParam = uint64_t(int64_t(exitCode));
    m_queue.append(quit);
}

bool FakeHostWindowSystem::getDisplayMode(uint32_t index, HostDisplayMode& mode) const {
    // An index past the end ends enumeration.
    if (index >= displayModes.size()) {
        return false;
    }
    mode = displayModes[index];
    return true;
}

bool FakeHostWindowSystem::getDesktopDisplayMode(HostDisplayMode& mode) const {
    mode = desktopMode;
    return true;
}

int32_t FakeHostWindowSystem::changeDisplayMode(const HostDisplayMode* mode) {
    // Restoring the desktop ignores failures.changeDisplayMode and always succeeds. For a real
    // mode, currentMode changes only when the failure code is DISP_CHANGE_SUCCESSFUL, and that
    // code is returned either way.
    if (!mode) {
        log("changeDisplayMode desktop");
        currentMode = desktopMode;
        return DISP_CHANGE_SUCCESSFUL;
    }
    CString line("changeDisplayMode ");
    line.append(int(mode->width)).append("x").append(int(mode->height)).append("x");
    log(line.append(int(mode->bitsPerPixel)).append("@").append(int(mode->frequency)));
    if (failures.changeDisplayMode == DISP_CHANGE_SUCCESSFUL) {
        currentMode = *mode;
    }
    return failures.changeDisplayMode;
}

HostCursor FakeHostWindowSystem::createCursor(const uint32_t* argbPixels, int32_t width,
                                              int32_t height, int32_t hotSpotX, int32_t hotSpotY) {
    CString line("createCursor ");
    line.append(int(width)).append("x").append(int(height)).append(" hot ");
    log(line.append(int(hotSpotX)).append(",").append(int(hotSpotY)));
    // The failure switch, null pixels or a non-positive size all return the system arrow instead
    // of a new handle.
    if (failures.createCursor || !argbPixels || width <= 0 || height <= 0) {
        return kSystemArrowCursor;
    }
    Cursor record;
    record.width = width;
    record.height = height;
    record.hotSpot = {hotSpotX, hotSpotY};
    for (int32_t i = 0; i < width * height; ++i) {
        record.pixels.append(argbPixels[i]);
    }
    // Handles count up from 1 and are not reused after destroyCursor. Each record holds its own
    // copy of width*height pixels.
    m_cursors.insert(m_nextCursor, record);
    return m_nextCursor++;
}

void FakeHostWindowSystem::destroyCursor(HostCursor cursor) {
    log(withNumber("destroyCursor ", int32_t(cursor)));
    m_cursors.erase(cursor);
}

void FakeHostWindowSystem::setWindowCursor(HostWindow window, HostCursor cursor) {
    log(withNumber("setWindowCursor ", int32_t(window)).append(" ").append(int(cursor)));
    if (Window* record = this->window(window)) {
        record->cursor = cursor;
    }
}

// A display counter that starts at 0, goes up one per show and down one per hide, and can go
// negative. The value after the change is returned.
int32_t FakeHostWindowSystem::showCursor(bool show) {
    log(show ? "showCursor 1" : "showCursor 0");
    m_cursorCount += show ? 1 : -1;
    return m_cursorCount;
}

bool FakeHostWindowSystem::getCursorPosition(HostPoint& point) const {
    point = cursorPosition;
    return true;
}

// getCursorPosition reads back exactly what was set here; the call never fails.
bool FakeHostWindowSystem::setCursorPosition(const HostPoint& point) {
    log(withNumber("setCursorPosition ", point.x).append(",").append(int(point.y)));
    cursorPosition = point;
    return true;
}

void FakeHostWindowSystem::setCapture(HostWindow window) {
    log(withNumber("setCapture ", int32_t(window)));
    // Capture is set only when isWindow accepts the handle; otherwise it is cleared.
    m_capture = isWindow(window) ? window : kNoHostWindow;
}

void FakeHostWindowSystem::releaseCapture() {
    log("releaseCapture");
    m_capture = kNoHostWindow;
}

void FakeHostWindowSystem::getKeyboardState(uint8_t state[256]) const {
    // Copies all 256 bytes, so the caller's buffer must hold that many.
    std::memcpy(state, m_keys, sizeof(m_keys));
}

// The window argument is ignored, so all windows share one ramp. failures.gammaRamp fails both
// setting and getting it.
bool FakeHostWindowSystem::setGammaRamp(HostWindow, const HostGammaRamp& ramp) {
    log("setGammaRamp");
    if (failures.gammaRamp) {
        return false;
    }
    gammaRamp = ramp;
    return true;
}

bool FakeHostWindowSystem::getGammaRamp(HostWindow, HostGammaRamp& ramp) const {
    if (failures.gammaRamp) {
        return false;
    }
    ramp = gammaRamp;
    return true;
}

bool FakeHostWindowSystem::openUrl(const CString& url) {
    log(CString("openUrl ").append(url));
    // Returns false only when failures.openUrl is set; nothing is opened.
    return !failures.openUrl;
}

void FakeHostWindowSystem::sleep(uint32_t milliseconds) {
    log(withNumber("sleep ", int32_t(milliseconds)));
    // Advances fake time instead of waiting. tickCount is unsigned 32-bit, so it wraps past 2^32
    // milliseconds.
    tickCount += milliseconds;
}
