#pragma once

#include <sys/socket.h>
#include <sys/un.h>

#include "engine/core/Array.h"
#include "engine/core/String.h"

// A datagram socket bound to a path, over which processes of one user pass short messages: a
// request, and the answer the listener sends back once it has acted on it.
class CPosixLocalSocket {
public:
    CPosixLocalSocket() = default;
    CPosixLocalSocket(const CPosixLocalSocket&) = delete;
    CPosixLocalSocket& operator=(const CPosixLocalSocket&) = delete;
    ~CPosixLocalSocket() { close(); }

    // Replaces whatever a dead process left at the path, so only call it while holding the lock
    // that owns the path. False when the path is too long or the socket cannot be made.
    bool bind(const CString& path);
    // Closes the socket and removes its path.
    void close();

    // -1 while not bound.
    int descriptor() const { return m_fd; }
    // Reads every queued message without waiting; true when one of them was the given text.
    // Their senders wait for an answer (the first few of them).
    bool takeMessage(const char* text);
    // Sends the text to every sender still waiting for an answer.
    void answer(const char* text);

    // Sends the request and waits up to the time given for an answer, which it returns; empty
    // when none came. Never waits to send: a listener that does not read must not hang the
    // sender. False when nobody listens at the path or its queue is full.
    static bool ask(const CString& path, const char* request, int waitMs, CString& answer);

private:
    struct Sender {
        sockaddr_un address;
        socklen_t length;
    };

    int m_fd = -1;
    CString m_path;
    CArray<Sender> m_waiting;
};
