#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <random>

#include "master_text/master_text.h"
#include "support/test_files.h"

namespace tarvello::testing {
namespace {

struct ReadCase {
    const char* name;
    std::string data;
    std::vector<std::string> lines;
};

std::string repeat(char c, std::size_t n) { return std::string(n, c); }

std::vector<std::string> lines_of(const TextBlock& text) {
    std::vector<std::string> lines;
    for (int n = 0; n < text.size(); ++n) lines.emplace_back(text.line(n));
    return lines;
}

// The lines of a file as the reader takes them: read, or mapped (from
// `map_from` bytes on), in steps of `step` bytes, at most `max_lines`.
std::vector<std::string> read_back(const std::string& path, std::size_t map_from, std::size_t step,
                                   std::size_t max_lines = 100000, bool* mapped = nullptr) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    TextBlock text;
    {
        LineReader reader(fd, static_cast<std::int64_t>(read_file(path).size()), max_lines, text, map_from);
        if (mapped) *mapped = reader.mapped();
        while (static_cast<std::size_t>(text.size()) < max_lines && !reader.at_end())
            reader.read_lines(max_lines, step);
    }
    ::close(fd);
    return lines_of(text);
}

class LineRule : public ::testing::TestWithParam<ReadCase> {};

// The line rule as one line at a time takes it, and as the scan that finds
// the line ends 64 bytes at a time takes it, from a string, a file read and a
// file mapped.
TEST_P(LineRule, SplitsAsTheLineRuleSays) {
    const ReadCase& c = GetParam();
    EXPECT_EQ(split_lines(c.data, 100000), c.lines);
    EXPECT_EQ(lines_of(split_block(c.data, 100000)), c.lines);
    TempDir dir;
    const std::string path = dir.write("case.txt", c.data);
    EXPECT_EQ(read_back(path, MAP_FROM, 1 << 20), c.lines);
    bool mapped = false;
    EXPECT_EQ(read_back(path, 1, 1 << 20, 100000, &mapped), c.lines);
    EXPECT_EQ(mapped, !c.data.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineRule,
    ::testing::Values(
        ReadCase{"empty", "", {}}, ReadCase{"no_line_feed_at_the_end", "abc", {"abc"}},
        ReadCase{"lf", "abc\ndef\n", {"abc", "def"}}, ReadCase{"cr_lf", "abc\r\ndef\r\n", {"abc", "def"}},
        ReadCase{"cr_elsewhere_stays", "a\rb\n", {"a\rb"}}, ReadCase{"empty_lines", "\n\n", {"", ""}},
        ReadCase{"long_line_split", repeat('x', 600), {repeat('x', 261), repeat('x', 261), repeat('x', 78)}},
        ReadCase{"exactly_261_then_lf", repeat('y', 261) + "\n", {repeat('y', 261), ""}},
        ReadCase{"exactly_260_then_cr_lf", repeat('y', 260) + "\r\n", {repeat('y', 260), ""}},
        ReadCase{"exactly_261_then_cr_lf", repeat('y', 261) + "\r\n", {repeat('y', 261), ""}},
        ReadCase{"exactly_259_then_cr_lf", repeat('y', 259) + "\r\nz", {repeat('y', 259), "z"}},
        ReadCase{"final_ctrl_z_after_line", "abc\n\x1A", {"abc"}}, ReadCase{"only_ctrl_z", "\x1A", {}},
        ReadCase{"final_ctrl_z_ends_line", "abc\x1A", {"abc"}},
        ReadCase{"ctrl_z_inside_is_text", "a\x1A\nb", {"a\x1A", "b"}},
        ReadCase{"two_ctrl_z", "\x1A\x1A", {"\x1A"}},
        ReadCase{"nul_bytes_kept", std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
        ReadCase{"ctrl_z_after_261", repeat('y', 261) + "\x1A", {repeat('y', 261)}},
        ReadCase{"ctrl_z_after_260", repeat('y', 260) + "\x1A", {repeat('y', 260)}},
        ReadCase{"cr_at_261_then_text", repeat('y', 260) + "\rz", {repeat('y', 260), "z"}},
        ReadCase{"cr_lf_across_a_block",
                 repeat('a', 62) + "\r\n" + repeat('b', 63) + "\r\n",
                 {repeat('a', 62), repeat('b', 63)}},
        ReadCase{"cr_alone_before_empty_line", "ab\r\n\r\n", {"ab", ""}},
        ReadCase{"long_run_then_lines",
                 repeat('q', 1000) + "\nshort\n",
                 {repeat('q', 261), repeat('q', 261), repeat('q', 261), repeat('q', 217), "short"}}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(LineRule, StopsAtTheLineLimit) {
    EXPECT_EQ(split_lines("a\nb\nc\nd\n", 2), (std::vector<std::string>{"a", "b"}));
}

// Random texts of line ends, CRs, Ctrl-Z, high bytes and runs of every
// length up to past the split: every way of reading them gives the lines of
// the rule, and stops at the same line limit.
TEST(LineRule, EveryReadingAgreesOnRandomTexts) {
    std::mt19937 random(22);
    TempDir dir;
    for (int round = 0; round < 300; ++round) {
        std::string data;
        const int pieces = static_cast<int>(random() % 60);
        for (int k = 0; k < pieces; ++k) {
            const std::size_t run = random() % 4 == 0 ? random() % 700 : random() % 70;
            data += std::string(run, static_cast<char>("ab\x80z"[random() % 4]));
            data += "\n\r\x1A\n\n"[random() % 5];
            if (random() % 3 == 0) data += '\n';
        }
        const std::size_t limit = round % 4 == 0 ? random() % 40 + 1 : 100000;
        const std::vector<std::string> expected = split_lines(data, limit);
        ASSERT_EQ(lines_of(split_block(data, limit)), expected) << round;
        const std::string path = dir.write("random.txt", data);
        ASSERT_EQ(read_back(path, MAP_FROM, 1 << 20, limit), expected) << round;
        ASSERT_EQ(read_back(path, 1, 1 << 20, limit), expected) << round;
        ASSERT_EQ(read_back(path, 1, 1 + random() % 300, limit), expected) << round;
    }
}

// Offsets past 4 GiB: a block over a mapping of zeros of 6 GiB, with lines
// as long as a group can span, gives each line its place.
TEST(TextBlockTest, OffsetsPastFourGiBKeepTheirPlaces) {
    const int fd = ::open("/dev/zero", O_RDONLY);
    ASSERT_GE(fd, 0);
    constexpr std::size_t SIX_GIB = std::size_t{6} << 30;
    TextBlock text;
    const bool mapped = text.map_file(fd, SIX_GIB);
    ::close(fd);
    if (!mapped) GTEST_SKIP() << "no room for a mapping of 6 GiB here";
    constexpr std::size_t LINE = (std::size_t{1} << 30) / 4096;  // a group spans 1 GiB
    std::size_t at = 0;
    int lines = 0;
    while (at + LINE + 1 <= SIX_GIB) {
        text.add_line(at + LINE, at + LINE + 1);
        at += LINE + 1;
        ++lines;
    }
    ASSERT_EQ(text.size(), lines);
    for (const int n : {0, 4095, 4096, 16384, lines / 2, lines - 1}) {
        const std::size_t start = static_cast<std::size_t>(n) * (LINE + 1);
        ASSERT_EQ(text.start(n), start) << n;
        ASSERT_EQ(text.end(n), start + LINE) << n;
        ASSERT_EQ(text.next(n), start + LINE + 1) << n;
        ASSERT_EQ(text.line(n).size(), LINE) << n;
        ASSERT_EQ(text.line_at(start), n) << n;
        ASSERT_EQ(text.line_at(start + LINE), n) << n;  // its line end
    }
    EXPECT_GT(text.start(lines - 1), std::size_t{1} << 32);
    // Keeping the first lines keeps their places.
    text.keep(5000, text.next(4999));
    EXPECT_EQ(text.size(), 5000);
    EXPECT_EQ(text.next(4999), std::size_t{5000} * (LINE + 1));
}

// Estimates for the memory check: never fewer lines than the samples hold,
// and about as many as a file of like lines has.
TEST(WholeLoadMemory, EstimatesTheLinesFromSamples) {
    TempDir dir;
    struct Case {
        const char* name;
        std::string data;
        std::int64_t at_least, at_most;
    };
    std::string listing;
    for (int i = 0; i < 100000; ++i)
        listing += "FILE" + std::to_string(i % 10) + " TXT      1234  12-01-96\r\n";
    const std::vector<Case> cases = {
        {"empty", "", 0, 1},
        {"small", "a\nb\nc", 3, 4},
        {"like_lines", listing, 99000, 101000},
        {"one_long_run", std::string(3 << 20, 'x'), (3 << 20) / 261 * 99 / 100, (3 << 20) / 261 + 1},
        {"empty_lines", std::string(2 << 20, '\n'), 2 << 20, (2 << 20) + 1},
    };
    for (const Case& c : cases) {
        const std::string path = dir.write(std::string(c.name) + ".txt", c.data);
        const int fd = ::open(path.c_str(), O_RDONLY);
        const std::int64_t lines = estimated_lines(fd, static_cast<std::int64_t>(c.data.size()));
        ::close(fd);
        EXPECT_GE(lines, c.at_least) << c.name;
        EXPECT_LE(lines, c.at_most) << c.name;
    }
    // The file's bytes, 4 bytes a line and 8 a group of 4096, and room for the rest.
    EXPECT_EQ(memory_for_whole_load(1'000'000, 4096 * 3 - 1),
              1'000'000 + (4096 * 3 - 1) * 4 + 3 * 8 + (64 << 20));
}

// A load keeps what its lines hold: a file far longer than the line limit
// leaves neither its mapping's nor its entries' room behind.
TEST(LineReaderFile, ACutLoadGivesBackWhatItDoesNotHold) {
    TempDir dir;
    std::string data;
    for (int n = 0; n < 200000; ++n) data += "line " + std::to_string(n) + "\n";
    const std::string path = dir.write("long.txt", data);
    const int fd = ::open(path.c_str(), O_RDONLY);
    TextBlock text;
    {
        LineReader reader(fd, static_cast<std::int64_t>(data.size()), MAX_MASTER_LINES, text);
        EXPECT_TRUE(reader.mapped());
        while (text.size() < MAX_MASTER_LINES && !reader.at_end())
            reader.read_lines(MAX_MASTER_LINES, 1 << 20);
        EXPECT_FALSE(reader.at_end());
    }
    ::close(fd);
    ASSERT_EQ(text.size(), MAX_MASTER_LINES);
    text.trim();
    EXPECT_EQ(text.used(), text.next(MAX_MASTER_LINES - 1));
    EXPECT_LE(text.capacity(), text.used() + 4096);
    EXPECT_EQ(text.line(MAX_MASTER_LINES - 1), "line 32379");
    // Its own memory is the entries alone, 4 bytes a line.
    EXPECT_LE(text.own_memory(), std::size_t{MAX_MASTER_LINES} * 4 + 4096);
}

// The file reader works in blocks; its result must not depend on where a
// block ends.
TEST(LineReaderFile, ReadsAFileExactlyAsTheRuleSplitsIt) {
    TempDir dir;
    std::mt19937 random(7);
    std::string data;
    const char alphabet[] = {'a', 'b', '\r', '\n', '\x1A', '\0', '\t'};
    std::uniform_int_distribution<int> pick(0, 6), run(0, 400);
    while (data.size() < 300000) {
        const int n = run(random);
        for (int i = 0; i < n; ++i) data += 'a';
        data += alphabet[pick(random)];
    }
    data += '\x1A';
    const std::string path = dir.write("random.txt", data);
    std::vector<std::string> lines;
    int error = -1;
    ASSERT_TRUE(read_text_file(path, 1000000, lines, error));
    EXPECT_EQ(error, 0);
    EXPECT_EQ(lines, split_lines(data, 1000000));
}

TEST(LineReaderFile, RefusesWhatIsNotARegularFile) {
    TempDir dir;
    std::vector<std::string> lines;
    int error = 0;
    EXPECT_FALSE(read_text_file(dir.path(), 10, lines, error));
    EXPECT_NE(error, 0);
    EXPECT_FALSE(read_text_file(dir.path() + "/missing.txt", 10, lines, error));
    EXPECT_NE(error, 0);
}

// The reader sizes its block by the file's length and reads no further than
// the line limit can take; whether text is left after the last line it may
// read is told by the byte after, or by a lone final Ctrl-Z.
TEST(LineReaderFile, TellsWhatIsLeftAfterTheLineLimit) {
    struct Case {
        const char* name;
        std::string data;
        bool more;
    };
    const std::string full(3UL * MAX_LINE_CHARS, 'x');  // three lines of 261 bytes, nothing between them
    const Case cases[] = {
        {"three_lines", "a\nb\nc\n", false},
        {"a_fourth_line", "a\nb\nc\nd", true},
        {"a_final_ctrl_z", "a\nb\nc\n\x1A", false},
        {"two_ctrl_z", "a\nb\nc\n\x1A\x1A", true},
        {"three_longest_lines", full, false},
        {"three_longest_lines_and_ctrl_z", full + "\x1A", false},
        {"three_longest_lines_and_a_byte", full + "y", true},
        {"three_longest_lines_and_an_empty_one", full + "\n", true},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const std::string path = dir.write(std::string(c.name) + ".txt", c.data);
        TextBlock text;
        int error = -1;
        bool more = !c.more;
        ASSERT_TRUE(read_text_file(path, 3, text, error, &more)) << c.name;
        EXPECT_EQ(more, c.more) << c.name;
        const std::vector<std::string> expected = split_lines(c.data, 3);
        ASSERT_EQ(text.size(), static_cast<int>(expected.size())) << c.name;
        for (int n = 0; n < text.size(); ++n)
            EXPECT_EQ(text.line(n), expected[static_cast<std::size_t>(n)]) << c.name;
    }
}

// A file that grows or shrinks after its length was taken: the block grows
// or stays short, and the lines are those of the bytes read.
TEST(LineReaderFile, ReadsTheSameLinesWhateverLengthItWasTold) {
    TempDir dir;
    std::string data;
    for (int n = 0; n < 40000; ++n) data += "line " + std::to_string(n) + (n % 2 ? "\r\n" : "\n");
    const std::string path = dir.write("lines.txt", data);
    const std::vector<std::string> expected = split_lines(data, MAX_MASTER_LINES);
    const auto size = static_cast<std::int64_t>(data.size());
    for (const std::int64_t hint : {size, std::int64_t{0}, size / 3, size * 4, std::int64_t{1}}) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        TextBlock text;
        LineReader reader(fd, hint, MAX_MASTER_LINES, text);
        while (text.size() < MAX_MASTER_LINES && !reader.at_end()) reader.read_line();
        EXPECT_FALSE(reader.at_end()) << hint;  // 40000 lines: some are left
        ::close(fd);
        ASSERT_EQ(text.size(), MAX_MASTER_LINES) << hint;
        for (int n = 0; n < text.size(); ++n)
            ASSERT_EQ(text.line(n), expected[static_cast<std::size_t>(n)]) << hint << " line " << n;
        // The block holds no more than the line limit can take.
        EXPECT_LE(text.capacity(), static_cast<std::size_t>(MAX_MASTER_LINES) * MAX_LINE_CHARS + 2) << hint;
    }
}

// A block built line by line and one read from a file give the same lines;
// lines added after the read follow its last line, not the bytes read past it.
TEST(TextBlockTest, BuiltAndReadBlocksHoldTheSameLines) {
    const std::string data = "one\r\ntwo\n\nfour\rx\nfive";
    const TextBlock read = split_block(data + "\nleft over", 5);
    TextBlock built;
    for (const std::string& line : split_lines(data, 5)) built.push_back(line);
    EXPECT_EQ(read, built);
    EXPECT_EQ(read.line(3), "four\rx");
    EXPECT_EQ(read.line_at(read.start(1)), 1);
    EXPECT_EQ(read.line_at(read.end(0)), 0);  // the line end belongs to its line
    TextBlock more = read;
    more.push_back("six");
    EXPECT_EQ(more.size(), 6);
    EXPECT_EQ(more.line(4), "five");
    EXPECT_EQ(more.line(5), "six");
    // One moved from is empty, and takes lines again.
    TextBlock taken = std::move(more);
    EXPECT_EQ(taken.size(), 6);
    EXPECT_TRUE(more.empty());  // NOLINT(bugprone-use-after-move): what is left is the test
    more.push_back("again");
    EXPECT_EQ(more.size(), 1);
    EXPECT_EQ(more.line(0), "again");
}

}  // namespace
}  // namespace tarvello::testing
