#pragma once

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/String.h"
#include "engine/core/Utf.h"

// A fresh folder below the system's temporary folder, removed with everything in it. When it
// cannot be made (the temporary folder missing, no folder or not writable) the path is empty
// and problem() says why.
class TempFolder {
public:
    TempFolder() {
        std::error_code error;
        const std::filesystem::path base = std::filesystem::temp_directory_path(error);
        if (error) {
            m_problem = "the temporary folder " + namedBase() + " is missing or not a folder";
            return;
        }
        std::string pattern = (base / "vantor-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            m_problem = "no folder can be made in the temporary folder " + base.string() + ": " +
                        std::strerror(errno);
            return;
        }
        m_path = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!m_path.empty()) {
            std::filesystem::remove_all(m_path, ignored);
        }
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Empty when the folder could not be made.
    const std::filesystem::path& path() const { return m_path; }
    // Why there is no folder; empty when there is one.
    const std::string& problem() const { return m_problem; }
    // The engine's wide name of a file in the folder; name is UTF-8.
    CStringW wide(const std::string& name = "") const {
        return utf8ToUtf16((m_path / name).string().c_str());
    }

private:
    // The folder temp_directory_path looked at: the first of these variables that is set.
    static std::string namedBase() {
        for (const char* variable : {"TMPDIR", "TMP", "TEMP", "TEMPDIR"}) {
            if (const char* value = std::getenv(variable)) {
                return value;
            }
        }
        return "/tmp";
    }

    std::filesystem::path m_path;
    std::string m_problem;
};
