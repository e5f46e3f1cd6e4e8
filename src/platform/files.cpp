#include "platform/files.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <random>
#include <utility>

namespace tarvello {

namespace {

constexpr int WAIT_STEP_MS = 50;

[[noreturn]] void stop(int error, const char* doing, const std::string& description = {}) {
    if (description.empty()) throw FileError(error, doing);
    throw FileError(error, doing, description);
}

class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now; a close that fails is a failed write (NFS reports it there).
    void close(const char* doing) {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0 && errno != EINTR) stop(errno, doing);
    }

private:
    int fd_;
};

// A reader that leaves must give EPIPE here, not end the program.
void ignore_broken_pipes() {
    static const bool ignored = [] {
        std::signal(SIGPIPE, SIG_IGN);
        return true;
    }();
    (void)ignored;
}

// The file a name stands for: symbolic links are followed to the name they
// point at, which need not exist yet, so a copy replaces the file and not the link.
std::string link_target(const std::string& path) {
    std::string current = path;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
        if (n < 0) stop(errno, "reading the link");
        target.resize(static_cast<std::size_t>(n));
        if (target.empty() || target[0] != '/') {
            const auto slash = current.rfind('/');
            if (slash != std::string::npos) target.insert(0, current, 0, slash + 1);
        }
        current = target;
    }
    stop(ELOOP, "following");
}

std::string folder_of(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Writes everything, waiting for a pipe or device that is full. Regular
// files never make it wait.
void write_all(int fd, std::string_view data, const WriteOptions& options) {
    using Clock = std::chrono::steady_clock;
    auto last_progress = Clock::now();
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            last_progress = Clock::now();
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) stop(errno, "writing");
        if (Clock::now() - last_progress >= std::chrono::milliseconds(NO_PROGRESS_TIMEOUT_MS))
            stop(ETIMEDOUT, "writing",
                 "Nothing was taken for " + std::to_string(NO_PROGRESS_TIMEOUT_MS / 1000) + " seconds");
        pollfd ready{fd, POLLOUT, 0};
        ::poll(&ready, 1, WAIT_STEP_MS);
        if (options.while_waiting && !options.while_waiting()) stop(ECANCELED, "writing", WRITE_STOPPED);
    }
}

// A new file of a short name of its own beside the target, so that a target
// name near the longest allowed still leaves room for it.
int create_copy(const std::string& folder, std::string& copy_path, mode_t mode) {
    static const char LETTERS[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device seed;
    std::mt19937 rng(seed());
    const std::string head = folder == "/" ? "/.tarvello-" : folder + "/.tarvello-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        copy_path = head;
        for (int i = 0; i < 6; ++i) copy_path += LETTERS[rng() % (sizeof LETTERS - 1)];
        const int fd = ::open(copy_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) return fd;
        if (errno != EEXIST) stop(errno, "creating");
    }
    stop(EEXIST, "creating");
}

// Writes the copy, then renames it over `target`. Gives 0, or the error of
// a rename refused for lack of rights (a sticky folder, a file mounted over),
// with the copy gone.
int write_copy_and_rename(Fd& copy, const std::string& copy_path, const std::string& target,
                          std::string_view data, const WriteOptions& options, const char* doing) {
    try {
        write_all(copy.get(), data, options);
        if (::fsync(copy.get()) != 0) stop(errno, "writing");
        copy.close("writing");
        if (::rename(copy_path.c_str(), target.c_str()) != 0) {
            const int error = errno;
            if (error != EPERM && error != EACCES && error != EBUSY) stop(error, doing);
            ::unlink(copy_path.c_str());
            return error;
        }
    } catch (...) {
        ::unlink(copy_path.c_str());
        throw;
    }
    return 0;
}

void write_new_file(const std::string& target, std::string_view data, const WriteOptions& options) {
    std::string copy_path;
    Fd copy(create_copy(folder_of(target), copy_path, options.copy_mode.value_or(0666)));
    if (options.copy_mode && ::fchmod(copy.get(), *options.copy_mode) != 0) {
        const int error = errno;
        ::unlink(copy_path.c_str());
        stop(error, "creating");
    }
    const int refused = write_copy_and_rename(copy, copy_path, target, data, options, "creating");
    if (refused != 0) stop(refused, "creating");
}

// Replaces `target` by a copy when that changes nothing else about it: one
// link, a folder that may be written, and the owner and group kept. False
// when the file must be written in place.
bool try_replace(const std::string& target, const struct stat& st, std::string_view data,
                 const WriteOptions& options) {
    if (st.st_nlink != 1) return false;
    const std::string folder = folder_of(target);
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return false;
    std::string copy_path;
    int fd = -1;
    try {
        fd = create_copy(folder, copy_path, 0600);
    } catch (const FileError& e) {
        // A folder that says yes but will not take a new file: the file itself may still be written.
        if (e.error() == EACCES || e.error() == EPERM) return false;
        throw;
    }
    Fd copy(fd);
    // Only root, or an owner in that group, can keep them; otherwise the file
    // would change hands. In a sticky folder that is also what lets the
    // rename through.
    if (::fchown(copy.get(), st.st_uid, st.st_gid) != 0) {
        ::unlink(copy_path.c_str());
        return false;
    }
    if (::fchmod(copy.get(), options.copy_mode.value_or(st.st_mode & 07777)) != 0) {
        const int error = errno;
        ::unlink(copy_path.c_str());
        stop(error, "replacing");
    }
    return write_copy_and_rename(copy, copy_path, target, data, options, "replacing") == 0;
}

// Reserves the blocks the new text needs, without changing the file, so that
// a disk too full fails before the old text is touched.
void reserve_room(int fd, const struct stat& st, std::size_t size) {
    if (size == 0) return;
    if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) == 0) return;
    if (errno != EOPNOTSUPP && errno != ENOSYS) stop(errno, "writing");
    // A file system that cannot reserve: its free space must do.
    struct statvfs vfs {};
    if (::fstatvfs(fd, &vfs) != 0) return;
    const auto held = static_cast<unsigned long long>(st.st_blocks) * 512ULL;
    const unsigned long long free_bytes = static_cast<unsigned long long>(vfs.f_bavail) * vfs.f_frsize;
    if (size > held && size - held > free_bytes) stop(ENOSPC, "writing");
}

void write_in_place(Fd& file, const struct stat& st, std::string_view data, const WriteOptions& options) {
    reserve_room(file.get(), st, data.size());
    if (::lseek(file.get(), 0, SEEK_SET) != 0) stop(errno, "writing");
    write_all(file.get(), data, options);
    if (::ftruncate(file.get(), static_cast<off_t>(data.size())) != 0) stop(errno, "writing");
    if (::fsync(file.get()) != 0) stop(errno, "writing");
    file.close("writing");
}

void write_stream(const std::string& target, std::string_view data, const WriteOptions& options) {
    // Non-blocking: a pipe without a reader fails at once instead of hanging.
    Fd stream(::open(target.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!stream.valid()) stop(errno, "opening");
    write_all(stream.get(), data, options);
    stream.close("writing");
}

}  // namespace

FileError::FileError(int error, std::string doing, const std::string& description)
    : std::runtime_error(description), error_(error), doing_(std::move(doing)) {}

FileError::FileError(int error, const std::string& doing) : FileError(error, doing, std::strerror(error)) {}

std::string path_before_last_slash(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string path_after_last_slash(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::optional<FileInfo> file_info(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
        stop(errno, "opening");
    }
    return FileInfo{S_ISREG(st.st_mode), S_ISDIR(st.st_mode), static_cast<std::int64_t>(st.st_size)};
}

InputFile::~InputFile() {
    if (fd_ >= 0) ::close(fd_);
}

FileInfo InputFile::info() const {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) stop(errno, "opening");
    return FileInfo{S_ISREG(st.st_mode), S_ISDIR(st.st_mode), static_cast<std::int64_t>(st.st_size)};
}

bool changed_by_reading(int fd) {
    struct statfs fs {};
    if (::fstatfs(fd, &fs) != 0) return false;
    const auto type = static_cast<unsigned long>(fs.f_type);
    if (type != PROC_SUPER_MAGIC && type != SYSFS_MAGIC) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0) return false;
    // Looking for the start moves nothing: the file is still at it.
    if (st.st_size == 0 && ::lseek(fd, 0, SEEK_SET) < 0) return true;
    if (type != PROC_SUPER_MAGIC) return false;
    // kmsg, in the root of a proc file system (whose folder is inode 1).
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    std::string target(PATH_MAX, '\0');
    const ssize_t n = ::readlink(link, target.data(), target.size());
    if (n <= 0) return false;
    target.resize(static_cast<std::size_t>(n));
    if (path_after_last_slash(target) != "kmsg") return false;
    struct stat folder {};
    return ::stat(path_before_last_slash(target).c_str(), &folder) == 0 && folder.st_ino == 1 &&
           folder.st_dev == st.st_dev;
}

InputFile open_for_reading(const std::string& path) {
    InputFile file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.fd() < 0) stop(errno, "opening");
    const FileInfo info = file.info();
    if (info.directory) stop(EISDIR, "opening");
    if (!info.regular) stop(EINVAL, "opening");
    if (changed_by_reading(file.fd())) stop(ERROR_CHANGED_BY_READING, "opening", CHANGED_BY_READING);
    return file;
}

void make_private_folder(const std::string& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0) {
        if (!S_ISDIR(st.st_mode)) stop(ENOTDIR, "creating");
        return;
    }
    const std::string parent = folder_of(folder);
    if (parent != "." && parent != folder) make_private_folder(parent);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) stop(errno, "creating");
}

void write_whole_file(const std::string& path, std::string_view data, const WriteOptions& options) {
    ignore_broken_pipes();
    const std::string target = link_target(path);
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0) {
        if (errno != ENOENT) stop(errno, "opening");
        write_new_file(target, data, options);
        return;
    }
    if (S_ISDIR(st.st_mode)) stop(EISDIR, "opening");
    if (!S_ISREG(st.st_mode)) {
        write_stream(target, data, options);
        return;
    }
    // The rights a direct write would meet are asked of the file itself,
    // so a copy never gets around them.
    Fd file(::open(target.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!file.valid()) stop(errno, "opening");
    if (::fstat(file.get(), &st) != 0) stop(errno, "opening");
    if (!S_ISREG(st.st_mode)) {
        write_all(file.get(), data, options);
        file.close("writing");
        return;
    }
    if (try_replace(target, st, data, options)) return;
    write_in_place(file, st, data, options);
}

void write_private_file(const std::string& path, std::string_view data, WriteOptions options) {
    make_private_folder(folder_of(path));
    options.copy_mode = 0600;
    write_whole_file(path, data, options);
}

}  // namespace tarvello
