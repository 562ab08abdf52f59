#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "headless/io/TempFolder.h"

// The bot and the journey started with TMPDIR naming a folder they cannot use. They aborted on
// a missing one; on one they could not write to they made their folders in the working folder,
// and a second run aborted on the link left there.
namespace {

namespace fs = std::filesystem;

std::string readText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

struct ToolRun {
    // The exit code, or -1 when the tool was ended by a signal or did not end in time.
    int exitCode = -1;
    std::string output;
};

// Runs the tool in the working folder with TMPDIR set; what it prints lands beside. Root's
// privileges are dropped first, as root writes into any folder.
ToolRun runTool(const char* program, const char* argument, const fs::path& working,
                const fs::path& temporary) {
    const fs::path printed = working.parent_path() / "printed.txt";
    const pid_t child = ::fork();
    if (child == 0) {
        const uid_t nobody = 65534;
        if (!std::freopen(printed.c_str(), "w", stdout) || ::dup2(1, 2) < 0 ||
            ::chdir(working.c_str()) != 0 ||
            (::getuid() == 0 && (::setgid(nobody) != 0 || ::setuid(nobody) != 0)))
            ::_exit(126);
        ::setenv("TMPDIR", temporary.c_str(), 1);
        ::execl(program, program, argument, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ToolRun run;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return run;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    run.output = readText(printed);
    return run;
}

TEST(ToolTemporaryFolderTest, EachToolSaysWhatIsWrongAndWritesNothing) {
    TempFolder root;
    ASSERT_FALSE(root.path().empty()) << root.problem();
    const fs::path working = root.path() / "working";
    const fs::path readOnly = root.path() / "read-only";
    fs::create_directories(working);
    fs::create_directories(readOnly);
    fs::permissions(root.path(), fs::perms::all);
    fs::permissions(working, fs::perms::all);
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
    struct Case {
        fs::path temporary;
        std::string said;
    };
    const Case cases[] = {
        {root.path() / "missing", "the temporary folder " + (root.path() / "missing").string() +
                                      " is missing or not a folder"},
        {readOnly, "no folder can be made in the temporary folder " + readOnly.string() +
                       ": Permission denied"},
    };
    // Dropped to nobody, a tool may not reach the build folder (a clone in a private folder),
    // so each runs from a copy in the open test folder.
    const fs::path bin = root.path() / "bin";
    fs::create_directories(bin);
    fs::permissions(bin, fs::perms::all);
    const auto reachable = [&bin](const char* program) {
        const fs::path copy = bin / fs::path(program).filename();
        fs::copy_file(program, copy);
        fs::permissions(copy,
                        fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
        return copy.string();
    };
    struct Tool {
        std::string program;
        const char* argument;
    };
    for (const Tool& tool : {Tool{reachable(VELMORA_BOT_PROGRAM), "--log"},
                             Tool{reachable(VELMORA_JOURNEY_PROGRAM), "--short"}}) {
        for (const Case& c : cases) {
            for (int run = 1; run <= 2; ++run) {
                const ToolRun ran =
                    runTool(tool.program.c_str(), tool.argument, working, c.temporary);
                const std::string what = tool.program + " in " + c.temporary.string();
                EXPECT_GT(ran.exitCode, 0) << what << "\n" << ran.output;
                EXPECT_NE(ran.output.find(c.said), std::string::npos) << what << "\n" << ran.output;
                EXPECT_TRUE(fs::is_empty(working)) << what;
                EXPECT_TRUE(fs::is_empty(readOnly)) << what;
            }
        }
    }
}

} // namespace
