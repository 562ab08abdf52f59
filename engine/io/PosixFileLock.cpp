/*
 * Takes an exclusive, non-blocking flock on a lock file. When the lock is got, this process's id
 * is written into the file; when another process holds it, that holder's id is read back. The
 * descriptor stays open while the lock is held, since closing it drops the lock.
 */
#include "engine/io/PosixFileLock.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

constexpr int32_t kLargestProcessId = 1 << 22;

void writeProcessId(int fd) {
    char text[16];
    const int length = std::snprintf(text, sizeof(text), "%d\n", int(getpid()));
    // Truncating first leaves no digits of a longer id written earlier behind this one.
    if (ftruncate(fd, 0) == 0) [[maybe_unused]]
        const ssize_t written = pwrite(fd, text, size_t(length), 0);
}

// Whatever another process wrote there: digits only, and a process id's size.
int32_t readProcessId(int fd) {
    char text[16];
    const ssize_t length = pread(fd, text, sizeof(text), 0);
    int32_t id = 0;
    // Reading stops at the first non-digit, so "1234\n" gives 1234; a value that grows past
    // kLargestProcessId answers 0 instead.
    for (ssize_t i = 0; i < length && text[i] >= '0' && text[i] <= '9'; ++i) {
        id = id * 10 + (text[i] - '0');
        if (id > kLargestProcessId)
            return 0;
    }
    return id;
}

} // namespace

CPosixFileLock::Result CPosixFileLock::acquire(const char* path) {
    release();
    m_holder = 0;
    // No symbolic links: the folder may be the shared temporary folder.
    const int fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return Result::Failed;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool heldElsewhere = errno == EWOULDBLOCK;
        if (heldElsewhere)
            m_holder = readProcessId(fd);
        close(fd);
        return heldElsewhere ? Result::HeldElsewhere : Result::Failed;
    }
    writeProcessId(fd);
    m_fd = fd;
    return Result::Acquired;
}

void CPosixFileLock::release() {
    if (m_fd >= 0) {
        close(m_fd);
        m_fd = -1;
    }
}
