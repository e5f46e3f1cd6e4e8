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

}  // namespace
}  // namespace tarvello::testing
