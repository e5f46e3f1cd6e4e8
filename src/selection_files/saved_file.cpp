#include <new>

#include "page_view/page_view.h"
#include "platform/files.h"
#include "platform/write_wait.h"
#include "selection_files/selection_files.h"

namespace tarvello {

namespace {

const char* const CRLF = "\r\n";

void write_saved_file(Platform& p, const std::string& path, const std::string& data) {
    // A pipe that takes its time keeps the window alive, and the user may stop it.
    WriteWait wait(p, "Saving the selected lines to\r\n" + path);
    write_whole_file(path, data, wait.options());
}

void report_save_failure(Platform& p, const std::string& description) {
    p.set_cursor(Cursor::arrow);
    p.message_box("Please Write Down Error for Programmer!\r\n" + description, "Whoops! Sorry! Error!",
                  Buttons::ok, Icon::stop);
}

// The header names the master file on one line: a control byte in its name
// would break the file's lines.
std::string header_name(const std::string& master_name) {
    std::string name = upper_master_name(master_name);
    for (char& ch : name)
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) ch = '?';
    return name;
}

// More marked lines than a file holds: asks whether to save the first ones.
bool agree_to_leave_out(StandardDialogs& d, const Selection& s, const MasterText& m) {
    const int marked = marked_line_count(s, m);
    if (marked <= listed_limit(m)) return true;
    const std::string limit = std::to_string(MAX_LISTED);
    return d.message_box(std::to_string(marked) + " lines are marked, but a saved file holds " + limit +
                             ".\r\n" + std::to_string(marked - MAX_LISTED) +
                             " marked lines would be left out.\r\n\r\n"
                             "Choose OK to save the first " +
                             limit +
                             " lines.\r\n"
                             "Choose Cancel to save nothing.",
                         "Save Selected Lines", Buttons::ok_cancel, Icon::exclamation) == Answer::ok;
}

bool valid_utf8(const std::string& s) {
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        int len;
        unsigned min;
        unsigned cp;
        if ((b & 0xE0) == 0xC0) {
            len = 2, min = 0x80, cp = b & 0x1Fu;
        } else if ((b & 0xF0) == 0xE0) {
            len = 3, min = 0x800, cp = b & 0x0Fu;
        } else if ((b & 0xF8) == 0xF0) {
            len = 4, min = 0x10000, cp = b & 0x07u;
        } else {
            return false;
        }
        if (i + static_cast<std::size_t>(len) > n) return false;
        for (int k = 1; k < len; ++k) {
            const auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3Fu);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += static_cast<std::size_t>(len);
    }
    return true;
}

std::string file_text(const Selection& s, const Totals& t, const MasterText& m, const std::string& date) {
    std::string out;
    out.reserve(4096);
    out += "Selections from: " + header_name(m.master_name) + "  Date: " + date + CRLF;
    out += CRLF;
    const std::vector<int>& list = s.selected_list;
    const auto limit = static_cast<std::size_t>(listed_limit(m));
    std::size_t bytes = out.size() + 128;
    for (std::size_t k = 0; k < list.size() && k < limit && list[k] != -1; ++k)
        bytes += get_line(m, list[k]).size() + 2;
    out.reserve(bytes);
    for (std::size_t k = 0; k < list.size() && k < limit && list[k] != -1; ++k) {
        out += get_line(m, list[k]);
        out += CRLF;
    }
    if (t.selected_bytes >= 1) {
        out += CRLF;
        // Each number whole: a field too narrow for it grows.
        out += "     Total:" + whole_number(t.selected_bytes, 10) + "  Cost: $" + t.cost_text +
               "  Files: " + whole_number(t.selected_files, 4) + CRLF;
    }
    out += CRLF;
    return out;
}

}  // namespace

std::string date_text(const Date& date) {
    std::string year = std::to_string(date.year);
    if (year.size() < 4) year.insert(0, 4 - year.size(), '0');
    return std::to_string(date.month) + "-" + std::to_string(date.day) + "-" + year;
}

std::string upper_master_name(const std::string& name) {
    // File names here are UTF-8: bytes from 0xE0 up start multi-byte
    // characters, so only a name that is not UTF-8 gets the 8-bit rule.
    const bool eight_bit = !valid_utf8(name);
    std::string out = name;
    for (char& ch : out) {
        const auto b = static_cast<unsigned char>(ch);
        if ((b >= 'a' && b <= 'z') || (eight_bit && b >= 0xE0 && b <= 0xFE))
            ch = static_cast<char>(b & ~0x20u);
    }
    return out;
}

bool save_selected_lines(Platform& p, SelectionFiles& f, Selection& s, Totals& t, const MasterText& m,
                         const FileCommandScreen& screen) {
    if (selected_count(t) < 1) {
        report_no_selection(p, "Save ");
        return false;
    }
    // Asked before anything is recounted, so Cancel leaves the strip as it was.
    if (!agree_to_leave_out(p, s, m)) return false;
    try {
        f.save_file_name = reduced_file_field(f.save_file_name, "no_name.txt");
        f.save_file_name_backup = f.save_file_name;
        FileDialogSpec request =
            text_file_dialog(screen.text_filters, "Save Text File", f.save_dir, f.save_file_name);
        request.overwrite_prompt = true;
        const auto chosen = p.save_file_dialog(request);
        if (!chosen) {
            f.save_file_name = f.save_file_name_backup;
            return false;
        }
        f.save_file_name = *chosen;
        f.save_dir = path_before_last_slash(f.save_file_name);
        p.set_cursor(Cursor::hourglass);
        // The total line describes what the file holds: the listed lines.
        recount_totals(t, s, m);
        const Totals in_file = t;
        // The strip goes on describing every mark the page shows.
        const bool left_out = marked_line_count(s, m) > listed_limit(m);
        if (left_out) count_marked_totals(t, s, m);
        draw_status_totals(p, screen.page, screen.colours, t);
        const std::string date = date_text(p.today());
        write_saved_file(p, f.save_file_name, file_text(s, in_file, m, date));
        f.last_saved_file = f.save_file_name;
        p.set_cursor(Cursor::arrow);
        // Marks the file could not hold are not saved yet: Exit and Open still offer it.
        if (!left_out) s.selection_changed = false;
        return true;
    } catch (const FileError& e) {
        report_save_failure(p, std::string(e.what()) + " (error " + std::to_string(e.error()) + ") " +
                                   e.doing() + " " + f.save_file_name);
    } catch (const std::bad_alloc&) {
        report_save_failure(p, "Out of memory (error " + std::to_string(ERROR_OUT_OF_MEMORY) + ")");
    } catch (const std::exception& e) {
        report_save_failure(p, std::string(e.what()) + " (error " + std::to_string(ERROR_UNEXPECTED) + ")");
    }
    return false;
}

}  // namespace tarvello
