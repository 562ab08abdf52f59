/*
 * Keeps one lazily created process logger behind an atomic pointer and a creation mutex, and
 * writes each accepted line to standard output and, once open() has succeeded, to a UTF-16 file.
 * open() and log() share m_mutex: open() swaps the file and writes the byte-order mark and header
 * under it, and log() builds its line first and holds the mutex only for the writes. writeUnits()
 * turns code units into little-endian bytes and is only called with m_mutex held and m_file open.
 */
#include "engine/core/Logger.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>

#include "engine/core/Array.h"
#include "engine/core/PosixFolders.h"
#include "engine/core/Utf.h"

namespace {

// Trivially destructible, so the exit hook and late users can still take it.
std::mutex creationLock;
// Null until instance() creates a logger, and null again once the exit hook has released it.
std::atomic<CLogger*> processLogger{nullptr};

// Runs from atexit. Clearing the pointer under creationLock before the release means a later
// instance() call builds a new logger instead of answering the released one.
void releaseProcessLogger() {
    std::lock_guard<std::mutex> guard(creationLock);
    CLogger* logger = processLogger.exchange(nullptr);
    if (logger != nullptr)
        logger->release();
}

// Indexed by a level after clampLevel, so only indices 0 to 3 are read.
const char* const kPrefixes[4] = {"DBG: ", "INF: ", "WRN: ", "ERR: "};

// A level cast from an out-of-range number goes to the nearest end, so 7 gives LevelError and -2
// gives LevelDebug, and kPrefixes is never indexed outside its four entries.
CLogger::Level clampLevel(CLogger::Level level) {
    return level < CLogger::LevelDebug
               ? CLogger::LevelDebug
               : (level > CLogger::LevelError ? CLogger::LevelError : level);
}

// tzset refreshes the zone that localtime_r uses. The stamp is month/day/two-digit year, and each
// header line ends in a lone carriage return, like the log lines.
CStringW headerText() {
    tzset();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::snprintf(stamp, sizeof(stamp), "%02d/%02d/%02d %02d:%02d:%02d", local.tm_mon + 1,
                  local.tm_mday, local.tm_year % 100, local.tm_hour, local.tm_min, local.tm_sec);
    const char* const dashes = "---------------------------------------------------------------";
    CStringW header(u"\r");
    header.append(dashes).append(u"\r").append("Logging started, ").append(stamp);
    header.append(u"\r").append(dashes).append(u"\r");
    return header;
}

// The part of the path before its last '/', or empty when there is none.
CString parentFolder(const CString& path) {
    // Scans from the end for the last separator. "logs/run/a.txt" gives "logs/run", and "/a.txt"
    // gives an empty string because subString with count 0 is empty, so no root folder is made.
    for (uint32_t i = path.length(); i > 0; --i) {
        if (path[i - 1] == '/')
            return path.subString(0, i - 1);
    }
    return CString();
}

} // namespace

// Double-checked creation. The acquire load pairs with the release store, so a caller that sees
// the pointer also sees the built logger. The second load under creationLock stops two threads
// from both creating one, and only the creating thread registers the exit hook.
CLogger* CLogger::instance() {
    CLogger* logger = processLogger.load(std::memory_order_acquire);
    if (logger != nullptr)
        return logger;
    std::lock_guard<std::mutex> guard(creationLock);
    logger = processLogger.load(std::memory_order_relaxed);
    if (logger == nullptr) {
        logger = new CLogger;
        processLogger.store(logger, std::memory_order_release);
        std::atexit(releaseProcessLogger);
    }
    return logger;
}

CLogger::CLogger() : m_mutex(new CMutex) {}

CLogger::~CLogger() {
    closeFile();
}

void CLogger::closeFile() {
    if (m_file != nullptr) {
        std::fclose(m_file);
        m_file = nullptr;
    }
}

// The path is converted before the lock. A failure is reported after the guard's scope ends,
// because log takes m_mutex itself.
void CLogger::open(const CStringW& path) {
    const CString utf8Path = utf16ToUtf8(path.c_str());
    int error = 0;
    {
        std::lock_guard<CMutex> guard(*m_mutex);
        closeFile();
        const CString folder = parentFolder(utf8Path);
        if (!folder.isEmpty())
            makeFolders(folder.c_str());
        // Binary: a line feed inside a message stays the one code unit it is.
        m_file = std::fopen(utf8Path.c_str(), "wb");
        if (m_file == nullptr) {
            error = errno;
        } else {
            // Unbuffered, so each writeUnits call reaches the file as its single fwrite.
            std::setvbuf(m_file, nullptr, _IONBF, 0);
            // Through writeUnits the mark lands as the bytes FF FE, which tells readers the file
            // is little-endian UTF-16.
            const char16_t byteOrderMark = 0xFEFF;
            writeUnits(&byteOrderMark, 1);
            const CStringW header = headerText();
            writeUnits(header.c_str(), header.length());
        }
    }
    if (error != 0) {
        CString line("Could not open the log file ");
        line.append(utf8Path).append(": ").append(std::strerror(error));
        log(utf8ToUtf16(line.c_str()), LevelWarning);
    }
}

// A value of 5 leaves the minimum unchanged; -1 is stored, and then every clamped level, being at
// least 0, passes.
void CLogger::setMinLevel(int32_t level) {
    if (level <= LevelError)
        m_minLevel.store(level, std::memory_order_relaxed);
}

void CLogger::log(const CStringW& message, Level level) {
    level = clampLevel(level);
    if (level < m_minLevel.load(std::memory_order_relaxed))
        return;
    CStringW line(kPrefixes[level]);
    line.append(message).append(u"\r");
    // The file gets the line ending in a carriage return, while standard output gets a line feed
    // after it.
    CString echo = utf16ToUtf8(line.c_str());
    echo.append("\n");
    // Formatting happens before the lock. Holding the lock across both writes keeps one thread's
    // stdout and file lines from interleaving with another's.
    std::lock_guard<CMutex> guard(*m_mutex);
    std::fwrite(echo.c_str(), 1, echo.length(), stdout);
    // Redirected, standard output is fully buffered: a followed log would show nothing until
    // the exit, and a killed process would lose it.
    std::fflush(stdout);
    if (m_file != nullptr) {
        writeUnits(line.c_str(), line.length());
        std::fflush(m_file);
    }
}

void CLogger::logChars(const char* text, Level level) {
    log(CStringW(text), level);
}

void CLogger::logNarrow(const CString& text, Level level) {
    log(CStringW(text.c_str()), level);
}

void CLogger::logWide(const char16_t* text, Level level) {
    log(CStringW(text), level);
}

// Little-endian whatever the host, in one write so that the line reaches the file whole.
void CLogger::writeUnits(const char16_t* units, uint32_t count) {
    // Each unit gives its low byte, then its high one, so 0x00E9 becomes E9 00. Reserving count *
    // 2 bytes up front avoids regrowth while appending.
    CArray<uint8_t> bytes;
    bytes.reallocate(count * 2);
    for (uint32_t i = 0; i < count; ++i) {
        bytes.append(uint8_t(units[i] & 0xFF));
        bytes.append(uint8_t(units[i] >> 8));
    }
    std::fwrite(bytes.data(), 1, bytes.size(), m_file);
}
