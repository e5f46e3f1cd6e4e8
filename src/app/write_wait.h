#pragma once
// A write the user can stop: while a pipe or device keeps it waiting, the
// window keeps its messages, a box says what is being written, and Esc or
// the box's Cancel stop the write, which then fails as any other write does.

#include <cstdint>
#include <string>

#include "platform/files.h"
#include "platform/platform.h"

namespace tarvello {

// A reader only a little behind does not make the box flash.
inline constexpr int WAIT_BOX_DELAY_MS = 500;
inline constexpr const char* WAIT_BOX_CAPTION = "Waiting for the Reader";

class WriteWait {
public:
    // `what` says what is written where, such as "Saving the selected lines to" and the path.
    WriteWait(Platform& p, std::string what);
    // The box goes with the write.
    ~WriteWait();
    WriteWait(const WriteWait&) = delete;
    WriteWait& operator=(const WriteWait&) = delete;

    // The options of the write; they refer to this, which must outlive the write.
    WriteOptions options();

private:
    bool keep_waiting();

    Platform& p_;
    std::string what_;
    std::int64_t first_wait_us_ = -1;
    bool shown_ = false;
};

}  // namespace tarvello
