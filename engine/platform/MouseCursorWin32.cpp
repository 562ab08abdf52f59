/*
 * Tracks the pointer in window client coordinates on top of a host window system. It converts
 * between screen and client space using the window rectangle plus a border offset that
 * setFullScreen recomputes. Cursor images are copied from a software image into 32-bit ARGB pixels
 * and made the window's cursor. Each replaced custom cursor is destroyed, and the destructor puts
 * the system arrow back.
 */
#include "engine/platform/MouseCursorWin32.h"

#include "engine/video/image/ColorFormat.h"
#include "engine/video/image/SoftwareImage.h"

CMouseCursorWin32::CMouseCursorWin32(IHostWindowSystem& host, HostWindow window)
    : m_host(host), m_window(window) {}

CMouseCursorWin32::~CMouseCursorWin32() {
    if (m_imageCursor != kSystemArrowCursor)
        showCursorImage(kSystemArrowCursor);
}

void CMouseCursorWin32::setFullScreen(bool fullScreen) {
    m_fullScreen = fullScreen;
    HostRect frame;
    // When windowed, adjustWindowRect grows the rectangle by the frame, and its negated top-left
    // becomes the border offset. In full screen the rectangle is left as declared.
    if (!fullScreen)
        m_host.adjustWindowRect(frame, false);
    m_borderX = -frame.left;
    m_borderY = -frame.top;
}

int32_t CMouseCursorWin32::updatePosition() {
    HostPoint pointer;
    HostRect window;
    if (!m_host.getCursorPosition(pointer) || !m_host.getWindowRect(m_window, window)) {
        m_position = {-1, -1};
        return -1;
    }
    // For example, a pointer at screen x 410 with window left 100 and border 8 gives client x 302.
    // If either host query fails, the position is stored as (-1, -1).
    m_position = {pointer.x - m_borderX - window.left, pointer.y - m_borderY - window.top};
    return m_position.x;
}

void CMouseCursorWin32::setPosition(const Point& point) {
    HostRect window;
    if (m_host.getWindowRect(m_window, window))
        m_host.setCursorPosition(
            {window.left + m_borderX + point.x, window.top + m_borderY + point.y});
    m_position = point;
}

void CMouseCursorWin32::setVisible(bool visible) {
    if (visible == m_visible)
        return;
    m_visible = visible;
    // Re-reading the pointer and writing it back keeps it at the same client position across the
    // visibility change.
    m_host.showCursor(visible);
    updatePosition();
    setPosition(m_position);
}

void CMouseCursorWin32::setCursorImage(CSoftwareImage* image, int32_t hotSpotX, int32_t hotSpotY) {
    if (image != nullptr && image->getData() != nullptr && image->getWidth() > 0 &&
        image->getHeight() > 0) {
        const uint32_t count = uint32_t(image->getWidth()) * uint32_t(image->getHeight());
        CArray<uint32_t> pixels;
        // The buffer is filled with zeros so that append sets its size. copyToBuffer then writes
        // one ARGB word per pixel.
        pixels.reallocate(count);
        for (uint32_t i = 0; i < count; ++i)
            pixels.append(0u);
        image->copyToBuffer(pixels.data(), image->getWidth(), image->getHeight(),
                            COLOR_FORMAT_A8R8G8B8, 0);
        const HostCursor cursor = m_host.createCursor(pixels.data(), image->getWidth(),
                                                      image->getHeight(), hotSpotX, hotSpotY);
        // When the host hands back the arrow handle, the current cursor is left in place.
        if (cursor != kSystemArrowCursor)
            showCursorImage(cursor);
    } else {
        showCursorImage(kSystemArrowCursor);
    }
    // A nudge of the pointer makes the new shape show before the player moves it.
    updatePosition();
    HostRect window;
    // The nudge is skipped when the window rectangle can't be read.
    if (m_host.getWindowRect(m_window, window)) {
        const Point where = m_position;
        setPosition({where.x + 1, where.y + 1});
        setPosition(where);
    }
}

// The window takes the new shape before the old one goes, so it never shows a destroyed one.
void CMouseCursorWin32::showCursorImage(HostCursor cursor) {
    m_host.setWindowCursor(m_window, cursor);
    // The arrow is never destroyed. Showing the same handle again keeps it alive.
    if (m_imageCursor != kSystemArrowCursor && m_imageCursor != cursor)
        m_host.destroyCursor(m_imageCursor);
    m_imageCursor = cursor;
}
