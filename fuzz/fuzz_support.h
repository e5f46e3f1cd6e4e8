#pragma once
// Helpers shared by the fuzz targets.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/app.h"
#include "app/screen.h"
#include "headless/headless_platform.h"

namespace tarvello::fuzzing {

// The fuzzers' platform: sealed off from the machine, so no input starts a
// program or finds a file; what is drawn must stay on its surface; the error
// trap aborts; the program dialogs are kept for the input to answer; a box
// that offers OK and Cancel is cancelled; and the clock gives the day the
// seeds' saved files were written.
inline HeadlessOptions platform_options() {
    return {.system = HeadlessOptions::System::sealed,
            .ok_cancel = Answer::cancel,
            .note_boxes = false,
            .check_drawing = true,
            .abort_on_error_box = true,
            .track_dialogs = true,
            .today = Date{2026, 12, 21}};
}

// A file in memory with a path the program can open like any other.
class MemFile {
public:
    explicit MemFile(std::string_view data) : fd_(::memfd_create("tarvello-fuzz", MFD_CLOEXEC)) {
        if (fd_ < 0) std::abort();
        std::size_t done = 0;
        while (done < data.size()) {
            const ssize_t n = ::write(fd_, data.data() + done, data.size() - done);
            if (n <= 0) std::abort();
            done += static_cast<std::size_t>(n);
        }
        ::lseek(fd_, 0, SEEK_SET);
    }
    ~MemFile() { ::close(fd_); }
    MemFile(const MemFile&) = delete;
    MemFile& operator=(const MemFile&) = delete;
    int fd() const { return fd_; }
    std::string path() const { return "/proc/self/fd/" + std::to_string(fd_); }

private:
    int fd_;
};

// Stops the run with a message when a property does not hold.
inline void require(bool ok, const char* what) {
    if (!ok) {
        ::write(2, what, __builtin_strlen(what));
        ::write(2, "\n", 1);
        std::abort();
    }
}

// The program started without a file, then `file` loaded as File > Open...
// loads it.
inline void start_with(App& app, const MemFile& file, const char* what) {
    start_up(app, "");
    app.master.master_path = file.path();
    load_master_file(app);
    require(app.master.file_loaded, what);
}

// The page position is one the program could show.
inline void require_page_in_range(const App& app) {
    const PageView& pv = app.page;
    const int last = app.master.last_line;
    require(pv.bottom_line == pv.top_line + pv.lines_per_page, "bottom_line != top_line + lines_per_page");
    require(pv.lines_per_page <= 27, "more than 28 rows on a page");
    if (last >= 0) {
        require(pv.top_line >= 0 && pv.top_line <= last, "top_line outside the text");
        require(pv.bottom_line <= last, "bottom_line past the last line");
    }
    require(pv.first_column >= 1 && pv.first_column <= MAX_FIRST_COLUMN, "first_column out of range");
}

// The totals are what a count of the marked lines gives.
inline void require_totals_recount(App& app) {
    const Totals before = app.totals;
    recount_totals(app.totals, app.selection, app.master);
    show_changes(app, {.totals = true});
    require(before.selected_files == app.totals.selected_files, "selected_files differs from a recount");
    require(before.selected_plain == app.totals.selected_plain, "selected_plain differs from a recount");
    require(before.selected_bytes == app.totals.selected_bytes, "selected_bytes differs from a recount");
}

}  // namespace tarvello::fuzzing
