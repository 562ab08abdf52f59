/*
 * Runs each tool with --help through a shell pipe and checks that it ends with 0, that its
 * standard output begins with "usage: " and that every listed option opens a line of its own.
 * askForHelp gathers the output and the exit code, and hasLineFor scans that output line by line.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

// Each tool asked for --help prints its usage on standard output, a line for each option, and
// ends with 0, as command-line tools do.
namespace {

// exitCode stays -1 when the pipe cannot be opened or the tool did not exit normally, and either
// case fails the zero check.
struct HelpRun {
    int exitCode = -1;
    std::string printed;
};

HelpRun askForHelp(const char* program) {
    HelpRun run;
    // Standard error is thrown away, so only what the tool prints on standard output is checked.
    FILE* pipe = ::popen((std::string(program) + " --help 2>/dev/null").c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[256];
    for (size_t read; (read = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0;)
        run.printed.append(buffer, read);
    const int status = ::pclose(pipe);
    if (WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    return run;
}

// The option begins a line of its own, past the indent.
bool hasLineFor(const std::string& printed, const std::string& option) {
    std::istringstream lines(printed);
    for (std::string line; std::getline(lines, line);) {
        const size_t start = line.find_first_not_of(' ');
        // The character after the option must be a space or the end of the line, so "--seed" is
        // not found on a line "  --seed-list ...".
        if (start != std::string::npos && line.compare(start, option.size(), option) == 0 &&
            (line.size() == start + option.size() || line[start + option.size()] == ' '))
            return true;
    }
    return false;
}

TEST(ToolHelpTest, EachToolPrintsALineForEachOptionAndEndsWell) {
    struct Tool {
        const char* program;
        std::vector<std::string> options;
    };
    const Tool tools[] = {
        {VELMORA_BOT_PROGRAM,
         {"--level", "--all", "--difficulty", "--strength", "--policy", "--seeds", "--seed-list",
          "--screen", "--log", "--help"}},
        {VELMORA_JOURNEY_PROGRAM,
         {"--difficulty", "--strength", "--seed", "--short", "--bot-levels", "--no-compare",
          "--log", "--help"}},
    };
    for (const Tool& tool : tools) {
        const HelpRun run = askForHelp(tool.program);
        EXPECT_EQ(run.exitCode, 0) << tool.program;
        EXPECT_EQ(run.printed.rfind("usage: ", 0), 0u) << tool.program << "\n" << run.printed;
        for (const std::string& option : tool.options)
            EXPECT_TRUE(hasLineFor(run.printed, option)) << tool.program << " " << option << "\n"
                                                         << run.printed;
    }
}

} // namespace
