// find_in_line against a plain search: the line folded into a copy (when the
// comparison folds), then std::string_view::find.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "master_text/master_text.h"
#include "master_text/text_search.h"

namespace tarvello::testing {
namespace {

// Gives a 1-based column, with 0 for no match, so an empty key is found at column 1 even in an
// empty line. Only the line is folded: a key with lower-case letters can't match when fold is set,
// and callers wanting a match must pass it folded. The copy stays a named string because the view
// searched on the next line points into it.
int reference(std::string_view line, std::string_view key, bool fold) {
    const std::string text = fold ? folded(line) : std::string(line);
    const auto at = std::string_view(text).find(key);
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

TEST(LineSearch, CasesAtTheEdges) {
    struct Case {
        std::string line, key;
        bool fold;
        int position;
    };
    // With "b" added, the match for "AB" starts at the last a, index 260, so column 261. Without
    // it, the key of many As and one B nearly matches at place after place and must still give 0.
    const std::string long_a(261, 'a');
    // The needles at indexes 15 and 16 sit on either side of a 16-byte step. The byte cases fix
    // the borders of folding: e0, f7 and fe match c0, d7 and de, while ff, df, 7b and 60 stay as
    // they are.
    const Case cases[] = {
        {"", "", false, 1},
        {"abc", "", true, 1},
        {"", "a", false, 0},
        {"ab", "abc", false, 0},
        {"abc", "abc", false, 1},
        {"xxabc", "ABC", true, 3},
        {"xxabc", "ABC", false, 0},
        {"xxABC", "abc", true, 0},  // the key is compared as it stands
        {long_a + "b", "AB", true, 261},
        {long_a, "AAAAAAAAAAAAAAAAAAAAB", true, 0},
        {std::string(40, 'x') + "needle", "needle", false, 41},
        {std::string(15, 'x') + "n", "n", false, 16},
        {std::string(16, 'x') + "n", "n", false, 17},
        {"\xe0\xf7\xfe\xff", "\xc0\xd7\xde\xff", true, 1},
        {"\xe0\xf7\xfe\xff", "\xc0\xd7\xde\xff", false, 0},
        {"a\x7b\x60z", "A\x7b\x60Z", true, 1},
        {"\xdf\xc0", "\xdf\xc0", true, 1},
        {std::string("a\0b", 3), std::string("\0B", 2), true, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(find_in_line(c.line, c.key, c.fold), c.position) << c.line << " / " << c.key;
        // Checking the reference against the same written positions matters because the random
        // test below has no other measure of what is right.
        EXPECT_EQ(reference(c.line, c.key, c.fold), c.position) << c.line << " / " << c.key;
    }
}

// Small alphabets holding both cases and the folding borders, so candidates
// and near misses are everywhere.
TEST(LineSearch, MatchesThePlainSearchOnRandomLines) {
    // A fixed seed gives the same lines on each run, so a failure can be repeated.
    std::mt19937 random(4711);
    // The last alphabet needs its length of 4 spelled out, since its first byte is zero and would
    // otherwise end the string at once.
    const std::string alphabets[] = {"aA",       "abAB",
                                     "aAzZ`{@[", "\xe0\xc0\xf7\xd7\xfe\xde\xff\xdf",
                                     "ab\r\t ",  std::string("\x00\x01\x80\xff", 4)};
    for (int round = 0; round < 20000; ++round) {
        const std::string& alphabet = alphabets[round % std::size(alphabets)];
        std::string line(random() % 300, ' ');
        for (char& c : line) c = alphabet[random() % alphabet.size()];
        std::string key;
        // About half the keys are cut from the line itself, so that real matches are common. The
        // test for an empty line comes first because the remainder by line.size() would otherwise
        // divide by zero. substr stops at the line's end, which leaves keys of 1 to 40 bytes.
        if (!line.empty() && random() % 2) {
            const std::size_t from = random() % line.size();
            key = line.substr(from, 1 + random() % 40);
        } else {
            key.resize(random() % 24);
            for (char& c : key) c = alphabet[random() % alphabet.size()];
        }
        for (const bool fold : {false, true}) {
            // Three in four keys are folded when fold is set. The rest go in as they stand, to
            // check that a lower-case key is refused in the same way by both searches.
            const std::string k = fold && random() % 4 ? folded(key) : key;
            ASSERT_EQ(find_in_line(line, k, fold), reference(line, k, fold))
                << "line " << line << " key " << k << " fold " << fold;
        }
    }
}

// A text of more than 32 MiB is searched in pieces of 4 MiB on several
// threads: the scans still stop where a scan line by line would, with
// matches in many pieces, one across a piece's border and none at all.
TEST(LineSearch, LongTextsStopWhereALineByLineScanDoes) {
    // 4 MiB is 68759 lines of 61 bytes and 5 bytes more, so the first border falls inside a line.
    const std::size_t line_length = 61;  // 60 bytes and LF: lines fall across the pieces' borders
    // This gives 687590 lines, a little under 40 MiB and well over the 32 MiB at which the search
    // in pieces starts.
    const int lines = 40 * (1 << 20) / static_cast<int>(line_length);
    std::string data;
    data.reserve(static_cast<std::size_t>(lines) * line_length);
    for (int i = 0; i < lines; ++i) data += std::string(line_length - 1, 'x') + "\n";
    // Overwrites as many bytes as the word has, so the length and the line ends hold as long as
    // the word fits inside one line.
    const auto plant = [&](std::size_t at, std::string_view word) { data.replace(at, word.size(), word); };
    const std::size_t piece = std::size_t{4} << 20;
    // Starts at offset 2 of its line: three letters lie before the border and three after it.
    plant(piece - 3, "needle");  // across the first border
    plant(6 * piece + 100 * line_length, "needle");
    // The capital N makes this one a match only when folding, so the two rounds have different
    // stops.
    plant(9 * piece + 7 * line_length + 5, "Needle");
    plant(data.size() - 2 * line_length, "needle");
    const TextBlock text = split_block(data, static_cast<std::size_t>(lines));
    ASSERT_EQ(text.size(), lines);
    const auto line_down = [&](std::string_view key, bool fold, int start) {
        for (int n = start; n < lines; ++n)
            if (const int column = find_in_line(text.line(n), key, fold)) return TextStop{n, column};
        return TextStop{lines - 1, 0};
    };
    const auto line_up = [&](std::string_view key, bool fold, int start) {
        for (int n = start; n >= 0; --n)
            if (const int column = find_in_line(text.line(n), key, fold)) return TextStop{n, column};
        return TextStop{0, 0};
    };
    for (const bool fold : {false, true}) {
        const std::string key = fold ? "NEEDLE" : "needle";
        // Scans start at both ends, on each matching line and on its neighbours. A start on a
        // match must stop right there, while one a line past it must go on to the next, or to the
        // limit with column 0.
        std::vector<int> starts = {0, lines - 1};
        for (int n = 0; n < lines; ++n)
            if (find_in_line(text.line(n), key, fold)) starts.insert(starts.end(), {n, n + 1, n - 1});
        for (const int start : starts) {
            if (start < 0 || start >= lines) continue;
            EXPECT_EQ(scan_text_down(text, key, fold, start, lines - 1), line_down(key, fold, start))
                << key << " down from " << start;
            EXPECT_EQ(scan_text_up(text, key, fold, start, 0), line_up(key, fold, start))
                << key << " up from " << start;
        }
        EXPECT_EQ(scan_text_down(text, "absent", fold, 0, lines - 1), (TextStop{lines - 1, 0}));
        EXPECT_EQ(scan_text_up(text, "absent", fold, lines - 1, 0), (TextStop{0, 0}));
    }
}

}  // namespace
}  // namespace tarvello::testing
