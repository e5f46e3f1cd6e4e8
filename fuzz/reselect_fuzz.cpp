// Re-select of any file against any master: the input is split into the
// master text and the saved file by its first two bytes. The loaded block,
// and the key index made over it, are checked against the plain lines.

#include "app/screen.h"
#include "fuzz_support.h"
#include "selection_files/key_index.h"

using namespace tarvello;

namespace {

// The re-select rule written plainly: for each key of the saved file, the
// first line from the last found one down that holds it (not line 0),
// else the last line of the text that holds it, else nothing.
std::vector<int> expected_finds(const std::vector<std::string>& master, const std::vector<std::string>& saved,
                                bool match_case) {
    const auto holds = [&](int line, const std::string& key) {
        std::string text = master[static_cast<std::size_t>(line)];
        if (!match_case) fold_case(text);
        return text.find(key) != std::string::npos;
    };
    const int last = static_cast<int>(master.size()) - 1;
    std::vector<int> found;
    int pos = 0;
    for (const std::string& line : saved) {
        std::string key = line.substr(0, RESELECT_KEY_LENGTH);
        if (!match_case) fold_case(key);
        if (key.empty()) continue;
        int hit = -1;
        for (int l = pos; l <= last; ++l)
            if (holds(l, key)) {
                hit = l;
                break;
            }
        if (hit <= 0) {
            hit = -1;
            for (int l = last; l >= 0; --l)
                if (holds(l, key)) {
                    hit = l;
                    break;
                }
        }
        if (hit >= 0) found.push_back(hit);
        pos = hit >= 0 ? hit : 0;
    }
    return found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const std::size_t master_size = (data[0] | (data[1] << 8)) % (size - 2);
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
    fuzzing::MemFile master(bytes.substr(0, master_size));
    fuzzing::MemFile saved(bytes.substr(master_size));

    HeadlessPlatform platform(fuzzing::platform_options());
    App app(platform);
    fuzzing::start_with(app, master, "master not loaded");
    // Some marks beforehand, the first byte says which.
    for (int line = 0; line <= app.master.last_line; line += 1 + data[0] % 7) {
        show_changes(app, mark_changes(flip_mark(app.selection, app.totals, app.master, line)));
    }
    // Match Case off folds both sides; the second byte says.
    app.search.match_case = (data[1] & 1) != 0;
    std::vector<bool> expected_marks(static_cast<std::size_t>(app.master.last_line + 1));
    for (int line = 0; line <= app.master.last_line; ++line)
        expected_marks[static_cast<std::size_t>(line)] = is_marked(app.selection, line);
    const std::vector<std::string> master_lines = split_lines(bytes.substr(0, master_size), MAX_MASTER_LINES);
    const std::vector<std::string> saved_lines = split_lines(bytes.substr(master_size), RESELECT_MAX_LINES);
    fuzzing::require(app.master.last_line + 1 == static_cast<int>(master_lines.size()), "line count differs");
    for (int line = 0; line <= app.master.last_line; ++line)
        fuzzing::require(get_line(app.master, line) == master_lines[static_cast<std::size_t>(line)],
                         "a loaded line differs from the plain split");
    {
        // The index over the block answers what scans of the plain lines answer.
        const bool fold = !app.search.match_case;
        std::vector<std::string> keys;
        for (const std::string& line : saved_lines) {
            keys.push_back(line.substr(0, RESELECT_KEY_LENGTH));
            if (fold) fold_case(keys.back());
        }
        const KeyIndex index(keys, app.master.text, app.master.last_line + 1, fold);
        const int last = app.master.last_line;
        for (std::size_t k = 0; k < keys.size() && k < 64; ++k) {
            if (keys[k].empty()) continue;
            const auto holds = [&](int line) {
                std::string text = master_lines[static_cast<std::size_t>(line)];
                if (fold) fold_case(text);
                return text.find(keys[k]) != std::string::npos;
            };
            int expected_last = -1;
            for (int line = last; line >= 0 && expected_last < 0; --line)
                if (holds(line)) expected_last = line;
            fuzzing::require(index.last(k) == expected_last, "KeyIndex::last differs from the plain scan");
            const int from = static_cast<int>(k * 7) % (last + 2);
            int expected_first = -1;
            for (int line = from; line <= last && expected_first < 0; ++line)
                if (holds(line)) expected_first = line;
            fuzzing::require(index.first_from(k, from) == expected_first,
                             "KeyIndex::first_from differs from the plain scan");
            if (expected_first >= 0) {
                std::string text = master_lines[static_cast<std::size_t>(expected_first)];
                if (fold) fold_case(text);
                fuzzing::require(index.column(k, expected_first) == static_cast<int>(text.find(keys[k])) + 1,
                                 "KeyIndex::column differs from the first occurrence");
            }
        }
    }
    for (int line : expected_finds(master_lines, saved_lines, app.search.match_case))
        expected_marks[static_cast<std::size_t>(line)] = true;
    platform.chosen_file = saved.path();
    dispatch_event(app, menu_event(Command::reselect));
    fuzzing::require(!app.ended, "the program ended");
    fuzzing::require_page_in_range(app);
    for (int line = app.master.last_line + 1; line < app.master.last_line + 64 && line < MARK_BITS; ++line)
        fuzzing::require(!is_marked(app.selection, line), "a mark past the last line");
    for (int line = 0; line <= app.master.last_line; ++line)
        fuzzing::require(is_marked(app.selection, line) == expected_marks[static_cast<std::size_t>(line)],
                         "re-select marked other lines than the rule gives");
    if (selected_count(app.totals) <= MAX_LISTED) fuzzing::require_totals_recount(app);
    return 0;
}
