#include "app/boot/stop_signal.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace {

// Each signal is sent to a child that installed the handlers: the child must live on, see the signal, and
// end by itself with the signal's number as its exit code (a default handler would have killed it).
class StopSignalTest : public ::testing::TestWithParam<int> {};

TEST_P(StopSignalTest, MarksTheRunInsteadOfEndingTheProcess) {
    const int sent = GetParam();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        boot::InstallStopSignals();
        if (boot::StopSignalReceived() != 0)
            _exit(100);
        raise(sent);
        const int seen = boot::StopSignalReceived();
        boot::ResetStopSignal();
        _exit(boot::StopSignalReceived() == 0 ? seen : 101);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the signal ended the process";
    EXPECT_EQ(WEXITSTATUS(status), sent);
}

INSTANTIATE_TEST_SUITE_P(StopSignals, StopSignalTest, ::testing::Values(SIGTERM, SIGINT));

}  // namespace
