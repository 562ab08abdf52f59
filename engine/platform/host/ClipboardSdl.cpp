/*
 * Passes text to and from SDL's clipboard only while the window layer is connected; otherwise, or
 * when SDL gives no text, reads return an empty string.
 */
#include "engine/platform/host/ClipboardSdl.h"

#include <SDL.h>

#include "engine/platform/host/HostWindowSystemSdl.h"

void CClipboardSdl::setText(const CString& text) {
    if (m_windows.isConnected())
        SDL_SetClipboardText(text.c_str());
}

CString CClipboardSdl::getText() {
    char* text = m_windows.isConnected() ? SDL_GetClipboardText() : nullptr;
    CString result(text ? text : "");
    SDL_free(text);
    return result;
}
