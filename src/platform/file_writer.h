#pragma once
// Writing a whole file so that a failure loses as little as it can:
// - no file yet: a copy is written beside it and renamed into place;
// - a regular file with one link, whose owner and group the copy can keep, in
//   a folder that may be written: the same, so a failure leaves the old file
//   byte for byte;
// - any other regular file (more links, someone else's, a read-only or sticky
//   folder): written in place once the room for the new text is reserved, so
//   a full disk fails before anything changes;
// - a pipe or device: written as it takes the text, without blocking, so a
//   reader that takes nothing cannot freeze the program.
// A file that could not be written directly is never replaced by a copy.

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tarvello {

// A pipe or device that takes nothing for this long ends the write.
inline constexpr int NO_PROGRESS_TIMEOUT_MS = 10000;

struct WriteFailure {
    int error = 0;            // the system's error number
    std::string description;  // one line, without the path
    std::string doing;        // "opening", "writing", ...
};

struct WriteOptions {
    // The permissions of every copy written beside the file; without them a
    // new file gets 0666 less the umask and a replaced one keeps its own.
    std::optional<mode_t> copy_mode;
    // Called about every 50 ms while a pipe or device takes nothing.
    std::function<void()> while_waiting;
};

// Writes `data` as the whole content of `path`; symbolic links are followed
// to the file they name. Nothing when it worked.
std::optional<WriteFailure> write_whole_file(const std::string& path, std::string_view data,
                                             const WriteOptions& options = {});

}  // namespace tarvello
