// scan_down and scan_up against plain scans: each line copied, folded when
// Match Case is off, and searched with std::string::find.
#include <random>

#include "support/app_fixture.h"

namespace tarvello::testing {
namespace {

struct Stop {
    int line;
    int column;
    friend bool operator==(const Stop&, const Stop&) = default;
};

// The reference answer, with `step` 1 for down and -1 for up. An empty range gives the start line
// and column -1. Otherwise `end` itself is searched too, and is the line reported when nothing
// matches. The key is used as given, never folded here.
Stop plain_scan(const std::vector<std::string>& text, const std::string& key, bool match_case, int start,
                int end, int step) {
    if (step > 0 ? start > end : start < end) return {start, -1};
    for (int n = start;; n += step) {
        const std::string line =
            match_case ? text[static_cast<std::size_t>(n)] : folded(text[static_cast<std::size_t>(n)]);
        const auto at = line.find(key);
        const int column = at == std::string::npos ? 0 : static_cast<int>(at) + 1;
        if (column > 0 || n == end) return {n, column};
    }
}

class ScanFastPath : public AppTest {};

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
    for (int round = 0; round < 400; ++round) {
        const std::string& source = text[random() % text.size()];
        // Keys cut from the text itself make matches common; substr stops at the line's end. An
        // empty line has nothing to cut and would make the modulus zero, so "ab" stands in.
        std::string key = source.empty() ? "ab" : source.substr(random() % source.size(), 1 + random() % 6);
        const bool match_case = round % 2;
        // With case ignored, rounds divisible by 3 keep the key unfolded: both sides must agree on
        // such a key too.
        if (!match_case && round % 3) key = folded(key);
        app->search.match_case = match_case;
        app->search.search_key = key;
        const int a = static_cast<int>(random() % 300), b = static_cast<int>(random() % 300);
        const int down_line = scan_down(*app, a, b);
        // The scan returns the line and leaves the column in match_column, so the result is
        // compared before scan_up runs.
        EXPECT_EQ((Stop{down_line, app->search.match_column}), plain_scan(text, key, match_case, a, b, 1))
            << "down " << a << ".." << b << " key " << key;
        const int up_line = scan_up(*app, a, b);
        EXPECT_EQ((Stop{up_line, app->search.match_column}), plain_scan(text, key, match_case, a, b, -1))
            << "up " << a << ".." << b << " key " << key;
    }
}

}  // namespace
}  // namespace tarvello::testing
