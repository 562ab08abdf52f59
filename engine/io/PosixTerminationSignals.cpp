#include "engine/io/PosixTerminationSignals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// SIGPIPE is ignored, not handled: a write to a socket whose other end is gone (the X server's,
// when a session ends) then fails, and the caller finds the break as it would any other.
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGPIPE};
constexpr int kSignalCount = int(sizeof(kSignals) / sizeof(kSignals[0]));

// All the handler touches: lock-free atomics and write, which are safe inside it.
std::atomic<int> g_writeEnd{-1};
std::atomic<int> g_signal{0};
std::atomic<bool> g_hungUp{false};
struct sigaction g_previous[kSignalCount];

void onTerminationSignal(int signal) {
    // A closed terminal hangs up with several SIGHUPs: the shell passes one on, and the kernel
    // sends one more when the shell ends. The first is the request; the rest say nothing new.
    if (signal == SIGHUP && g_hungUp.exchange(true))
        return;
    const int savedErrno = errno;
    g_signal.store(signal);
    const char note = 1;
    // A full pipe holds a note already.
    if (const int writeEnd = g_writeEnd.load(); writeEnd >= 0) [[maybe_unused]]
        const ssize_t written = ::write(writeEnd, &note, 1);
    errno = savedErrno;
}

// A program started under nohup keeps running when its terminal closes.
bool keepsIgnoring(int signal, const struct sigaction& previous) {
    return signal == SIGHUP && previous.sa_handler == SIG_IGN;
}

void restoreHandlers(int count) {
    for (int i = 0; i < count; ++i)
        ::sigaction(kSignals[i], &g_previous[i], nullptr);
}

} // namespace

CPosixTerminationSignals::CPosixTerminationSignals() {
    if (::pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        m_pipe[0] = m_pipe[1] = -1;
        return;
    }
    int none = -1;
    if (!g_writeEnd.compare_exchange_strong(none, m_pipe[1])) {
        closePipe();
        return;
    }
    g_signal.store(0);
    g_hungUp.store(false);
    struct sigaction action {};
    action.sa_handler = &onTerminationSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    // A SIGTERM or SIGINT handler goes with its first signal, so the next one finds the default
    // action and ends a program that no longer answers.
    struct sigaction once = action;
    once.sa_flags |= SA_RESETHAND;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (int i = 0; i < kSignalCount; ++i) {
        const struct sigaction& wanted = kSignals[i] == SIGPIPE  ? ignore
                                         : kSignals[i] == SIGHUP ? action
                                                                 : once;
        if (::sigaction(kSignals[i], nullptr, &g_previous[i]) != 0 ||
            (!keepsIgnoring(kSignals[i], g_previous[i]) &&
             ::sigaction(kSignals[i], &wanted, nullptr) != 0)) {
            restoreHandlers(i);
            g_writeEnd.store(-1);
            closePipe();
            return;
        }
    }
    m_installed = true;
}

CPosixTerminationSignals::~CPosixTerminationSignals() {
    if (m_installed) {
        restoreHandlers(kSignalCount);
        g_writeEnd.store(-1);
    }
    closePipe();
}

void CPosixTerminationSignals::closePipe() {
    for (int& end : m_pipe) {
        if (end >= 0)
            ::close(end);
        end = -1;
    }
}

int CPosixTerminationSignals::takeSignal() {
    if (!m_installed)
        return 0;
    char notes[16];
    while (::read(m_pipe[0], notes, sizeof(notes)) > 0) {
    }
    return g_signal.exchange(0);
}
