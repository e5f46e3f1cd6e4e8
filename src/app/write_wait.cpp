/*
 * The write calls back while it waits; each call pumps one message, opens the box once the delay
 * has passed, and returns false to stop.
 */
#include "app/write_wait.h"

#include <utility>

namespace tarvello {

WriteWait::WriteWait(Platform& p, std::string what) : p_(p), what_(std::move(what)) {}

WriteWait::~WriteWait() {
    if (shown_) p_.close_wait_box();
}

WriteOptions WriteWait::options() {
    WriteOptions options;
    options.while_waiting = [this] { return keep_waiting(); };
    return options;
}

bool WriteWait::keep_waiting() {
    // The window is redrawn and moved while the reader takes its time.
    p_.pump_one_message();
    const std::int64_t now = p_.now_us();
    if (first_wait_us_ < 0) first_wait_us_ = now;
    // Timed from the first wait, not from construction: a first call at 2,000,000 us opens the box
    // at 2,500,000 or later.
    if (!shown_ && now - first_wait_us_ >= std::int64_t{WAIT_BOX_DELAY_MS} * 1000) {
        p_.show_wait_box(what_ +
                             "\r\n\r\nThe reader takes the text slowly.\r\n"
                             "Press Esc or choose Cancel to stop writing.",
                         WAIT_BOX_CAPTION);
        shown_ = true;
    }
    // Until the box is shown, the answer is to go on.
    return !shown_ || !p_.wait_box_cancelled();
}

}  // namespace tarvello
