#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <random>

#include "master_text/master_text.h"
#include "support/app_fixture.h"

namespace tarvello::testing {
namespace {

struct ReadCase {
    const char* name;
    std::string data;
    std::vector<std::string> lines;
};

std::string repeat(char c, std::size_t n) { return std::string(n, c); }

class LineRule : public ::testing::TestWithParam<ReadCase> {};

TEST_P(LineRule, SplitsAsTheLineRuleSays) {
    const ReadCase& c = GetParam();
    EXPECT_EQ(split_lines(c.data, 100000), c.lines);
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
        ReadCase{"nul_bytes_kept", std::string("a\0b\n", 4), {std::string("a\0b", 3)}}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(LineRule, StopsAtTheLineLimit) {
    EXPECT_EQ(split_lines("a\nb\nc\nd\n", 2), (std::vector<std::string>{"a", "b"}));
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
