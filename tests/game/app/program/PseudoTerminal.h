#pragma once

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <poll.h>
#include <pty.h>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "tests/game/app/program/ProgramProcess.h"

// What a terminal emulator does for a player: a pseudo-terminal with an interactive shell on
// its far side (bash, without the user's start-up files), lines typed into it, what the shell
// and its programs print read as the screen shows it, and the terminal closed under them.
class PseudoTerminal {
public:
    PseudoTerminal(const std::filesystem::path& workingFolder,
                   const std::vector<std::pair<std::string, std::string>>& environment) {
        m_shell = ::forkpty(&m_master, nullptr, nullptr, nullptr);
        if (m_shell != 0)
            return;
        if (::chdir(workingFolder.c_str()) != 0)
            ::_exit(126);
        for (const auto& [name, value] : environment)
            ::setenv(name.c_str(), value.c_str(), 1);
        ::setenv("TERM", "dumb", 1);
        ::execlp("bash", "bash", "--norc", "--noprofile", "-i", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ~PseudoTerminal() {
        close();
        if (m_shell > 0 && !m_shellEnded) {
            ::kill(m_shell, SIGKILL);
            ::waitpid(m_shell, nullptr, 0);
        }
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool isOpen() const { return m_shell > 0 && m_master >= 0; }
    pid_t shell() const { return m_shell; }

    void type(const std::string& line) {
        const std::string typed = line + "\n";
        [[maybe_unused]] const ssize_t written = ::write(m_master, typed.data(), typed.size());
    }

    // Reads what the terminal shows (as a terminal must, or a program writing to it would
    // block) until the text has appeared or the time has passed.
    bool waitUntilShown(const char* text, std::chrono::milliseconds timeout) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (m_shown.find(text) == std::string::npos && std::chrono::steady_clock::now() < end) {
            pollfd readable{m_master, POLLIN, 0};
            if (::poll(&readable, 1, 20) != 1)
                continue;
            char bytes[4096];
            const ssize_t count = ::read(m_master, bytes, sizeof(bytes));
            if (count <= 0)
                break;
            m_shown.append(bytes, size_t(count));
        }
        return m_shown.find(text) != std::string::npos;
    }
    const std::string& shown() const { return m_shown; }

    // The program the shell runs in the foreground: its one child; -1 while there is none.
    pid_t foregroundProgram() const {
        const std::string task = std::to_string(m_shell);
        std::ifstream children("/proc/" + task + "/task/" + task + "/children");
        pid_t child = -1;
        return children >> child ? child : -1;
    }

    // The terminal goes, as when its window is closed: the shell and the programs on it are
    // hung up.
    void close() {
        if (m_master >= 0)
            ::close(m_master);
        m_master = -1;
    }

    // The shell's exit status (128 + the signal that ended it), or none while it runs after
    // the time given.
    std::optional<int> waitForShell(std::chrono::milliseconds timeout) {
        const std::optional<int> status = waitForChild(m_shell, timeout);
        m_shellEnded = m_shellEnded || status.has_value();
        return status;
    }

private:
    int m_master = -1;
    pid_t m_shell = -1;
    bool m_shellEnded = false;
    std::string m_shown;
};
