#include "platform/local_system.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace tarvello::local_system {

namespace {

// A path that cannot be looked at names nothing the program can use.
std::optional<FileInfo> look_at(const std::string& path) {
    try {
        return file_info(path);
    } catch (const FileError&) {
        return std::nullopt;
    }
}

// The answer of a call that fills a buffer of a given size with a path,
// asked again with more room while the path may have been cut.
template <class Fill>
std::string grown_path(Fill fill) {
    for (std::size_t size = 4096; size <= (std::size_t{1} << 20); size *= 4) {
        std::string buffer(size, '\0');
        const long n = fill(buffer.data(), buffer.size());
        if (n < 0) return {};
        if (static_cast<std::size_t>(n) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(n));
            return buffer;
        }
    }
    return {};
}

// The whole of a small file of the kernel's, or nothing.
std::optional<std::string> small_file(const std::string& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::optional<std::int64_t> number_in(const std::optional<std::string>& text) {
    if (!text || text->empty() || (*text)[0] < '0' || (*text)[0] > '9') return std::nullopt;
    return std::strtoll(text->c_str(), nullptr, 10);
}

// The value of "key" in a file of "key value" lines (memory.stat).
std::optional<std::int64_t> field_of(const std::optional<std::string>& text, std::string_view key) {
    if (!text) return std::nullopt;
    std::istringstream lines(*text);
    std::string line;
    while (std::getline(lines, line))
        if (line.size() > key.size() && line.compare(0, key.size(), key) == 0 && line[key.size()] == ' ')
            return std::strtoll(line.c_str() + key.size() + 1, nullptr, 10);
    return std::nullopt;
}

// What the program's memory control group lets it take still: its limit
// less what it holds, the file pages it holds being given back on demand.
std::optional<std::int64_t> control_group_room() {
    const auto groups = small_file("/proc/self/cgroup");
    if (!groups) return std::nullopt;
    std::istringstream lines(*groups);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t first = line.find(':'), second = line.find(':', first + 1);
        if (first == std::string::npos || second == std::string::npos) continue;
        const std::string controllers = line.substr(first + 1, second - first - 1);
        const std::string path = line.substr(second + 1);
        std::optional<std::int64_t> limit, used, file;
        if (controllers.empty()) {
            const std::string dir = "/sys/fs/cgroup" + path;
            limit = number_in(small_file(dir + "/memory.max"));
            used = number_in(small_file(dir + "/memory.current"));
            file = field_of(small_file(dir + "/memory.stat"), "file");
        } else if (controllers == "memory") {
            const std::string dir = "/sys/fs/cgroup/memory" + path;
            limit = number_in(small_file(dir + "/memory.limit_in_bytes"));
            used = number_in(small_file(dir + "/memory.usage_in_bytes"));
            file = field_of(small_file(dir + "/memory.stat"), "cache");
        }
        // "max", or a limit no machine has, is no limit.
        if (!limit || !used || *limit >= (std::int64_t{1} << 60)) continue;
        return std::max<std::int64_t>(0, *limit - *used + file.value_or(0));
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::int64_t> available_in_meminfo(std::string_view meminfo) {
    const std::string_view key = "MemAvailable:";
    const std::size_t at = meminfo.find(key);
    if (at == std::string_view::npos) return std::nullopt;
    std::size_t i = at + key.size();
    while (i < meminfo.size() && meminfo[i] == ' ') ++i;
    std::int64_t kb = 0;
    bool digits = false;
    for (; i < meminfo.size() && meminfo[i] >= '0' && meminfo[i] <= '9'; ++i) {
        kb = kb * 10 + (meminfo[i] - '0');
        digits = true;
    }
    if (!digits) return std::nullopt;
    return kb * 1024;
}

std::optional<std::int64_t> memory_available() {
    std::optional<std::int64_t> room = available_in_meminfo(small_file("/proc/meminfo").value_or(""));
    const auto take = [&](std::optional<std::int64_t> other) {
        if (other) room = room ? std::min(*room, *other) : *other;
    };
    take(control_group_room());
    // The address space left under the program's limit, if it has one.
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        const auto pages = number_in(small_file("/proc/self/statm"));
        if (pages) {
            const std::int64_t used = *pages * static_cast<std::int64_t>(::sysconf(_SC_PAGESIZE));
            take(std::max<std::int64_t>(0, static_cast<std::int64_t>(limit.rlim_cur) - used));
        }
    }
    return room;
}

bool file_exists(const std::string& path) {
    const auto info = look_at(path);
    return info && info->regular;
}

bool directory_exists(const std::string& path) {
    const auto info = look_at(path);
    return info && info->directory;
}

bool is_executable(const std::string& path) { return file_exists(path) && ::access(path.c_str(), X_OK) == 0; }

std::string current_directory() {
    const std::string dir = grown_path([](char* buffer, std::size_t size) -> long {
        if (::getcwd(buffer, size) != nullptr) return static_cast<long>(std::string_view(buffer).size());
        return errno == ERANGE ? static_cast<long>(size) : -1;
    });
    return dir.empty() ? "/" : dir;
}

std::string program_file_path() {
    return grown_path([](char* buffer, std::size_t size) -> long {
        return static_cast<long>(::readlink("/proc/self/exe", buffer, size));
    });
}

std::string cache_directory() { return user_cache_folder(); }

std::optional<std::string> environment(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

Date today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::string find_program(const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos) return {};
    const char* path = std::getenv("PATH");
    if (path == nullptr) return {};
    // Only absolute entries: an empty or relative one would search the
    // working directory, where a file of the same name may lie in wait.
    std::string_view rest(path);
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string_view dir = rest.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        if (dir.empty() || dir.front() != '/') continue;
        std::string candidate(dir);
        if (candidate.back() != '/') candidate += '/';
        candidate += name;
        if (is_executable(candidate)) return candidate;
    }
    return {};
}

namespace {

// In the process that waits for a watched program: how it ended goes down
// the pipe, and this process leaves.
[[noreturn]] void send_exit_status(pid_t program_pid, int into) {
    ::signal(SIGPIPE, SIG_IGN);
    int status = 0;
    while (::waitpid(program_pid, &status, 0) < 0 && errno == EINTR) {
    }
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    [[maybe_unused]] const ssize_t sent = ::write(into, &code, sizeof code);
    ::_exit(0);
}

}  // namespace

bool start_program(const std::string& program, const std::optional<std::string>& argument, int* watch) {
    if (program.empty()) return false;
    // A bare name is looked for on PATH only, never in the working directory.
    const std::string path = program.find('/') == std::string::npos ? find_program(program) : program;
    if (path.empty()) return false;
    // Names go to the program byte for byte: a name that is not UTF-8 would
    // not survive a trip through QString.
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    if (argument) argv.push_back(const_cast<char*>(argument->c_str()));
    argv.push_back(nullptr);
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return false;
    int ended[2] = {-1, -1};
    if (watch != nullptr && ::pipe2(ended, O_CLOEXEC) != 0) {
        ::close(report[0]);
        ::close(report[1]);
        return false;
    }
    // Started from a child that leaves at once, so the program is nobody's
    // to wait for; an exec that fails sends its errno back through the pipe,
    // which an exec that works closes.
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(report[0]);
        ::close(report[1]);
        for (const int fd : ended)
            if (fd >= 0) ::close(fd);
        return false;
    }
    if (child == 0) {
        const pid_t program_pid = ::fork();
        if (program_pid < 0) {
            const int error = errno;
            [[maybe_unused]] const ssize_t sent = ::write(report[1], &error, sizeof error);
            ::_exit(1);
        }
        if (program_pid == 0) {
            ::setsid();
            // Watched: this process waits for the program and sends on how
            // it ended; it holds no end of the report pipe, which only the
            // program's exec closes.
            if (watch != nullptr) {
                const pid_t watched = ::fork();
                if (watched > 0) {
                    ::close(report[1]);
                    send_exit_status(watched, ended[1]);
                }
                if (watched < 0) {
                    const int error = errno;
                    [[maybe_unused]] const ssize_t sent = ::write(report[1], &error, sizeof error);
                    ::_exit(1);
                }
            }
            // The program starts with no signal blocked or ignored, whatever
            // this one does (it ignores SIGPIPE) or was started with (nohup,
            // a launcher that blocks SIGTERM).
            sigset_t none;
            ::sigemptyset(&none);
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            struct sigaction by_default {};
            by_default.sa_handler = SIG_DFL;
            ::sigemptyset(&by_default.sa_mask);
            for (int sig = 1; sig < NSIG; ++sig)
                if (sig != SIGKILL && sig != SIGSTOP) ::sigaction(sig, &by_default, nullptr);
            ::execv(argv[0], argv.data());
            const int error = errno;
            [[maybe_unused]] const ssize_t sent = ::write(report[1], &error, sizeof error);
            ::_exit(127);
        }
        ::_exit(0);
    }
    ::close(report[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t got;
    while ((got = ::read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    ::close(report[0]);
    if (watch != nullptr) {
        ::close(ended[1]);
        if (got == 0) *watch = ended[0];
        else ::close(ended[0]);
    }
    return got == 0;
}

}  // namespace tarvello::local_system
