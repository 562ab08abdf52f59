/*
 * Lets one instance per user and name hold a file lock and listen on a local socket, while a later
 * start sends a raise request and records the answer. guard builds both paths from one stem, tries
 * the lock, and then either asks the holder through the socket or binds the socket itself. The
 * running instance takes requests in its main loop, answers them, and can be woken by the read
 * watcher.
 */
#include "engine/io/SingleInstanceGuard.h"

#include <cstdlib>
#include <unistd.h>

#include "engine/core/Logger.h"

namespace {

const char* const RaiseRequest = "raise";
const char* const RaisedAnswer = "raised";
const char* const NotRaisedAnswer = "not raised";

// Any answer other than the two known texts, including none within the wait, counts as Silent.
CSingleInstanceGuard::RaiseAnswer answerOf(bool sent, const CString& answer) {
    using RaiseAnswer = CSingleInstanceGuard::RaiseAnswer;
    if (!sent)
        return RaiseAnswer::Unreachable;
    if (answer == RaisedAnswer)
        return RaiseAnswer::Raised;
    return answer == NotRaisedAnswer ? RaiseAnswer::NotRaised : RaiseAnswer::Silent;
}

CString defaultFolder() {
    // Unset or empty variables are skipped, so XDG_RUNTIME_DIR wins over TMPDIR, and /tmp comes
    // last.
    for (const char* variable : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
        const char* folder = std::getenv(variable);
        if (folder && folder[0] != 0)
            return CString(folder);
    }
    return CString("/tmp");
}

// The user id keeps two users of a shared temporary folder apart.
CString pathStem(const CString& name, const CString& folder) {
    CString stem = folder;
    stem.append("/");
    CString fileName = name;
    // Slashes become underscores so that the name stays one file in the folder: game/demo in /tmp
    // for user 1000 gives /tmp/game_demo.1000.
    for (uint32_t i = 0; i < fileName.length(); ++i) {
        if (fileName[i] == '/')
            fileName[i] = '_';
    }
    stem.append(fileName);
    stem.append(".");
    stem.append(unsigned(getuid()));
    return stem;
}

} // namespace

CSingleInstanceGuard::CSingleInstanceGuard(const CString& name) {
    guard(name, defaultFolder(), kAnswerWaitMs);
}

CSingleInstanceGuard::CSingleInstanceGuard(const CString& name, const CString& folder,
                                           uint32_t answerWaitMs) {
    guard(name, folder, answerWaitMs);
}

void CSingleInstanceGuard::guard(const CString& name, const CString& folder,
                                 uint32_t answerWaitMs) {
    const CString stem = pathStem(name, folder);
    const CString lockPath = stem + ".lock";
    const CString socketPath = stem + ".socket";
    switch (m_lock.acquire(lockPath.c_str())) {
    case CPosixFileLock::Result::HeldElsewhere: {
        m_anotherInstanceRunning = true;
        CString answer;
        const bool sent =
            CPosixLocalSocket::ask(socketPath, RaiseRequest, int(answerWaitMs), answer);
        m_raiseAnswer = answerOf(sent, answer);
        return;
    }
    case CPosixFileLock::Result::Failed:
        // No socket is bound after this, so nothing answers later starts.
        CLogger::instance()->logNarrow("Single-instance guard off, cannot lock " + lockPath,
                                       CLogger::LevelWarning);
        return;
    case CPosixFileLock::Result::Acquired:
        break;
    }
    // The lock stays held even when binding fails, so later starts still stop, with Unreachable.
    if (!m_socket.bind(socketPath))
        CLogger::instance()->logNarrow("Single-instance guard cannot listen on " + socketPath,
                                       CLogger::LevelWarning);
}

void CSingleInstanceGuard::setMainWindow(void* window) {
    // Requests already waiting are taken and answered as not raised before the window is set.
    m_socket.takeMessage(RaiseRequest);
    m_socket.answer(NotRaisedAnswer);
    m_mainWindow = window;
}

bool CSingleInstanceGuard::takeRaiseRequest() {
    const bool requested = m_socket.takeMessage(RaiseRequest);
    // Rearmed after each take so that the next request wakes the loop again.
    m_watcher.rearm();
    if (m_mainWindow == nullptr)
        m_socket.answer(NotRaisedAnswer);
    return requested && m_mainWindow != nullptr;
}

void CSingleInstanceGuard::answerRaised() {
    m_socket.answer(RaisedAnswer);
}

bool CSingleInstanceGuard::wakeOnRequest(CPosixReadWatcher::Callback wake, void* context) {
    if (wake == nullptr) {
        m_watcher.stop();
        return true;
    }
    return m_socket.descriptor() >= 0 && m_watcher.start(m_socket.descriptor(), wake, context);
}

void CSingleInstanceGuard::release() {
    m_watcher.stop();
    // The watcher stops before the socket closes and the lock goes last, so a start that then
    // takes the lock finds this socket already closed.
    m_socket.close();
    m_lock.release();
}
