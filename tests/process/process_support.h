#pragma once
// Starting the program, and the tools around it, as a shell would: for the
// process tests.

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace tarvello::process {

struct Outcome {
    bool ended = false;  // false: still running at the deadline, then stopped
    bool signalled = false;
    int status = -1;
    std::string out, err;
};

// The environment of this process without the names given, plus `extra`.
inline std::vector<std::string> environment_without(const std::vector<std::string>& names,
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

inline const std::vector<std::string> DISPLAY_NAMES = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};

// Runs argv with env; a program still running after 30 s (a window opened
// where none should) is stopped and reported as not ended.
inline Outcome run_program(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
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

inline void sleep_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

inline std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// A program left running, its standard output and error going to files;
// stopped when the object goes, if it has not ended by then.
class Started {
public:
    // Its output goes to `logs` + ".out" and ".err".
    Started(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            const std::string& logs, const std::string& cwd = "")
        : err_path_(logs + ".err"), out_path_(logs + ".out") {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, out_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, err_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
        std::vector<char*> args, envp;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        if (::posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    Started(const Started&) = delete;
    Started& operator=(const Started&) = delete;
    ~Started() { stop(); }

    bool running() const { return pid_ > 0 && !status_; }
    // Its exit status once it ends within `seconds` (-1 for a signal), else nothing.
    std::optional<int> wait(double seconds) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (running()) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                break;
            }
            if (std::chrono::steady_clock::now() > deadline) break;
            sleep_ms(20);
        }
        return status_;
    }
    void stop() {
        if (!running()) return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        status_ = -1;
    }
    std::string err() const { return read_text(err_path_); }
    std::string out() const { return read_text(out_path_); }

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
    std::string err_path_, out_path_;
};

// A private X server without a window manager, and xdotool to look at and
// type into its windows, as a person would. Not ready where Xvfb or xdotool
// is missing.
class XServer {
public:
    // Its own output goes to `logs` + ".out" and ".err".
    explicit XServer(const std::string& logs) {
        if (::access("/usr/bin/Xvfb", X_OK) != 0 || ::access("/usr/bin/xdotool", X_OK) != 0) return;
        int number[2];
        if (::pipe(number) != 0) return;
        const std::string fd = std::to_string(number[1]);
        server_.emplace(std::vector<std::string>{"/usr/bin/Xvfb", "-displayfd", fd, "-screen", "0",
                                                 "1024x768x24", "-nolisten", "tcp"},
                        environment_without({}), logs);
        ::close(number[1]);
        std::string got;
        char c;
        pollfd wait{number[0], POLLIN, 0};
        while (::poll(&wait, 1, 10000) > 0 && ::read(number[0], &c, 1) == 1 && c != '\n') got += c;
        ::close(number[0]);
        if (!got.empty()) display_ = ":" + got;
    }

    bool ready() const { return !display_.empty(); }
    // The environment for a program on this server, `extra` added.
    std::vector<std::string> env(const std::vector<std::string>& drop,
                                 const std::vector<std::string>& extra) const {
        std::vector<std::string> names = drop;
        names.insert(names.end(), DISPLAY_NAMES.begin(), DISPLAY_NAMES.end());
        std::vector<std::string> more = {"DISPLAY=" + display_, "QT_QPA_PLATFORM=xcb"};
        more.insert(more.end(), extra.begin(), extra.end());
        return environment_without(names, more);
    }
    std::string xdotool(const std::vector<std::string>& args) const {
        std::vector<std::string> argv = {"/usr/bin/xdotool"};
        argv.insert(argv.end(), args.begin(), args.end());
        return run_program(argv, env({}, {})).out;
    }
    // The first visible window whose name matches, waiting up to `seconds`; empty when none.
    std::string window(const std::string& name, double seconds = 10) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        do {
            std::istringstream found(xdotool({"search", "--onlyvisible", "--name", name}));
            std::string id;
            if (found >> id) return id;
            sleep_ms(100);
        } while (std::chrono::steady_clock::now() < deadline);
        return {};
    }
    // Whether no visible window's name matches, waiting up to `seconds` for it to go.
    bool gone(const std::string& name, double seconds = 10) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!window(name, 0).empty()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            sleep_ms(100);
        }
        return true;
    }
    // Keys typed into `window`, given the keyboard first as a person's click
    // would; with no window, into whichever has it.
    void keys(const std::string& window, const std::vector<std::string>& keys) const {
        if (!window.empty()) xdotool({"windowfocus", "--sync", window});
        std::vector<std::string> args = {"key", "--delay", "80"};
        args.insert(args.end(), keys.begin(), keys.end());
        xdotool(args);
    }

private:
    std::optional<Started> server_;
    std::string display_;
};

}  // namespace tarvello::process
