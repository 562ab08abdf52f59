/*
 * Sets up what a crash handler needs. The main thread gets an alternate signal stack in static
 * storage, and each engine thread gets one from mmap that the object takes down again. Handlers
 * are installed with SA_ONSTACK so that they run on that stack. dieBySignal ends the process with
 * the signal itself, so the exit status shows it.
 */
#include "engine/io/PosixSignals.h"

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr size_t kAlternateStackSize = 64 * 1024;

// Static, so that it exists even when the heap is what broke.
alignas(16) uint8_t g_alternateStack[kAlternateStackSize];

} // namespace

bool installAlternateSignalStack() {
    stack_t stack{};
    stack.ss_sp = g_alternateStack;
    stack.ss_size = sizeof(g_alternateStack);
    return sigaltstack(&stack, nullptr) == 0;
}

// Mapped when the thread starts, so it is there even when the heap is what broke later.
CThreadSignalStack::CThreadSignalStack() {
    void* memory = mmap(nullptr, kAlternateStackSize, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return;
    m_memory = memory;
    stack_t stack{};
    stack.ss_sp = m_memory;
    stack.ss_size = kAlternateStackSize;
    // m_installed stays false when sigaltstack refuses, so the destructor then only unmaps.
    m_installed = sigaltstack(&stack, &m_previous) == 0;
}

CThreadSignalStack::~CThreadSignalStack() {
    if (m_installed) {
        // When the thread had no alternate stack before, the saved record carries SS_DISABLE, and
        // the stack is switched off rather than restored.
        if (m_previous.ss_flags & SS_DISABLE) {
            stack_t off{};
            off.ss_flags = SS_DISABLE;
            sigaltstack(&off, nullptr);
        } else {
            sigaltstack(&m_previous, nullptr);
        }
    }
    if (m_memory)
        munmap(m_memory, kAlternateStackSize);
}

bool installFatalSignalHandler(int signal, FatalSignalHandler handler) {
    struct sigaction action {};
    action.sa_sigaction = handler;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    return sigaction(signal, &action, nullptr) == 0;
}

const char* signalName(int signal) {
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGILL:
        return "SIGILL";
    case SIGFPE:
        return "SIGFPE";
    case SIGABRT:
        return "SIGABRT";
    case SIGTERM:
        return "SIGTERM";
    case SIGINT:
        return "SIGINT";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "signal";
    }
}

void dieBySignal(int signal) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, signal);
    // Inside the signal's own handler the signal is blocked, and raise would only leave it
    // pending.
    pthread_sigmask(SIG_UNBLOCK, &blocked, nullptr);
    raise(signal);
    // Only reached when the signal's default action does not end the process.
    _exit(128 + signal);
}

void waitForever() {
    // pause returns after each handled signal, so it is called again.
    for (;;)
        pause();
}
