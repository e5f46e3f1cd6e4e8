/*
 * Checks how numbers are fitted into fields of fixed width. right_aligned cuts to the last digits,
 * the fit functions change to a shorter form with a unit or without cents, and whole_number lets
 * the field grow.
 */
#include <gtest/gtest.h>

#include "page_view/page_view.h"

namespace tarvello::testing {
namespace {

TEST(RightAligned, PadsOrKeepsTheLastDigits) {
    // Too long a value loses its leading digits, so 10000 in four places reads 0000.
    const std::vector<std::tuple<std::int64_t, int, std::string>> cases = {{0, 9, "        0"},
                                                                           {1234567890, 9, "234567890"},
                                                                           {10000, 4, "0000"},
                                                                           {12345, 4, "2345"},
                                                                           {28, 5, "   28"},
                                                                           {-1, 5, "   -1"},
                                                                           {99999999999LL, 10, "9999999999"}};
    for (const auto& [value, width, text] : cases) EXPECT_EQ(right_aligned(value, width), text);
}

TEST(FieldText, AValueThatFitsIsWholeAndALongerOneTakesAUnit) {
    struct Case {
        std::int64_t value;
        int width;
        std::string text;
    };
    // Units go by thousands. 999'999 would round to 1000K, too wide for four places, so it moves
    // up to 1.0M.
    const std::vector<Case> numbers = {
        {0, 4, "   0"},
        {9999, 4, "9999"},
        {10'000, 4, " 10K"},
        {12'345, 4, " 12K"},
        {999'499, 4, "999K"},
        {999'999, 4, "1.0M"},
        {1'234'567, 4, "1.2M"},
        {99'999, 5, "99999"},
        {100'000, 5, " 100K"},
        {2'147'483'647, 5, "2.15G"},
        {123'456'789'012, 5, " 123G"},
    };
    for (const Case& c : numbers) EXPECT_EQ(fit_number(c.value, c.width), c.text) << c.value;
    // Here units go by 1024: 1'000'000'000 has ten digits and becomes 953.7 MiB, with one decimal
    // because 953.67 MiB would take ten places.
    const std::vector<Case> bytes = {
        {999'999'999, 9, "999999999"},
        {1'000'000'000, 9, "953.7 MiB"},
        {1'234'567'890, 9, " 1.15 GiB"},
        {1'999'999'998, 9, " 1.86 GiB"},
        {53'999'999'946, 9, "50.29 GiB"},
        {1'099'511'627'776, 9, " 1.00 TiB"},
        {9'223'372'036'854'775'807, 9, " 8.00 EiB"},
    };
    for (const Case& c : bytes) EXPECT_EQ(fit_bytes(c.value, c.width), c.text) << c.value;
    // Cents are dropped first, with rounding, so 22500.50 gives 22501. Only when the whole dollars
    // pass six digits does a unit appear.
    const std::vector<std::pair<std::string, std::string>> costs = {
        {" 30.00", " 30.00"},   {"999.99", "999.99"},    {"1000.00", "  1000"},    {"22500.40", " 22500"},
        {"22500.50", " 22501"}, {"999999.49", "999999"}, {"1234567.89", " 1.23M"},
    };
    for (const auto& [whole, shown] : costs) EXPECT_EQ(fit_cost(whole, 6), shown) << whole;
    // The saved file's fields grow instead.
    EXPECT_EQ(whole_number(12345, 4), "12345");
    EXPECT_EQ(whole_number(12, 4), "  12");
}

}  // namespace
}  // namespace tarvello::testing
