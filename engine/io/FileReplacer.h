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

    // Null when path holds what copy made of content from its start; otherwise why it does not:
    // the old file is kept and the temporary removed.
    static const char16_t* replace(IVirtualFileSystem& files, IInputFile& content,
                                   const CStringW& temporary, const CStringW& path,
                                   CopyFunction copy);
    static bool copyBytes(IInputFile& input, IOutputFile& output);
    // Removes the files of the folder named prefix and six digits, as makeUniqueFileName names
    // them: the temporaries of replacements that were cut off.
    static void removeLeftTemporaries(const CStringW& folder, const CStringW& prefix);
};
