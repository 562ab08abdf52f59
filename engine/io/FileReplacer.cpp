/*
 * Carries out the replacement of a file. replace writes the content into a temporary through the
 * virtual file system, then checks on disk that every byte arrived and forces it out. It then
 * renames the temporary over the path and syncs the folder. A failing step removes the temporary
 * and returns a Failure naming the step and the errno it left. tryCreating tries the first step
 * alone, and removeLeftTemporaries clears temporaries that an interrupted run left behind.
 */
#include "engine/io/FileReplacer.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Utf.h"
#include "engine/io/Path.h"

namespace {

constexpr int32_t kCopyChunk = 16384;
constexpr size_t kTemporaryDigits = 6;

// Pushes the file's data to the disk. The size check catches a last write that failed only
// when the file was closed.
bool syncFile(const CStringW& path, int32_t expectedLength) {
    const int fd = ::open(toDiskPath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info;
    const bool synced =
        ::fstat(fd, &info) == 0 && info.st_size == expectedLength && ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// Makes the rename itself durable; the new file is in place whatever this answers.
void syncFolder(const CStringW& path) {
    const int fd =
        ::open(toDiskPath(getDirectoryPart(path)).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

bool isTemporaryName(const char* name, const CString& prefix) {
    const size_t length = prefix.length();
    if (std::strlen(name) != length + kTemporaryDigits ||
        std::strncmp(name, prefix.c_str(), length) != 0)
        return false;
    // For a 4-byte prefix, a name matches only at 10 bytes: the prefix and then "042917" matches,
    // but the prefix and "42917", or the prefix and "04291x", does not.
    for (size_t i = length; i < length + kTemporaryDigits; ++i) {
        if (name[i] < '0' || name[i] > '9')
            return false;
    }
    return true;
}

} // namespace

CStringW CFileReplacer::Failure::describe() const {
    CStringW text(step != nullptr ? step : u"");
    if (error != 0)
        text.append(u": ").append(utf8ToUtf16(std::strerror(error)));
    return text;
}

CFileReplacer::Failure CFileReplacer::replace(IVirtualFileSystem& files, IInputFile& content,
                                              const CStringW& temporary, const CStringW& path,
                                              CopyFunction copy) {
    // errno is cleared before each step, so a step that fails without setting it reports 0 rather
    // than an older code.
    errno = 0;
    CRefPointer<IOutputFile> output = files.openOutputFile(temporary, false);
    if (!output)
        return {u"the new file cannot be created", errno};
    // The copy must start at the first byte whatever the caller read before, because syncFile
    // compares the result against the whole length.
    content.seekTo(0, false);
    errno = 0;
    const bool copied = copy(content, *output);
    // Dropping the output closes the temporary before it is reopened for the check, so the size
    // seen there includes every buffered byte.
    output.reset();
    if (!copied || !syncFile(temporary, content.getLength())) {
        // errno is read before removeFile, which may change it.
        const int error = errno;
        files.removeFile(temporary);
        return {u"the new file cannot be written in full", error};
    }
    errno = 0;
    if (!files.renameFile(temporary, path)) {
        const int error = errno;
        files.removeFile(temporary);
        return {u"the new file cannot replace the old one", error};
    }
    syncFolder(path);
    return {};
}

CFileReplacer::Failure CFileReplacer::tryCreating(IVirtualFileSystem& files,
                                                  const CStringW& temporary) {
    errno = 0;
    if (!files.openOutputFile(temporary, false))
        return {u"the new file cannot be created", errno};
    files.removeFile(temporary);
    return {};
}

bool CFileReplacer::copyBytes(IInputFile& input, IOutputFile& output) {
    uint8_t buffer[kCopyChunk];
    for (;;) {
        const int32_t count = input.readBytes(buffer, kCopyChunk);
        // A count of zero or less ends the copy as a success.
        if (count <= 0)
            return true;
        if (output.writeBytes(buffer, count) != count)
            return false;
    }
}

void CFileReplacer::removeLeftTemporaries(const CStringW& folder, const CStringW& prefix) {
    DIR* listing = ::opendir(toDiskPath(folder).c_str());
    if (listing == nullptr)
        return;
    const CString narrowPrefix = toDiskPath(prefix);
    while (const dirent* entry = ::readdir(listing)) {
        if (isTemporaryName(entry->d_name, narrowPrefix))
            ::unlinkat(::dirfd(listing), entry->d_name, 0);
    }
    ::closedir(listing);
}
