#include <utility>

#include "platform/files.h"
#include "platform/unicode.h"
#include "selection_files/selection_files.h"

namespace tarvello {

namespace {

const char* const CRLF = "\r\n";

// The header names the master file on one line: a control byte in its name
// would break the file's lines.
std::string header_name(const std::string& master_name) {
    std::string name = upper_master_name(master_name);
    for (char& ch : name)
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) ch = '?';
    return name;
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

void start_saving_in(SelectionFiles& f, std::string dir) {
    f.save_dir = std::move(dir);
    f.save_file_name = "no_name.txt";
    f.last_saved_file.clear();
}

void forget_saved_file(SelectionFiles& f) { f.last_saved_file.clear(); }

std::string date_text(const Date& date) {
    std::string year = std::to_string(date.year);
    if (year.size() < 4) year.insert(0, 4 - year.size(), '0');
    return std::to_string(date.month) + "-" + std::to_string(date.day) + "-" + year;
}

std::string upper_master_name(const std::string& name) {
    // File names here are UTF-8: bytes from 0xE0 up start multi-byte
    // characters, so only a name that is not UTF-8 gets the 8-bit rule.
    const bool eight_bit = !is_valid_utf8(name);
    std::string out = name;
    for (char& ch : out) {
        const auto b = static_cast<unsigned char>(ch);
        if ((b >= 'a' && b <= 'z') || (eight_bit && b >= 0xE0 && b <= 0xFE))
            ch = static_cast<char>(b & ~0x20u);
    }
    return out;
}

const std::string& save_dialog_field(SelectionFiles& f) {
    f.save_file_name = reduced_file_field(f.save_file_name, "no_name.txt");
    f.save_file_name_backup = f.save_file_name;
    return f.save_file_name;
}

void save_cancelled(SelectionFiles& f) { f.save_file_name = f.save_file_name_backup; }

void save_chosen(SelectionFiles& f, const std::string& path) {
    f.save_file_name = path;
    f.save_dir = path_before_last_slash(path);
}

SaveCount count_for_save(Selection& s, Totals& t, const MasterText& m) {
    // The total line describes what the file holds: the listed lines.
    recount_totals(t, s, m);
    SaveCount count{t, marked_line_count(s, m) > listed_limit(m)};
    // The strip goes on describing every mark the page shows.
    if (count.left_out) count_marked_totals(t, s, m);
    return count;
}

void write_saved_selection(SelectionFiles& f, Selection& s, const MasterText& m, const SaveCount& count,
                           const Date& today, const WriteOptions& options) {
    write_whole_file(f.save_file_name, file_text(s, count.in_file, m, date_text(today)), options);
    f.last_saved_file = f.save_file_name;
    // Marks the file could not hold are not saved yet: Exit and Open still offer it.
    if (!count.left_out) s.selection_changed = false;
}

}  // namespace tarvello
