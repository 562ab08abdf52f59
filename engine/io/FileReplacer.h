#pragma once

#include "engine/core/String.h"
#include "engine/io/IInputFile.h"
#include "engine/io/IOutputFile.h"
#include "engine/io/IVirtualFileSystem.h"

// Replaces a file on disk so that a crash or a full disk at any point leaves the old file or
// the new one whole: the new bytes go to a temporary file in the same folder and must reach the
// disk in full before a rename, atomic on the file system, puts them in place.
class CFileReplacer {
public:
    // Copies the whole input to the output; false when a write falls short.
    using CopyFunction = bool (*)(IInputFile& input, IOutputFile& output);

    // Why a replacement failed: the step, and the system's error code (0 when it gave none).
    struct Failure {
        const char16_t* step = nullptr;
        int error = 0;

        bool happened() const { return step != nullptr; }
        // The step, then the system's words for the error when there is one.
        CStringW describe() const;
    };

    // Nothing happened when path holds what copy made of content from its start; otherwise the
    // old file is kept and the temporary removed.
    static Failure replace(IVirtualFileSystem& files, IInputFile& content,
                           const CStringW& temporary, const CStringW& path, CopyFunction copy);
    // Makes the temporary and removes it again: what replace would meet when it cannot begin.
    static Failure tryCreating(IVirtualFileSystem& files, const CStringW& temporary);
    static bool copyBytes(IInputFile& input, IOutputFile& output);
    // Removes the files of the folder named prefix and six digits, as makeUniqueFileName names
    // them: the temporaries of replacements that were cut off.
    static void removeLeftTemporaries(const CStringW& folder, const CStringW& prefix);
};
