/*
 * Tests CLogger, which writes a UTF-16 little-endian file with a byte-order mark, then a dashed
 * header with the start time, then level-tagged lines each ending in a carriage return. It echoes
 * each line at or above the minimum level to standard output as UTF-8 ending in CR LF. Each test
 * gets a fresh temporary folder, removed in TearDown, whose log path needs folders that do not
 * exist yet. Helpers read the file back, check and strip the mark and header, and compare the
 * rest. The tests also cover unbuffered echo through a forked child, level clamping, reopening, a
 * failed open, concurrent writers and the process-wide instance.
 */
#include "engine/core/Logger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "engine/core/RefPointer.h"

namespace {

std::u16string widenAscii(const std::string& text) {
    // Each char becomes one code unit unchanged, so only ASCII converts faithfully.
    return std::u16string(text.begin(), text.end());
}

std::string narrowAscii(const std::u16string& text) {
    // Each code unit is cut to a char, which is only faithful for ASCII.
    return std::string(text.begin(), text.end());
}

// '#' in the pattern stands for any decimal digit.
bool matchesPattern(const std::string& text, const std::string& pattern) {
    // A length mismatch fails at once; the loop then checks each position.
    if (text.size() != pattern.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (pattern[i] == '#' ? !digit : text[i] != pattern[i])
            return false;
    }
    return true;
}

class LoggerTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = testing::TempDir() + "logger_XXXXXX";
        // mkdtemp replaces the X's in place, which needs the string's writable buffer.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        // The folders above the file do not exist yet: open has to make them.
        path = root + "/Publisher/Title/Game.log";
    }
    // The path is quoted so the removal holds together as one shell word.
    void TearDown() override { std::system(("rm -rf '" + root + "'").c_str()); }

    CRefPointer<CLogger> openLogger() {
        CRefPointer<CLogger> logger(new CLogger);
        logger->open(CStringW(widenAscii(path).c_str()));
        return logger;
    }

    std::string readBytes() const {
        std::ifstream file(path, std::ios::binary);
        // The whole file is read in binary, with nothing translated.
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    // The file after its byte-order mark, as UTF-16 little-endian code units.
    std::u16string readText() const {
        const std::string bytes = readBytes();
        EXPECT_GE(bytes.size(), 2u);
        EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
        EXPECT_EQ(bytes.size() % 2, 0u);
        std::u16string text;
        // Little-endian pairs become code units; a trailing odd byte is left out.
        for (size_t i = 2; i + 1 < bytes.size(); i += 2)
            text += char16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8);
        return text;
    }

    // What follows the header; fails when the header is not there.
    std::u16string readLines() const {
        const std::u16string text = readText();
        const std::string dashes(63, '-');
        // The header is CR, 63 dashes, CR, "Logging started, " with date and time digits, CR, 63
        // dashes, CR.
        const std::string header =
            "\r" + dashes + "\rLogging started, ##/##/## ##:##:##\r" + dashes + "\r";
        const std::string start = narrowAscii(text.substr(0, header.size()));
        EXPECT_TRUE(matchesPattern(start, header)) << start;
        // std::min keeps a file shorter than the header from making substr throw.
        return text.substr(std::min(text.size(), header.size()));
    }

    std::string root;
    std::string path;
};

TEST_F(LoggerTest, FileHoldsHeaderAndCarriageReturnEndedLines) {
    auto logger = openLogger();
    // Debug is below the default minimum level, so this line is never written.
    logger->logChars("hidden debug", CLogger::LevelDebug);
    logger->logChars("started", CLogger::LevelInformation);
    logger->logWide(u"caf\u00E9 \u2713", CLogger::LevelWarning);
    // An embedded line feed stays inside one entry, which still ends with a single CR.
    logger->log(CStringW(u"first\nsecond"), CLogger::LevelError);
    EXPECT_EQ(readLines(), u"INF: started\rWRN: caf\u00E9 \u2713\rERR: first\nsecond\r");
}

TEST_F(LoggerTest, LineFeedIsTheOneCodeUnitItIs) {
    auto logger = openLogger();
    const size_t before = readBytes().size();
    logger->logChars("a\nb", CLogger::LevelInformation);
    const std::string written = readBytes().substr(before);
    // 18 bytes are the nine code units of "INF: a\nb\r", each with a zero high byte; the length is
    // given because the string holds NULs.
    EXPECT_EQ(written, std::string("I\0N\0F\0:\0 \0a\0\n\0b\0\r\0", 18));
}

TEST_F(LoggerTest, EchoIsUtf8WithALineFeed) {
    CRefPointer<CLogger> logger(new CLogger);
    testing::internal::CaptureStdout();
    logger->logWide(u"caf\u00E9 \u2713", CLogger::LevelWarning);
    logger->logChars("quiet", CLogger::LevelDebug);
    // é takes two UTF-8 bytes and ✓ takes three; the debug line is not echoed.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "WRN: caf\xC3\xA9 \xE2\x9C\x93\r\n");
}

// Redirected to a file, standard output is fully buffered: a line held back until the exit
// would not show in a followed log, and a killed process would lose it.
TEST_F(LoggerTest, EchoReachesARedirectedStandardOutputAtOnce) {
    const std::string echo = root + "/stdout.txt";
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    // The child sends stdout to a file, logs one line, signals through the pipe and then waits to
    // be killed, so it never exits and the line only reaches the file if the logger flushed it at
    // once.
    const pid_t child = fork();
    if (child == 0) {
        if (!std::freopen(echo.c_str(), "w", stdout))
            _exit(1);
        CRefPointer<CLogger> logger(new CLogger);
        logger->logChars("shown at once", CLogger::LevelInformation);
        const char logged = 'y';
        if (write(ready[1], &logged, 1) != 1)
            _exit(2);
        for (;;)
            pause();
    }
    // Closing the parent's write end lets read return 0 if the child dies before writing.
    close(ready[1]);
    char logged = 0;
    EXPECT_EQ(read(ready[0], &logged, 1), 1);
    close(ready[0]);
    std::ifstream file(echo, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), {}};
    // The file is read before the kill, so the check does not depend on how the child ends.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_EQ(text, "INF: shown at once\r\n");
}

TEST_F(LoggerTest, MinimumLevelAndLevelClamping) {
    struct Case {
        int32_t minLevel;
        int32_t level;
        const char16_t* line;
    };
    // Levels below 0 act as debug and above 3 as error: -2 with minimum -3 gives DBG, -2 with
    // minimum 1 is dropped, and 9 with minimum 3 gives ERR.
    const Case cases[] = {
        {1, 0, u""},           {1, 1, u"INF: x\r"}, {0, 0, u"DBG: x\r"}, {4, 0, u""},
        {-3, -2, u"DBG: x\r"}, {1, -2, u""},        {3, 9, u"ERR: x\r"}, {3, 2, u""},
    };
    for (const Case& c : cases) {
        // Each case reopens the same path, which starts the file anew, so readLines sees only this
        // case's line.
        auto logger = openLogger();
        logger->setMinLevel(c.minLevel);
        logger->logChars("x", CLogger::Level(c.level));
        EXPECT_EQ(readLines(), c.line) << c.minLevel << " " << c.level;
    }
}

TEST_F(LoggerTest, ReopeningStartsTheFileAnew) {
    auto logger = openLogger();
    logger->logChars("old", CLogger::LevelInformation);
    logger->open(CStringW(widenAscii(path).c_str()));
    logger->logChars("new", CLogger::LevelInformation);
    // Reopening truncates: the "old" line is gone and a fresh header leads the file.
    EXPECT_EQ(readLines(), u"INF: new\r");
}

// A log that cannot be opened (a read-only data folder) must not take the lines with it: they
// go on reaching standard output, after a warning naming the file and the cause.
TEST_F(LoggerTest, WithoutAFileEveryLineStillReachesStandardOutput) {
    CRefPointer<CLogger> logger(new CLogger);
    testing::internal::CaptureStdout();
    logger->logChars("before open", CLogger::LevelInformation);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "INF: before open\r\n");

    // A plain file where a folder is needed makes the open fail with "Not a directory".
    std::fclose(std::fopen((root + "/file").c_str(), "w"));
    const std::string blocked = root + "/file/below.log";
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    logger->open(CStringW(widenAscii(blocked).c_str()));
    logger->logChars("still fine", CLogger::LevelInformation);
    // The warning goes to standard output, not standard error, ahead of the line that follows.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "WRN: Could not open the log file " +
                                                          blocked + ": Not a directory\r\n" +
                                                          "INF: still fine\r\n");
    // The failed open leaves no file behind.
    EXPECT_FALSE(std::ifstream(blocked).good());

    testing::internal::CaptureStdout();
    // Opening a good path afterwards brings back file writing, and the earlier warning is not in
    // the new file.
    logger->open(CStringW(widenAscii(path).c_str()));
    logger->logChars("back", CLogger::LevelInformation);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "INF: back\r\n");
    EXPECT_EQ(readLines(), u"INF: back\r");
}

TEST_F(LoggerTest, LinesFromSeveralThreadsStayWhole) {
    auto logger = openLogger();
    const int threads = 4;
    const int lines = 200;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&logger, t] {
            const std::string text = "thread " + std::to_string(t) + " says hello";
            for (int i = 0; i < lines; ++i)
                logger->logChars(text.c_str(), CLogger::LevelInformation);
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    const std::string body = narrowAscii(readLines());
    int counted = 0;
    size_t start = 0;
    // The body is split at each CR; every piece has to be a whole line, so interleaved writes
    // would fail the match.
    for (size_t end; (end = body.find('\r', start)) != std::string::npos; start = end + 1) {
        EXPECT_TRUE(matchesPattern(body.substr(start, end - start), "INF: thread # says hello"));
        ++counted;
    }
    // All 4 * 200 lines arrive, and start ending at the body's size shows no partial line after
    // the last CR.
    EXPECT_EQ(counted, threads * lines);
    EXPECT_EQ(start, body.size());
}

TEST(LoggerInstanceTest, OneLoggerForTheProcess) {
    CLogger* first = CLogger::instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(CLogger::instance(), first);
    // A second thread gets the same logger as the first.
    std::thread other([first] { EXPECT_EQ(CLogger::instance(), first); });
    other.join();
}

} // namespace
