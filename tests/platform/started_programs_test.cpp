// Programs the program starts, as real processes: what they inherit of it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include "platform/local_system.h"
#include "support/test_files.h"

namespace tarvello {
namespace {

using testing::TempDir;

// What a started program blocks and ignores, as it reads them itself: cat
// of /proc/self/status, with its output (our own, which it inherits) sent to a file.
std::string signals_of_a_started_program(const TempDir& temp) {
    const std::string out = temp.path() + "/status.txt";
    std::fflush(stdout);
    const int ours = ::dup(STDOUT_FILENO);
    const int file = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(file, STDOUT_FILENO);
    ::close(file);
    EXPECT_TRUE(local_system::start_program("cat", "/proc/self/status"));
    ::dup2(ours, STDOUT_FILENO);
    ::close(ours);
    std::string status;
    for (int i = 0; i < 2000 && status.find("SigCgt:") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        status = testing::read_file(out);
    }
    std::string lines;
    for (const char* name : {"SigBlk:", "SigIgn:"}) {
        const auto at = status.find(name);
        if (at != std::string::npos) lines += status.substr(at, status.find('\n', at) + 1 - at);
    }
    return lines;
}

// Started under nohup, or from a launcher that blocks SIGTERM, the program
// itself ignores and blocks them; what it starts must not.
TEST(StartedPrograms, StartWithNoSignalBlockedOrIgnored) {
    TempDir temp;
    sigset_t term, before;
    ::sigemptyset(&term);
    ::sigaddset(&term, SIGTERM);
    ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, &term, &before), 0);
    const auto old_hup = std::signal(SIGHUP, SIG_IGN);
    const auto old_int = std::signal(SIGINT, SIG_IGN);
    const auto old_pipe = std::signal(SIGPIPE, SIG_IGN);
    const std::string status = signals_of_a_started_program(temp);
    std::signal(SIGPIPE, old_pipe);
    std::signal(SIGINT, old_int);
    std::signal(SIGHUP, old_hup);
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    EXPECT_EQ(status, "SigBlk:\t0000000000000000\nSigIgn:\t0000000000000000\n");
}

}  // namespace
}  // namespace tarvello
