#pragma once

#include "engine/io/IClipboard.h"

class CHostWindowSystemSdl;

// The desktop's clipboard through SDL, while the window layer's display is there; without it
// the clipboard reads as empty. The window layer outlives the clipboard.
class CClipboardSdl : public IClipboard {
public:
    explicit CClipboardSdl(const CHostWindowSystemSdl& windows) : m_windows(windows) {}

    void setText(const CString& text) override;
    CString getText() override;

private:
    const CHostWindowSystemSdl& m_windows;
};
