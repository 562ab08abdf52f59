#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

// What work answered in a child process whose files could not grow past the limit, as on a
// full disk, and what it wrote to standard output (the log's echo).
struct LimitedFileSizeRun {
    bool exited = false;
    bool answer = false;
    std::string output;
};

// Writes past the limit fail with EFBIG: the signal that would end the child is ignored.
inline LimitedFileSizeRun runWithFileSizeLimit(rlim_t limit, const std::function<bool()>& work) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return {};
    std::fflush(stdout);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit size{};
        ::getrlimit(RLIMIT_FSIZE, &size);
        size.rlim_cur = limit;
        if (::setrlimit(RLIMIT_FSIZE, &size) != 0)
            ::_exit(2);
        const bool answer = work();
        std::fflush(stdout);
        ::_exit(answer ? 1 : 0);
    }
    ::close(pipeEnds[1]);
    LimitedFileSizeRun run;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        run.output.append(buffer, size_t(n));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    run.exited = WIFEXITED(status) && WEXITSTATUS(status) < 2;
    run.answer = run.exited && WEXITSTATUS(status) == 1;
    return run;
}
