// The line scans over a loaded text's block against the plain scan: each
// line by itself, folded into a copy when Match Case is off, searched with
// std::string::find (folded by the text's encoding). The input gives the options, the key and the text; the
// scans run over the master text and over the selected view's block.

#include "app/screen.h"
#include "fuzz_support.h"

using namespace tarvello;

namespace {

// Gives the line where the scan stopped and the 1-based column of the key there. Column 0 means
// end was reached without a match, -1 that start already lay beyond end and no line was looked at.
// An empty key matches at column 1 of the first line.
TextStop plain_scan(const std::vector<std::string>& text, const std::string& key, bool match_case,
                    TextEncoding encoding, int start, int end, int step) {
    if (step > 0 ? start > end : start < end) return {start, -1};
    for (int n = start;; n += step) {
        // A line outside the text counts as empty, since the ranges tried reach one line past it
        // at both ends.
        std::string line =
            n >= 0 && n < static_cast<int>(text.size()) ? text[static_cast<std::size_t>(n)] : "";
        if (!match_case) fold_case(line, encoding);
        const auto at = line.find(key);
        const int column = at == std::string::npos ? 0 : static_cast<int>(at) + 1;
        // The end is tested after its line is searched, so it belongs to the range; step has to be
        // 1 or -1 to be sure of landing on it.
        if (column > 0 || n == end) return {n, column};
    }
}

// Expects text to equal the lines app.master holds now and match_case to be set already; it
// replaces the search key.
void require_same_scans(App& app, const std::vector<std::string>& text, const std::string& key,
                        const std::uint8_t* ranges, std::size_t count) {
    Search& s = app.search;
    s.search_key = key;
    const int lines = static_cast<int>(text.size());
    for (std::size_t r = 0; r + 1 < count; r += 2) {
        // Each pair of bytes gives two line numbers from -1 to lines: with 3 lines, byte 9 gives 9
        // % 5 - 1 = 3. The pair is scanned both ways, so unless a equals b one of the two scans
        // has an empty range.
        const int a = ranges[r] % (lines + 2) - 1, b = ranges[r + 1] % (lines + 2) - 1;
        const TextStop down = scan_down(app.search, app.master, a, b);
        fuzzing::require(down == plain_scan(text, key, s.match_case, app.master.encoding, a, b, 1),
                         "scan_down differs from the plain scan");
        const TextStop up = scan_up(app.search, app.master, a, b);
        fuzzing::require(up == plain_scan(text, key, s.match_case, app.master.encoding, a, b, -1),
                         "scan_up differs from the plain scan");
    }
    // The whole text both ways.
    const TextStop down = scan_down(app.search, app.master, 0, lines - 1);
    fuzzing::require(down == plain_scan(text, key, s.match_case, app.master.encoding, 0, lines - 1, 1),
                     "scan_down over the text differs from the plain scan");
    const TextStop up = scan_up(app.search, app.master, lines - 1, 0);
    fuzzing::require(up == plain_scan(text, key, s.match_case, app.master.encoding, lines - 1, 0, -1),
                     "scan_up over the text differs from the plain scan");
    for (const std::string& line : text) {
        std::string folded_line = line;
        if (!s.match_case) fold_case(folded_line);
        const auto at = folded_line.find(key);
        fuzzing::require(find_in_line(line, key, !s.match_case) ==
                             (at == std::string::npos ? 0 : static_cast<int>(at) + 1),
                         "find_in_line differs from the plain search");
    }
}

}  // namespace

// Input: flags, key length, eight range bytes, the key, then the text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 10) return 0;
    const bool match_case = data[0] & 1, fold_key = data[0] & 2;
    // Cut to what follows the first ten bytes: with size 15 and a length byte of 200, 200 % 80 =
    // 40 becomes 5 and the text is empty.
    const std::size_t key_length = std::min<std::size_t>(data[1] % 80, size - 10);
    const std::uint8_t* ranges = data + 2;
    std::string key(reinterpret_cast<const char*>(data) + 10, key_length);
    // With Match Case off and the second flag bit clear the key stays as given, so the scans must
    // also agree on a key that was not folded.
    if (!match_case && fold_key) fold_case(key);
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 10 + key_length,
                                 size - 10 - key_length);

    fuzzing::MemFile master(bytes);
    HeadlessPlatform platform(fuzzing::platform_options());
    App app(platform);
    fuzzing::start_with(app, master, "master not loaded");
    const std::vector<std::string> text = split_lines(bytes, MAX_MASTER_LINES);
    fuzzing::require(app.master.last_line + 1 == static_cast<int>(text.size()), "line count differs");
    app.search.match_case = match_case;
    require_same_scans(app, text, key, ranges, 8);

    // The selected view: every line the flags pick, in order.
    std::vector<std::string> viewed;
    for (int line = 0; line <= app.master.last_line && line < MAX_LISTED; line += 1 + data[0] % 5) {
        show_changes(app, mark_changes(flip_mark(app.selection, app.totals, app.master, line)));
        viewed.push_back(text[static_cast<std::size_t>(line)]);
    }
    if (viewed.empty()) return 0;
    // Set only after the scans of the master text, whose expected lines keep their tabs; the
    // view's expected lines are expanded before the view opens.
    app.master.display_tabs = (data[0] & 4) != 0;
    if (app.master.display_tabs)
        for (std::string& line : viewed) expand_tabs(line, app.master.encoding);
    view_selected_text(app);
    fuzzing::require(app.view.viewing_selected, "the selected view did not open");
    fuzzing::require(app.master.last_line + 1 == static_cast<int>(viewed.size()), "view line count differs");
    // app.master now holds the marked lines, so the same comparison runs over the view.
    require_same_scans(app, viewed, key, ranges, 8);
    return 0;
}
