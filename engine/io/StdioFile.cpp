/*
 * Wraps one C stdio stream, opened by descriptor for reading and by fopen for writing. Opening for
 * reading checks the descriptor with fstat before the stream takes it, so m_length is the size of
 * the very file being read. tell maps positions past kMaxFileSize to -1, and write and seek clip
 * or refuse against the same bound.
 */
#include "engine/io/StdioFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/io/FilePosition.h"

bool CStdioFile::openForReading(const char* path) {
    close();
    // Non-blocking, so that opening a pipe without a writer cannot hang before it is refused.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    // fstat runs on the open descriptor, so the checks apply to the file actually opened; blocking
    // mode is restored before any read.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxFileSize ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return false;
    }
    // Once fdopen succeeds, the stream owns the descriptor and fclose closes it; only on failure
    // is it closed here.
    m_stream = ::fdopen(fd, "rb");
    if (!m_stream) {
        ::close(fd);
        return false;
    }
    m_length = static_cast<int32_t>(info.st_size);
    return true;
}

bool CStdioFile::openForWriting(const char* path, bool append) {
    close();
    // The e in the mode asks glibc for close-on-exec, as O_CLOEXEC does when reading.
    m_stream = std::fopen(path, append ? "abe" : "wbe");
    return m_stream != nullptr;
}

bool CStdioFile::close() {
    // fclose writes out what is still buffered, so its result is the flush result; a closed object
    // counts as flushed.
    const bool flushed = m_stream == nullptr || std::fclose(m_stream) == 0;
    m_stream = nullptr;
    m_length = 0;
    return flushed;
}

int32_t CStdioFile::read(void* buffer, int32_t count) {
    if (!m_stream || count <= 0) {
        return 0;
    }
    return static_cast<int32_t>(std::fread(buffer, 1, static_cast<size_t>(count), m_stream));
}

int32_t CStdioFile::readAt(int32_t position, void* buffer, int32_t count) const {
    if (!m_stream || count <= 0 || position < 0) {
        return 0;
    }
    const int fd = ::fileno(m_stream);
    int32_t done = 0;
    // pread may return fewer bytes than asked; the loop asks again from position plus done,
    // retries on EINTR, and stops at end of file or on an error, returning what it got.
    while (done < count) {
        const ssize_t n = ::pread(fd, static_cast<uint8_t*>(buffer) + done, size_t(count - done),
                                  off_t(position) + done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        done += int32_t(n);
    }
    return done;
}

int32_t CStdioFile::write(const void* buffer, int32_t count) {
    const int32_t position = tell();
    if (!m_stream || count <= 0 || position < 0) {
        return 0;
    }
    // Clipped to the room below kMaxFileSize: at kMaxFileSize - 10, a write of 100 bytes writes
    // 10.
    const int64_t room = kMaxFileSize - position;
    const size_t n = static_cast<size_t>(count < room ? count : room);
    return static_cast<int32_t>(std::fwrite(buffer, 1, n, m_stream));
}

bool CStdioFile::seek(int32_t position, bool relative) {
    const int32_t current = tell();
    if (!m_stream || current < 0) {
        return false;
    }
    // The range check takes the 64-bit target from seekTarget; outside 0 to kMaxFileSize the
    // stream does not move.
    const int64_t target = seekTarget(current, position, relative);
    if (target < 0 || target > kMaxFileSize) {
        return false;
    }
    return ::fseeko(m_stream, static_cast<off_t>(target), SEEK_SET) == 0;
}

int32_t CStdioFile::tell() const {
    if (!m_stream) {
        return 0;
    }
    const off_t position = ::ftello(m_stream);
    // -1 when ftello fails or the position passes kMaxFileSize; write and seek refuse on it.
    return position >= 0 && position <= kMaxFileSize ? static_cast<int32_t>(position) : -1;
}
