/*
 * Checks that tabs become spaces up to the next multiple of eight columns. In "a\tb" that takes
 * seven spaces, but after "12345678", already on a stop, a full eight.
 */
#include <gtest/gtest.h>

#include "master_text/master_text.h"

namespace tarvello::testing {
namespace {

TEST(ExpandTabs, BringsTheNextCharacterToTheNextStop) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a\tb", "a       b"},
        {"\t", "        "},
        {"12345678\tz", "12345678        z"},
        {"abc\t", "abc     "},
        {"\t\tx", "                x"},
        {"no tabs", "no tabs"},
        {"", ""},
    };
    for (const auto& [in, out] : cases) {
        std::string line = in;
        expand_tabs(line);
        EXPECT_EQ(line, out) << "for " << in;
    }
}

TEST(ExpandTabs, MayGrowPastTheStoredLength) {
    std::string line(261, '\t');
    // Each tab starts on a stop, so 261 of them become 2088 spaces.
    expand_tabs(line);
    EXPECT_EQ(line.size(), 261u * 8);
}

}  // namespace
}  // namespace tarvello::testing
