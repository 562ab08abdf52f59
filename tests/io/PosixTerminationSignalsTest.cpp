#include "engine/io/PosixTerminationSignals.h"

#include <cerrno>
#include <csignal>
#include <optional>
#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

void (*handlerOf(int signal))(int) {
    struct sigaction current {};
    sigaction(signal, nullptr, &current);
    return current.sa_handler;
}

bool isReadable(int descriptor) {
    pollfd watched{descriptor, POLLIN, 0};
    return poll(&watched, 1, 0) == 1;
}

void noteNothing(int) {}

// Ignored or caught before, so a fault in the test cannot end the test program. SIGHUP and
// SIGPIPE are caught, not ignored: an ignored SIGHUP stays ignored, and SIGPIPE is ignored.
class PosixTerminationSignalsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_oldTerm = std::signal(SIGTERM, SIG_IGN);
        m_oldInt = std::signal(SIGINT, SIG_IGN);
        m_oldHup = std::signal(SIGHUP, &noteNothing);
        m_oldPipe = std::signal(SIGPIPE, &noteNothing);
    }
    void TearDown() override {
        std::signal(SIGTERM, m_oldTerm);
        std::signal(SIGINT, m_oldInt);
        std::signal(SIGHUP, m_oldHup);
        std::signal(SIGPIPE, m_oldPipe);
    }

    void (*m_oldTerm)(int) = nullptr;
    void (*m_oldInt)(int) = nullptr;
    void (*m_oldHup)(int) = nullptr;
    void (*m_oldPipe)(int) = nullptr;
};

TEST_F(PosixTerminationSignalsTest, FirstSignalIsNotedOnceAndTheNextFindsTheDefaultAction) {
    for (const int signal : {SIGTERM, SIGINT}) {
        CPosixTerminationSignals signals;
        ASSERT_TRUE(signals.isInstalled());
        EXPECT_FALSE(isReadable(signals.descriptor()));
        EXPECT_EQ(signals.takeSignal(), 0);

        std::raise(signal);
        EXPECT_TRUE(isReadable(signals.descriptor())) << signal;
        EXPECT_EQ(signals.takeSignal(), signal);
        EXPECT_FALSE(isReadable(signals.descriptor())) << "taken";
        EXPECT_EQ(signals.takeSignal(), 0);
        EXPECT_EQ(handlerOf(signal), SIG_DFL) << "a second one ends the process";
    }
}

// A closed terminal sends SIGHUP through the shell and once more from the kernel when the shell
// ends, milliseconds apart: one request to close, and the program lives to carry it out.
TEST_F(PosixTerminationSignalsTest, AHangUpIsOneRequestHoweverManySignalsItBrings) {
    for (int object = 0; object < 2; ++object) {
        CPosixTerminationSignals signals;
        ASSERT_TRUE(signals.isInstalled());
        std::raise(SIGHUP);
        EXPECT_TRUE(isReadable(signals.descriptor()));
        ASSERT_NE(handlerOf(SIGHUP), SIG_DFL) << "the next SIGHUP would end the process";
        std::raise(SIGHUP);
        std::raise(SIGHUP);
        EXPECT_EQ(signals.takeSignal(), SIGHUP) << object;
        std::raise(SIGHUP);
        EXPECT_FALSE(isReadable(signals.descriptor())) << "nothing new to act on";
        EXPECT_EQ(signals.takeSignal(), 0);

        std::raise(SIGTERM);
        EXPECT_EQ(signals.takeSignal(), SIGTERM) << "a SIGTERM still asks";
        EXPECT_EQ(handlerOf(SIGTERM), SIG_DFL) << "and a second one ends the process";
    }
}

TEST_F(PosixTerminationSignalsTest, OneObjectAtATimeAndThePreviousHandlersComeBack) {
    {
        CPosixTerminationSignals first;
        ASSERT_TRUE(first.isInstalled());
        EXPECT_NE(handlerOf(SIGTERM), SIG_IGN);
        std::optional<CPosixTerminationSignals> second(std::in_place);
        EXPECT_FALSE(second->isInstalled());
        EXPECT_EQ(second->descriptor(), -1);
        second.reset();
        std::raise(SIGTERM);
        EXPECT_EQ(first.takeSignal(), SIGTERM) << "the second left the first's handler alone";
    }
    EXPECT_EQ(handlerOf(SIGTERM), SIG_IGN);
    EXPECT_EQ(handlerOf(SIGINT), SIG_IGN);
    EXPECT_EQ(handlerOf(SIGHUP), &noteNothing);
    CPosixTerminationSignals again;
    EXPECT_TRUE(again.isInstalled());
}

// A write to a pipe or socket whose reader is gone (the X server's, when a session ends) fails
// and is no request to close; the handler from before comes back.
TEST_F(PosixTerminationSignalsTest, ABrokenPipeFailsTheWriteAndEndsNothing) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    {
        CPosixTerminationSignals signals;
        ASSERT_TRUE(signals.isInstalled());
        EXPECT_EQ(handlerOf(SIGPIPE), SIG_IGN);
        const char byte = 0;
        EXPECT_EQ(::write(ends[1], &byte, 1), -1);
        EXPECT_EQ(errno, EPIPE);
        EXPECT_EQ(signals.takeSignal(), 0);
    }
    EXPECT_EQ(handlerOf(SIGPIPE), &noteNothing);
    ::close(ends[1]);
}

// A terminal closed under a program started with nohup leaves it running, as before.
TEST_F(PosixTerminationSignalsTest, AnIgnoredHangUpStaysIgnored) {
    std::signal(SIGHUP, SIG_IGN);
    {
        CPosixTerminationSignals signals;
        ASSERT_TRUE(signals.isInstalled());
        EXPECT_EQ(handlerOf(SIGHUP), SIG_IGN);
        std::raise(SIGHUP);
        EXPECT_EQ(signals.takeSignal(), 0);
    }
    EXPECT_EQ(handlerOf(SIGHUP), SIG_IGN);
}

} // namespace
