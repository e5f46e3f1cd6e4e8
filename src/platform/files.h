#pragma once
// Files as the program uses them, in one place: what a path names, opening
// for reading, reading and writing a whole file, and the private cache
// folder. Every failure is a FileError.
//
// Writing a whole file loses as little as it can when it fails:
// - no file yet: a copy is written beside it and renamed into place;
// - a regular file with one link, whose owner and group the copy can keep, in
//   a folder that may be written: the same, so a failure leaves the old file
//   byte for byte;
// - any other regular file (more links, someone else's, a read-only or sticky
//   folder): written in place once the room for the new text is reserved, so
//   a full disk fails before anything changes;
// - a pipe or device: written as it takes the text, without blocking, so a
//   reader that takes nothing cannot freeze the program, and the caller may
//   stop a write that waits.
// A file that could not be written directly is never replaced by a copy.

#include <sys/types.h>

#include <cerrno>

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tarvello {

// A pipe or device that takes nothing for this long ends the write.
inline constexpr int NO_PROGRESS_TIMEOUT_MS = 10000;
// What a write stopped while it waited says.
inline constexpr const char* WRITE_STOPPED = "Stopped before all of it was taken";

// A file operation that failed. what() is one line without the path.
class FileError : public std::runtime_error {
public:
    FileError(int error, std::string doing, const std::string& description);
    // From the system's error number alone, described as the system describes it.
    FileError(int error, const std::string& doing);
    int error() const { return error_; }                 // the system's error number
    const std::string& doing() const { return doing_; }  // "opening", "writing", ...

private:
    int error_;
    std::string doing_;
};

// The part of a path before / after its last "/". A file in the root folder
// is in "/"; a name without a folder has none.
std::string path_before_last_slash(const std::string& path);
std::string path_after_last_slash(const std::string& path);

struct FileInfo {
    bool regular = false;
    bool directory = false;
    std::int64_t size = 0;
};

// What `path` names, links followed; nothing when there is nothing there.
std::optional<FileInfo> file_info(const std::string& path);

// A file open for reading, closed when it goes.
class InputFile {
public:
    explicit InputFile(int fd) : fd_(fd) {}
    ~InputFile();
    InputFile(InputFile&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    InputFile& operator=(InputFile&&) = delete;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    int fd() const { return fd_; }
    FileInfo info() const;

private:
    int fd_;
};

// A file of the kernel's proc and sys file systems that reading would change:
// one that reports no size and cannot go back to its start is made as it is
// read, and /proc/kmsg gives each message to one reader only, taking it from
// the system log. Such a file is not read; opening it fails with this error
// number, which opening a regular file gives for nothing else, and this text.
inline constexpr int ERROR_CHANGED_BY_READING = ESPIPE;
inline constexpr const char* CHANGED_BY_READING =
    "The kernel makes this file as it is read, for one reader only: reading it here would take what it "
    "holds from the system.";
// True when the regular file open as `fd` is such a file.
bool changed_by_reading(int fd);

// Opens a regular file for reading. Without blocking, so a FIFO chosen by
// mistake cannot hang the program; a folder or device is refused, and so is
// a file that reading would change.
InputFile open_for_reading(const std::string& path);

// Creates `folder` and any missing folders above it, private to the user.
void make_private_folder(const std::string& folder);
// The folder for this program's own temporary files: XDG_CACHE_HOME when it is
// absolute, else ~/.cache, and tarvello inside it. A relative HOME is
// ignored: the runtime folder (XDG_RUNTIME_DIR) stands in for it.
std::string user_cache_folder();

struct WriteOptions {
    // The permissions of every copy written beside the file; without them a
    // new file gets 0666 less the umask and a replaced one keeps its own.
    std::optional<mode_t> copy_mode;
    // Called about every 50 ms while a pipe or device takes nothing; false
    // stops the write there (a FileError, ECANCELED).
    std::function<bool()> while_waiting;
};

// Writes `data` as the whole content of `path`; symbolic links are followed
// to the file they name.
void write_whole_file(const std::string& path, std::string_view data, const WriteOptions& options = {});
// The same for a file of the user's own: its folder is made private when
// missing, and the file is readable by the user alone.
void write_private_file(const std::string& path, std::string_view data, WriteOptions options = {});

}  // namespace tarvello
