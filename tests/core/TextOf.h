#pragma once

#include <string>

#include "engine/core/String.h"
#include "engine/core/Utf.h"

// The engine's wide strings beside standard ones, for comparisons and failure messages. Shared,
// so that tests compiled together do not each bring a copy of their own.

inline std::string utf8(const CStringW& text) {
    return utf16ToUtf8(text.c_str()).c_str();
}

inline std::u16string wide(const CStringW& text) {
    return std::u16string(text.c_str(), text.length());
}

// text is UTF-8.
inline CStringW wide(const std::string& text) {
    return utf8ToUtf16(text.c_str());
}
