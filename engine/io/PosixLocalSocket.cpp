/*
 * Passes short datagrams between processes over a Unix socket bound to a path. The listener binds,
 * and each takeMessage drains its queue, keeping up to eight senders of the wanted text. answer
 * then replies to those senders and forgets them. ask is the other side: it sends from an unnamed
 * socket and polls for one reply.
 */
#include "engine/io/PosixLocalSocket.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace {

// More senders at once than any player starts; the rest go unanswered.
constexpr uint32_t kMaxWaitingSenders = 8;
constexpr size_t kMaxMessage = 64;

bool makeAddress(const CString& path, sockaddr_un& address) {
    // Zeroing first means every byte after the copied path is zero.
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    if (path.used() > sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.used());
    return true;
}

// The kernel names the socket itself, out of the file system, so that an answer can reach it.
int openAnswerable() {
    const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un unnamed{};
    unnamed.sun_family = AF_UNIX;
    if (fd >= 0 &&
        ::bind(fd, reinterpret_cast<const sockaddr*>(&unnamed), sizeof(sa_family_t)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Waits up to the time given for a message; empty when none came.
CString receive(int fd, int waitMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        // What is left of the wait is worked out afresh on each pass and rounded up. A wake-up
        // with nothing to read, or an interrupted poll, then waits only for the rest, and the loop
        // gives up at 0 ms or less.
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return CString();
        pollfd watched{fd, POLLIN, 0};
        if (poll(&watched, 1, int(left.count())) < 0 && errno != EINTR)
            return CString();
        char buffer[kMaxMessage];
        // Poll may wake without a datagram to read; MSG_DONTWAIT then sends the loop round again
        // instead of blocking.
        const ssize_t received = recv(fd, buffer, sizeof(buffer), MSG_DONTWAIT);
        CString message;
        if (received > 0)
            return message.assign(buffer, uint32_t(received));
    }
}

} // namespace

bool CPosixLocalSocket::bind(const CString& path) {
    close();
    sockaddr_un address;
    if (!makeAddress(path, address))
        return false;
    // Non-blocking, so takeMessage's recvfrom loop ends once the queue is empty.
    const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // A path left by an earlier process would make bind fail with the address in use.
    unlink(path.c_str());
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_path = path;
    return true;
}

void CPosixLocalSocket::close() {
    m_waiting.clear();
    if (m_fd < 0)
        return;
    ::close(m_fd);
    // The path goes with the socket, so a later ask finds nothing listening there.
    unlink(m_path.c_str());
    m_fd = -1;
}

bool CPosixLocalSocket::takeMessage(const char* text) {
    const size_t length = std::strlen(text);
    bool found = false;
    while (m_fd >= 0) {
        char buffer[kMaxMessage];
        Sender sender;
        sender.length = sizeof(sender.address);
        const ssize_t received =
            recvfrom(m_fd, buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr*>(&sender.address),
                     &sender.length);
        if (received < 0)
            break;
        // Any other text is read and dropped, so the queue still empties.
        if (size_t(received) != length || std::memcmp(buffer, text, length) != 0)
            continue;
        found = true;
        // A sender without a name of its own cannot be answered.
        if (m_waiting.size() < kMaxWaitingSenders && sender.length > sizeof(sa_family_t))
            m_waiting.append(sender);
    }
    return found;
}

void CPosixLocalSocket::answer(const char* text) {
    for (const Sender& sender : m_waiting)
        sendto(m_fd, text, std::strlen(text), MSG_DONTWAIT,
               reinterpret_cast<const sockaddr*>(&sender.address), sender.length);
    // Each sender is answered once; a later takeMessage collects a new set.
    m_waiting.clear();
}

bool CPosixLocalSocket::ask(const CString& path, const char* request, int waitMs, CString& answer) {
    // answer is emptied first, so every false return leaves it empty.
    answer = CString();
    sockaddr_un address;
    if (!makeAddress(path, address))
        return false;
    const int fd = openAnswerable();
    if (fd < 0)
        return false;
    const ssize_t sent = sendto(fd, request, std::strlen(request), MSG_DONTWAIT,
                                reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    // An answer is waited for only when the request went out.
    if (sent >= 0)
        answer = receive(fd, waitMs);
    ::close(fd);
    return sent >= 0;
}
