/*
 * Keeps one SDL window system and a clipboard built on it in a single static, created on first
 * use, and hands out references to each.
 */
#include "engine/platform/host/SdlPlatform.h"

#include "engine/platform/host/ClipboardSdl.h"
#include "engine/platform/host/HostWindowSystemSdl.h"

namespace {

struct SdlPlatform {
    CHostWindowSystemSdl host;
    CClipboardSdl clipboard{host};
};

SdlPlatform& sdlPlatform() {
    static SdlPlatform platform;
    return platform;
}

} // namespace

IHostWindowSystem& sdlHostWindowSystem() {
    return sdlPlatform().host;
}

IClipboard& sdlClipboard() {
    return sdlPlatform().clipboard;
}
