#pragma once

#include <cstdint>

// An exclusive flock on a file. The kernel drops it when the holding process dies, however it
// dies, so a crashed holder never locks later processes out. The holder writes its process id
// into the file, so that a later process can name it.
class CPosixFileLock {
public:
    enum class Result { Acquired, HeldElsewhere, Failed };

    CPosixFileLock() = default;
    CPosixFileLock(const CPosixFileLock&) = delete;
    CPosixFileLock& operator=(const CPosixFileLock&) = delete;
    ~CPosixFileLock() { release(); }

    // Creates the file (readable by its owner only) when missing and tries the lock without
    // waiting. The file stays after release: removing it would let two processes lock two
    // different files of the same name.
    Result acquire(const char* path);
    void release();
    // After HeldElsewhere, the holder's process id; 0 when the file does not name one.
    int32_t holder() const { return m_holder; }

private:
    int m_fd = -1;
    int32_t m_holder = 0;
};
