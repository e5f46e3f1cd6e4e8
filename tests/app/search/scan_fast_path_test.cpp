// scan_down and scan_up against plain scans: each line copied, folded when
// Match Case is off, and searched with std::string::find. The scans read the
// whole block at once, so the texts hold what lies between lines there: LF
// and CR LF ends, and long lines split with nothing between their parts.
#include <random>

#include "support/app_fixture.h"

namespace tarvello::testing {
namespace {

struct Stop {
    int line;
    int column;
    friend bool operator==(const Stop&, const Stop&) = default;
};

Stop plain_scan(const std::vector<std::string>& text, const std::string& key, bool match_case, int start,
                int end, int step) {
    if (step > 0 ? start > end : start < end) return {start, -1};
    for (int n = start;; n += step) {
        // Numbers outside the text read as empty lines.
        const std::string stored =
            n >= 0 && n < static_cast<int>(text.size()) ? text[static_cast<std::size_t>(n)] : "";
        const std::string line = match_case ? stored : folded(stored);
        const auto at = line.find(key);
        const int column = at == std::string::npos ? 0 : static_cast<int>(at) + 1;
        if (column > 0 || n == end) return {n, column};
    }
}

class ScanFastPath : public AppTest {
protected:
    // Random ranges and keys, some taken from the text and some spanning a
    // line end, compared with the plain scan.
    void expect_plain_stops(const std::vector<std::string>& text, const std::string& file, int rounds) {
        std::mt19937 random(27);
        const int lines = static_cast<int>(text.size());
        for (int round = 0; round < rounds; ++round) {
            std::string key;
            if (round % 5 == 0 && !file.empty()) {
                key = file.substr(random() % file.size(), 1 + random() % 6);  // may cross a line end
            } else {
                const std::string& source = text[random() % text.size()];
                key = source.empty() ? "ab" : source.substr(random() % source.size(), 1 + random() % 6);
            }
            const bool match_case = round % 2;
            if (!match_case && round % 3) key = folded(key);
            app->search.match_case = match_case;
            app->search.search_key = key;
            const int a = static_cast<int>(random() % (lines + 2)) - 1,
                      b = static_cast<int>(random() % (lines + 2)) - 1;
            const TextStop down = scan_down(app->search, app->master, a, b);
            ASSERT_EQ((Stop{down.line, down.column}), plain_scan(text, key, match_case, a, b, 1))
                << "down " << a << ".." << b << " key " << key;
            const TextStop up = scan_up(app->search, app->master, a, b);
            ASSERT_EQ((Stop{up.line, up.column}), plain_scan(text, key, match_case, a, b, -1))
                << "up " << a << ".." << b << " key " << key;
        }
    }
};

TEST_F(ScanFastPath, StopsWhereThePlainScanStops) {
    std::mt19937 random(27);
    const std::string alphabet = "aAbB\xe0\xc0 zZ";
    std::vector<std::string> text(300);
    for (std::string& line : text) {
        line.resize(random() % MAX_LINE_CHARS);  // at most 260: one stored line each
        for (char& c : line) c = alphabet[random() % alphabet.size()];
    }
    load_lines(text);
    ASSERT_EQ(app->master.last_line, 299);
    expect_plain_stops(text, "", 400);
}

TEST_F(ScanFastPath, NoMatchSpansALineEndOrASplit) {
    std::mt19937 random(261);
    const std::string alphabet = "aAb\r ";
    std::string file;
    for (int n = 0; n < 400; ++n) {
        // Now and then a line longer than 261 bytes, split with nothing between its parts.
        std::string line(random() % 8 == 0 ? 262 + random() % 300 : random() % 40, ' ');
        for (char& c : line) c = alphabet[random() % alphabet.size()];
        file += line + (n % 3 == 0 ? "\r\n" : "\n");
    }
    load_text(file);
    const std::vector<std::string> text = split_lines(file, MAX_MASTER_LINES);
    ASSERT_EQ(app->master.last_line + 1, static_cast<int>(text.size()));
    expect_plain_stops(text, file, 1500);
    // Keys that only the bytes across a line end or a split hold: found nowhere.
    struct Across {
        std::string file, key;
    };
    app->search.match_case = true;
    for (const Across& c : {Across{"ax\nyb\n", "xy"}, Across{"ax\r\nyb\n", "x\r"}, Across{"ax\r\nyb\n", "xy"},
                            Across{std::string(260, 'q') + "xy\n", "xy"}, Across{"ax\x1a", "x\x1a"}}) {
        load_text(c.file);
        app->search.search_key = c.key;
        const TextStop down = scan_down(app->search, app->master, 0, app->master.last_line);
        EXPECT_EQ(down.line, app->master.last_line) << c.file;
        EXPECT_EQ(down.column, 0) << c.file;
        const TextStop up = scan_up(app->search, app->master, app->master.last_line, 0);
        EXPECT_EQ(up.line, 0) << c.file;
        EXPECT_EQ(up.column, 0) << c.file;
    }
}

TEST_F(ScanFastPath, TheSelectedViewIsScannedLikeTheMaster) {
    std::mt19937 random(5);
    const std::string alphabet = "aAbB\t ";
    std::vector<std::string> master(200);
    for (std::string& line : master) {
        line.resize(random() % 60);
        for (char& c : line) c = alphabet[random() % alphabet.size()];
    }
    load_lines(master);
    std::vector<std::string> viewed;
    for (int n = 0; n < 200; n += 1 + static_cast<int>(random() % 4)) {
        mark_line(*app, n);
        viewed.push_back(master[static_cast<std::size_t>(n)]);
    }
    // The view holds the lines as the page shows them.
    app->master.display_tabs = true;
    for (std::string& line : viewed) expand_tabs(line);
    choose(Command::view_selected);  // View > Selected Text
    ASSERT_TRUE(app->view.viewing_selected);
    ASSERT_EQ(app->master.last_line + 1, static_cast<int>(viewed.size()));
    expect_plain_stops(viewed, "", 600);
}

}  // namespace
}  // namespace tarvello::testing
