// Whole files: the mode that lifts the described limits for the run, the
// boxes about a load that kept the old text or read part of its file, and
// the check that the machine can give what a command that copies the text
// needs.

#include <cstdio>

#include "app/app.h"
#include "app/routines.h"
#include "platform/files.h"

namespace tarvello {

namespace {

// A number of bytes as a person reads it: "812.4 MiB".
std::string bytes_in_words(std::int64_t bytes) {
    if (bytes < 1024) return std::to_string(bytes) + " bytes";
    static const char* const UNITS[] = {"KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};
    double value = static_cast<double>(bytes);
    int unit = -1;
    while (value >= 1024 && unit < 5) {
        value /= 1024;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %s", value, UNITS[unit]);
    return text;
}

std::string percent_of(std::int64_t part, std::int64_t whole) {
    if (whole <= 0) return "0";
    return std::to_string(std::min<std::int64_t>(99, part * 100 / whole));
}

// The text on screen has been cut (or stopped): it is loaded again, whole.
void load_again_whole(App& app) {
    if (!app.master.file_loaded || !app.master.text_cut) return;
    leave_selected_view(app);
    load_master_file(app);
}

}  // namespace

void set_whole_files(App& app, bool on) {
    set_whole_files(app.master, on);
    set_item_check(app, Command::load_whole_files, on ? MenuItemState::checked : MenuItemState::unchecked);
}

void load_whole_files_command(App& app) {
    const bool on = !app.master.whole_files;
    set_whole_files(app, on);
    if (!on || !app.master.file_loaded || !app.master.text_cut) return;
    // Loading again is a new load: unsaved marks are offered for saving first.
    if (selected_count(app.totals) > 0 && app.selection.selection_changed) {
        const Answer a = app.platform.message_box("Do you want to SAVE selected lines first?",
                                                  "Opening New File!", Buttons::yes_no_cancel, Icon::none);
        if (a == Answer::cancel) return;
        if (a == Answer::yes && !save_selected_lines(app)) return;
    }
    load_again_whole(app);
}

void report_refused_load(App& app, const LoadOutcome& outcome) {
    const MasterText& m = app.master;
    std::string why;
    if (outcome.stop == LoadStop::line_numbers) {
        why = "This file has more lines than a text can number (" + std::to_string(m.most_lines) + ").";
    } else {
        why = "Loading this file whole takes about " + bytes_in_words(outcome.needed) +
              " of memory, and the machine can give " + bytes_in_words(outcome.available) + " now.";
    }
    app.platform.message_box(m.master_path + "\r\n\r\n" + why +
                                 "\r\nThe text on screen stays. Without File > Load Whole Files, the first " +
                                 std::to_string(MAX_MASTER_LINES) + " lines can be loaded.",
                             "File Too Large!", Buttons::ok, Icon::exclamation);
}

void report_load_in_part(App& app, const LoadOutcome& outcome) {
    const MasterText& m = app.master;
    const std::string lines = std::to_string(m.last_line + 1);
    const std::string share = percent_of(outcome.consumed, m.master_size);
    if (outcome.stop == LoadStop::line_limit) {
        const std::string limit = std::to_string(MAX_MASTER_LINES);
        const Answer a = app.platform.message_box(
            lines_left_out(m.master_path, MAX_MASTER_LINES) + "\r\nOnly the first " + limit +
                " were loaded; searches do not see the rest.\r\n\r\n"
                "Choose Yes to load it whole (File > Load Whole Files, for the rest of this run).\r\n"
                "Choose No to keep its first " +
                limit + " lines.",
            "File Not Loaded Whole!", Buttons::yes_no, Icon::question);
        if (a != Answer::yes) return;
        set_whole_files(app, true);
        load_again_whole(app);
        return;
    }
    const std::string why = outcome.stop == LoadStop::stopped ? "The load was stopped with Esc"
                            : outcome.stop == LoadStop::memory
                                ? "The machine had no more memory to give"
                                : "Line numbers end at " + std::to_string(m.most_lines);
    app.platform.message_box(m.master_path + "\r\n\r\n" + why + " after " + lines + " lines, " + share +
                                 " % of the file.\r\nSearches do not see the rest.",
                             "File Not Loaded Whole!", Buttons::ok, Icon::exclamation);
}

void report_text_cut_short(App& app) {
    MasterText& m = app.master;
    if (!m.file_loaded) return;
    // The shown text may be the selected view's; the master's block is then the view's other one.
    const TextBlock& master = app.view.viewing_selected ? app.view.selected_text : m.text;
    std::size_t lost = master.cut_at();
    if (lost == NOT_CUT || (m.lost_from != NOT_CUT && lost >= m.lost_from)) return;
    // A look found the first lost page it met; the file's length tells how far the loss goes.
    try {
        if (const auto info = file_info(m.master_path))
            lost = std::min(lost, static_cast<std::size_t>(std::max<std::int64_t>(info->size, 0)));
    } catch (const FileError&) {
        // Then the loss is what the looks found.
    }
    note_lost_from(m, lost);
    const int lines = master.size();
    const int from = lines > 0 && lost < master.next(lines - 1) ? master.line_at(lost) + 1 : lines;
    app.platform.message_box(
        m.master_path + "\r\n\r\nThe file was cut short while it was open: its lines from line " +
            std::to_string(from) + " on show zeros.\r\nOpen it again to see what it holds now.",
        "File Cut Short!", Buttons::ok, Icon::exclamation);
}

std::int64_t marked_text_bytes(const App& app) {
    const MasterText& m = app.master;
    const TextBlock& master = app.view.viewing_selected ? app.view.selected_text : m.text;
    const int lines = std::max(master.size(), 1);
    const auto marked = static_cast<std::int64_t>(marked_line_count(app.selection, app.master));
    return static_cast<std::int64_t>(master.used()) * marked / lines + marked * 2;
}

bool memory_for(App& app, std::int64_t bytes, const std::string& doing) {
    // Within the described limits a copy of the text is a few megabytes.
    if (!limits_lifted(app.master)) return true;
    const std::optional<std::int64_t> available = app.platform.memory_available();
    // Some room is kept for the program itself.
    constexpr std::int64_t RESERVE = std::int64_t{64} << 20;
    if (!available || bytes + RESERVE <= *available) return true;
    app.platform.message_box("To " + doing + " takes about " + bytes_in_words(bytes) +
                                 " of memory, and the machine can give " + bytes_in_words(*available) +
                                 " now.\r\nNothing was changed.",
                             "Not Enough Memory!", Buttons::ok, Icon::exclamation);
    return false;
}

}  // namespace tarvello
