// KeyIndex against scans line by line: for every key, the first line at or
// after a place and the last line whose text contains it.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "master_text/text_search.h"
#include "selection_files/key_index.h"

namespace tarvello::testing {
namespace {

bool contains(const std::string& line, const std::string& key, bool fold) {
    return (fold ? folded(line) : line).find(key) != std::string::npos;
}

int scan_first(const std::vector<std::string>& text, const std::string& key, bool fold, int from) {
    for (int n = std::max(from, 0); n < static_cast<int>(text.size()); ++n)
        if (contains(text[static_cast<std::size_t>(n)], key, fold)) return n;
    return -1;
}

// The column find_in_line gives, for the line the index named.
int column_in(const std::vector<std::string>& text, int line, const std::string& key, bool fold) {
    return find_in_line(text[static_cast<std::size_t>(line)], key, fold);
}

int scan_last(const std::vector<std::string>& text, const std::string& key, bool fold) {
    for (int n = static_cast<int>(text.size()) - 1; n >= 0; --n)
        if (contains(text[static_cast<std::size_t>(n)], key, fold)) return n;
    return -1;
}

// The text as a block of its own lines, and as a file's block with LF and
// CR LF line ends between them, which no key may span.
std::vector<TextBlock> blocks_of(const std::vector<std::string>& text) {
    TextBlock built, read;
    std::string file;
    for (std::size_t n = 0; n < text.size(); ++n) {
        built.push_back(text[n]);
        file += text[n] + (n % 2 ? "\r\n" : "\n");
    }
    read = split_block(file, text.size());
    return {built, read};
}

void expect_same_as_scans(const std::vector<std::string>& text, const std::vector<std::string>& keys,
                          bool fold) {
    for (const TextBlock& block : blocks_of(text)) {
        ASSERT_EQ(block.size(), static_cast<int>(text.size()));
        const KeyIndex index(keys, block, block.size(), fold);
        for (std::size_t k = 0; k < keys.size(); ++k) {
            if (keys[k].empty()) continue;
            const int last = scan_last(text, keys[k], fold);
            ASSERT_EQ(index.last(k), last) << "key " << keys[k];
            if (last >= 0) {
                ASSERT_EQ(index.column(k, last), column_in(text, last, keys[k], fold)) << keys[k];
            }
            for (int from = 0; from <= static_cast<int>(text.size());
                 from += 1 + static_cast<int>(text.size()) / 7) {
                const int first = scan_first(text, keys[k], fold, from);
                ASSERT_EQ(index.first_from(k, from), first) << "key " << keys[k] << " from " << from;
                if (first >= 0) {
                    ASSERT_EQ(index.column(k, first), column_in(text, first, keys[k], fold))
                        << "key " << keys[k] << " in line " << first;
                }
            }
            // A line without the key has no column for it.
            for (int n = 0; n < static_cast<int>(text.size()); ++n)
                if (column_in(text, n, keys[k], fold) == 0) {
                    ASSERT_EQ(index.column(k, n), 0) << keys[k];
                }
        }
    }
}

TEST(KeyIndex, KeysOfEveryAnchorLength) {
    const std::vector<std::string> text = {
        "README  TXT      1234", "readme  txt",          "", "ab", "xxREADME  TXT",
        "\xe0\xe1 accented",     "README  TXT      1234"};
    const std::vector<std::string> keys = {"README  TXT      1234",
                                           "README",
                                           "R",
                                           "ab",
                                           "",
                                           "README  TXT",
                                           "\xe0\xe1",
                                           "\xc0\xc1",
                                           "TXT      1234",
                                           "nowhere at all",
                                           "README  TXT      1234",
                                           "xxREADME  TXT  longer than the line"};
    for (const bool fold : {false, true}) {
        std::vector<std::string> compared = keys;
        if (fold)
            for (std::string& k : compared) k = folded(k);
        expect_same_as_scans(text, compared, fold);
        expect_same_as_scans(text, keys, fold);  // an unfolded key under folding is found nowhere it has a-z
    }
}

// Many keys beginning alike, ending before, at and after each eight bytes.
TEST(KeyIndex, KeysThatShareLongBeginnings) {
    const std::string stem = " Volume in drive D is DISC0000 and some more text after it";
    std::vector<std::string> keys;
    for (std::size_t length = 1; length <= stem.size(); ++length) keys.push_back(stem.substr(0, length));
    for (int disc = 0; disc < 40; ++disc) {
        std::string key = stem;
        key[26] = static_cast<char>('0' + disc % 10);
        key[27] = static_cast<char>('0' + disc / 10);
        keys.push_back(key.substr(0, 24 + static_cast<std::size_t>(disc) % 20));
    }
    std::vector<std::string> text;
    for (int disc = 0; disc < 60; disc += 3) {
        std::string line = stem;
        line[26] = static_cast<char>('0' + disc % 10);
        line[27] = static_cast<char>('0' + (disc / 10) % 10);
        text.push_back(line.substr(0, 20 + static_cast<std::size_t>(disc)));
        text.push_back("xx" + line);
    }
    text.push_back(stem);
    expect_same_as_scans(text, keys, false);
}

// Keys that begin with blanks, as a saved file's total line does, are found
// by their first other byte; the blanks before it must still match, in the
// line, however many keys share what follows them.
TEST(KeyIndex, KeysThatBeginWithBlanks) {
    const std::string total = "Total:   1234567  Cost: $ 30.00  Files: 9999";
    std::vector<std::string> keys, text;
    for (std::size_t blanks = 0; blanks <= 70; blanks += (blanks < 12 ? 1 : 9)) {
        keys.push_back(std::string(blanks, ' ') + total);
        keys.push_back(std::string(blanks, ' ') + total.substr(0, 1 + blanks % 14));
        keys.push_back(std::string(blanks, ' '));
        text.push_back(std::string(blanks, ' ') + total);
        text.push_back("x" + std::string(blanks, ' ') + total.substr(0, 9));
    }
    text.push_back(total);
    text.push_back("   " + total.substr(3));
    expect_same_as_scans(text, keys, false);
    expect_same_as_scans(text, keys, true);
}

// Many keys that share all but their last few bytes, so that they end
// together below one node.
TEST(KeyIndex, KeysThatDifferInTheirLastBytes) {
    const std::string stem(61, 'p');
    std::vector<std::string> keys, text;
    for (int i = 0; i < 300; ++i) {
        std::string tail = std::to_string(i * 7919 % 100000);
        keys.push_back(stem + tail);
        keys.push_back(" " + stem + tail.substr(0, 1 + i % 4));
        if (i % 3 == 0) text.push_back("x " + stem + tail + " y");
    }
    text.push_back(stem);
    expect_same_as_scans(text, keys, false);
}

TEST(KeyIndex, MatchesTheScansOnRandomTexts) {
    std::mt19937 random(1996);
    const std::string alphabets[] = {"aA ", "abcAB .", "ab\xe0\xc0", std::string("x\0y", 3)};
    for (int round = 0; round < 300; ++round) {
        const std::string& alphabet = alphabets[round % std::size(alphabets)];
        const auto draw = [&](std::size_t length) {
            std::string s(length, ' ');
            for (char& c : s) c = alphabet[random() % alphabet.size()];
            return s;
        };
        std::vector<std::string> text(random() % 60);
        // Lines long enough for the 32-place steps too.
        for (std::string& line : text) line = draw(random() % (round % 3 ? 40 : 140));
        std::vector<std::string> keys(1 + random() % 40);
        for (std::string& key : keys) {
            const std::string& source = text.empty() ? key : text[random() % text.size()];
            if (!source.empty() && random() % 3) {
                const std::size_t from = random() % source.size();
                key = source.substr(from, 1 + random() % 20);
            } else {
                key = draw(random() % 12);
            }
        }
        const bool fold = round % 2;
        if (fold)
            for (std::string& k : keys) k = folded(k);
        expect_same_as_scans(text, keys, fold);
    }
}

// A text of several hundred kilobytes, which folding reads a piece at a
// time: keys in the lines on either side of every piece's end are found.
TEST(KeyIndex, FindsKeysAcrossALargeFoldedText) {
    std::vector<std::string> text;
    for (int n = 0; n < 4000; ++n) {
        std::string line = "file" + std::to_string(n) + " txt ";
        line.resize(40 + static_cast<std::size_t>(n % 150), n % 2 ? 'x' : 'Y');
        text.push_back(line);
    }
    std::vector<std::string> keys;
    for (int n = 0; n < 4000; n += 97)
        keys.push_back(folded(text[static_cast<std::size_t>(n)].substr(0, 20)));
    keys.push_back(folded("file3999 txt"));
    keys.push_back("NOWHERE IN THE TEXT");
    expect_same_as_scans(text, keys, true);
}

// A key at every place of a long line, each line holding it once, among
// text that shares its first byte or its first two: no place may be skipped.
TEST(KeyIndex, FindsAKeyAtEveryPlaceOfALongLine) {
    for (const std::string& key :
         {std::string("ab"), std::string("abc"), std::string("abcdefghij"), std::string(69, 'k') + "z"}) {
        std::vector<std::string> text;
        for (std::size_t at = 0; at + key.size() <= 200; ++at) {
            std::string line(200, '.');
            for (std::size_t i = 0; i < line.size(); i += 3) line[i] = key[0];  // near misses
            line.replace(at, key.size(), key);
            text.push_back(line);
        }
        text.push_back(std::string(200, '.'));
        expect_same_as_scans(text, {key}, false);
        const TextBlock block = blocks_of(text)[1];
        const KeyIndex index(std::vector<std::string>{key}, block, static_cast<int>(text.size()), false);
        EXPECT_EQ(index.first_from(0, 0), 0) << key;
        EXPECT_EQ(index.last(0), static_cast<int>(text.size()) - 2) << key;
        for (int n = 0; n + 1 < static_cast<int>(text.size()); ++n)
            EXPECT_EQ(index.first_from(0, n), n) << key;
    }
}

// A text of more than 32 MiB is scanned by several threads, up to 4 MiB of
// whole lines at a time: a key is found in the lines on either side of the
// units' borders, and a key in more lines than are kept for it is found in
// all of them, in either order.
TEST(KeyIndex, FindsKeysAcrossALongTextScannedInUnits) {
    const std::size_t line_length = 61;  // 60 bytes and LF: lines fall across the units' borders
    const int lines = 40 * (1 << 20) / static_cast<int>(line_length);
    std::string data;
    data.reserve(static_cast<std::size_t>(lines) * line_length);
    for (int n = 0; n < lines; ++n) {
        std::string line = "line " + std::to_string(n) + " ";
        line.resize(line_length - 1, '.');
        data += line + "\n";
    }
    const auto line_of = [&](std::size_t at) { return static_cast<int>(at / line_length); };
    const auto plant = [&](int line, std::size_t column, std::string_view word) {
        data.replace(static_cast<std::size_t>(line) * line_length + column, word.size(), word);
    };
    // The first unit ends before the line that holds its last byte.
    const std::size_t unit = std::size_t{4} << 20;
    const std::vector<int> rare = {5, line_of(unit) - 1, line_of(unit), line_of(3 * unit) + 1, lines - 1};
    for (const int n : rare) plant(n, 30, "rare key");
    std::vector<int> common;  // in more lines than are kept for one key
    for (int n = 3; n < lines; n += lines / 150) common.push_back(n);
    for (const int n : common) plant(n, 40, "common key");
    const TextBlock block = split_block(data, static_cast<std::size_t>(lines));
    ASSERT_EQ(block.size(), lines);
    for (const bool fold : {false, true}) {
        const std::vector<std::string> keys = {fold ? "RARE KEY" : "rare key",
                                               fold ? "COMMON KEY" : "common key",
                                               fold ? "ABSENT KEY" : "absent key"};
        const KeyIndex index(keys, block, lines, fold);
        const std::vector<int>* planted[] = {&rare, &common};
        for (std::size_t k = 0; k < 2; ++k) {
            const std::vector<int>& at = *planted[k];
            EXPECT_EQ(index.last(k), at.back()) << keys[k];
            for (std::size_t i = 0; i < at.size(); ++i) {
                EXPECT_EQ(index.first_from(k, at[i]), at[i]) << keys[k] << " " << at[i];
                EXPECT_EQ(index.first_from(k, at[i] + 1), i + 1 < at.size() ? at[i + 1] : -1) << keys[k];
                EXPECT_EQ(index.column(k, at[i]), k == 0 ? 31 : 41) << keys[k];
            }
        }
        EXPECT_EQ(index.first_from(2, 0), -1);
        EXPECT_EQ(index.last(2), -1);
    }
}

}  // namespace
}  // namespace tarvello::testing
