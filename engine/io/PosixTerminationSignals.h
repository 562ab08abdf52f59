#pragma once

// SIGTERM, SIGINT and SIGHUP (a terminal closed under the program) as a request to end the
// program the way closing its window ends it. While the object lives, the first of them is only
// noted, for the main loop to act on, and a byte in a pipe lets a thread waiting on it wake that
// loop. A second SIGTERM, or a second SIGINT, ends the process at once, as it would without a
// handler, so that a program that no longer answers can still be stopped. A hang-up is one
// request however many SIGHUPs it brings: those after the first are dropped. A SIGHUP ignored
// before (a start under nohup) stays ignored. SIGPIPE is ignored while it lives, so that a
// connection whose other end has gone fails a write instead of ending the program. One object at a
// time; the handlers it replaced come back when it goes.
class CPosixTerminationSignals {
public:
    CPosixTerminationSignals();
    ~CPosixTerminationSignals();
    CPosixTerminationSignals(const CPosixTerminationSignals&) = delete;
    CPosixTerminationSignals& operator=(const CPosixTerminationSignals&) = delete;

    // False when the pipe or a handler could not be set up, or another object has them: the
    // signals then end the process as before.
    bool isInstalled() const { return m_installed; }
    // Readable from a signal until takeSignal; -1 when not installed.
    int descriptor() const { return m_pipe[0]; }
    // The signal that came since the last call (the latest of several), or 0; empties the pipe.
    int takeSignal();

private:
    void closePipe();

    int m_pipe[2] = {-1, -1};
    bool m_installed = false;
};
