// The program as a shell starts it: its options, and what it says when it
// cannot open a window.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Outcome {
    bool ended = false;  // false: still running at the deadline, then stopped
    bool signalled = false;
    int status = -1;
    std::string out, err;
};

// The environment of this process without the names given, plus `extra`.
std::vector<std::string> environment_without(const std::vector<std::string>& names,
                                             const std::vector<std::string>& extra = {}) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        bool dropped = false;
        for (const std::string& n : names) dropped = dropped || entry.rfind(n + "=", 0) == 0;
        if (!dropped) env.push_back(entry);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

const std::vector<std::string> DISPLAY_NAMES = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};

// Runs argv with env; a program still running after 30 s (a window opened
// where none should) is stopped and reported as not ended.
Outcome run_program(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
    int out_pipe[2], err_pipe[2];
    if (::pipe2(out_pipe, O_CLOEXEC) != 0 || ::pipe2(err_pipe, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::vector<char*> args, envp;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out_pipe[1]);
    ::close(err_pipe[1]);
    Outcome r;
    if (spawned != 0) {
        ::close(out_pipe[0]);
        ::close(err_pipe[0]);
        return r;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
    int open_pipes = 2;
    while (open_pipes > 0 && std::chrono::steady_clock::now() < deadline) {
        if (::poll(fds, 2, 100) <= 0) continue;
        for (int k = 0; k < 2; ++k) {
            if (fds[k].fd < 0 || !(fds[k].revents & (POLLIN | POLLHUP))) continue;
            char buffer[4096];
            const ssize_t n = ::read(fds[k].fd, buffer, sizeof buffer);
            if (n > 0) {
                (k == 0 ? r.out : r.err).append(buffer, static_cast<std::size_t>(n));
            } else {
                ::close(fds[k].fd);
                fds[k].fd = -1;
                --open_pipes;
            }
        }
    }
    for (const pollfd& f : fds)
        if (f.fd >= 0) ::close(f.fd);
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            r.ended = true;
            break;
        }
        ::usleep(10000);
    }
    if (!r.ended) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return r;
    }
    r.signalled = WIFSIGNALED(status);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

const std::string PROGRAM = TARVELLO_PROGRAM;
const std::string NO_SESSION =
    "tarvello: a graphical session is needed (no X11 or Wayland display could be reached)\n";

TEST(ProgramProcess, HelpAndVersionAnswerWithoutADisplay) {
    const auto env = environment_without(DISPLAY_NAMES);
    for (const auto& [option, start] : {std::pair{"--help", "Usage: tarvello [--layout=NAME] [FILE]\n"},
                                        std::pair{"--version", "Tarvello 3.0\n"}}) {
        const Outcome r = run_program({PROGRAM, option}, env);
        ASSERT_TRUE(r.ended) << option;
        EXPECT_EQ(r.status, 0) << option;
        EXPECT_EQ(r.out.rfind(start, 0), 0u) << option << ": " << r.out;
        EXPECT_EQ(r.err, "") << option;
    }
}

// Any other option is refused before a window could open: with a display
// at hand (offscreen) the program would otherwise stay running.
TEST(ProgramProcess, AnyOtherOptionGivesAUsageLineAndStatusTwo) {
    const auto env = environment_without(DISPLAY_NAMES, {"QT_QPA_PLATFORM=offscreen"});
    const std::vector<std::vector<std::string>> arguments = {
        {"-x"}, {"--files"}, {"-platform", "offscreen"}, {"-"}, {"list.txt", "--bogus"}, {"--"}};
    for (const auto& args : arguments) {
        std::vector<std::string> argv = {PROGRAM};
        argv.insert(argv.end(), args.begin(), args.end());
        const Outcome r = run_program(argv, env);
        ASSERT_TRUE(r.ended) << args[0] << ": a window was opened";
        EXPECT_FALSE(r.signalled) << args[0];
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_EQ(r.out, "") << args[0];
        const std::string option = args[0][0] == '-' ? args[0] : args[1];
        EXPECT_EQ(r.err, "tarvello: unknown option " + option +
                             "; usage: tarvello [--layout=NAME] [FILE | --help | --version]\n");
    }
}

// Without a desktop session Qt would end the program with a page of advice
// and a core dump; the user gets one line instead.
TEST(ProgramProcess, WithoutADisplayOneLineSaysAGraphicalSessionIsNeeded) {
    const std::vector<std::vector<std::string>> environments = {
        environment_without(DISPLAY_NAMES),
        // A display named, but nothing there.
        environment_without(DISPLAY_NAMES, {"DISPLAY=:64999"}),
        environment_without(DISPLAY_NAMES, {"DISPLAY=:64999", "QT_QPA_PLATFORM=xcb"}),
    };
    for (std::size_t i = 0; i < environments.size(); ++i) {
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{PROGRAM}, std::vector<std::string>{PROGRAM, "list.txt"}}) {
            const Outcome r = run_program(args, environments[i]);
            ASSERT_TRUE(r.ended) << i;
            EXPECT_FALSE(r.signalled) << i;
            EXPECT_EQ(r.status, 1) << i;
            EXPECT_EQ(r.err, NO_SESSION) << i;
            EXPECT_EQ(r.out, "") << i;
        }
    }
}

TEST(ProgramProcess, TheRunScriptSaysSoBeforeItBuildsAnything) {
    const Outcome r = run_program({"/bin/bash", std::string(TARVELLO_SOURCE_DIR) + "/scripts/run"},
                                  environment_without(DISPLAY_NAMES));
    ASSERT_TRUE(r.ended);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, NO_SESSION);
    EXPECT_EQ(r.out, "");
}

}  // namespace
