// Numbers too long for their fields: the strip shows them in fewer digits
// with a unit, never as their last digits, and the saved file's total line
// writes them whole.
#include "support/app_fixture.h"

namespace tarvello::testing {
namespace {

TEST(FieldText, AValueThatFitsIsWholeAndALongerOneTakesAUnit) {
    struct Case {
        std::int64_t value;
        int width;
        std::string text;
    };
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
    const std::vector<std::pair<std::string, std::string>> costs = {
        {" 30.00", " 30.00"},   {"999.99", "999.99"},    {"1000.00", "  1000"},    {"22500.40", " 22500"},
        {"22500.50", " 22501"}, {"999999.49", "999999"}, {"1234567.89", " 1.23M"},
    };
    for (const auto& [whole, shown] : costs) EXPECT_EQ(fit_cost(whole, 6), shown) << whole;
    // The saved file's fields grow instead.
    EXPECT_EQ(whole_number(12345, 4), "12345");
    EXPECT_EQ(whole_number(12, 4), "  12");
}

using StatusFields = AppTest;

// A line of the described layout with `size` in columns 13 to 22.
std::string sized_line(const std::string& name, std::int64_t size) {
    return directory_line(name, "DAT", size);
}

TEST_F(StatusFields, EachTotalOnePastItsFieldShowsAUnitAndTheSavedTotalLineWritesItWhole) {
    std::vector<std::string> lines = {sized_line("BIG", 999'999'999), sized_line("ONE", 1),
                                      sized_line("HUGE", 9'999'999'999)};
    for (int i = 0; i < 10'000; ++i) lines.push_back(sized_line("F" + std::to_string(i), 1));
    load_lines(lines);
    const ColourScheme& c = app->colours;
    const auto strip_shows = [&](int x, const std::string& text) {
        return platform.shows_text(x, 425, text, c.data_fg, c.status_bg);
    };
    // The largest totals each field holds whole, as described.
    mark_line(*app, 0);
    EXPECT_TRUE(strip_shows(75, "999999999"));
    EXPECT_TRUE(strip_shows(171, app->totals.cost_text));
    // One byte more: a unit, not the last nine digits (000000000).
    mark_line(*app, 1);
    EXPECT_EQ(app->totals.selected_bytes, 1'000'000'000);
    EXPECT_TRUE(strip_shows(75, "953.7 MiB"));
    // 9,999 files fit FILES; the 10,000th gives 10K, not 0000.
    for (int i = 3; i < 3 + 9'997; ++i) mark_line(*app, i);
    EXPECT_EQ(app->totals.selected_files, 9'999);
    EXPECT_TRUE(strip_shows(283, "9999"));
    mark_line(*app, 3 + 9'997);
    EXPECT_TRUE(strip_shows(283, " 10K"));
    // A cost of $1000.00 or more: whole dollars, not its last six characters.
    choose_menu(command_id(Command::medium_zip));
    mark_line(*app, 2);
    EXPECT_EQ(app->totals.selected_bytes, 11'000'009'997);
    EXPECT_EQ(app->totals.cost_text, "4400.00");
    EXPECT_TRUE(strip_shows(171, "  4400"));
    EXPECT_TRUE(strip_shows(75, "10.24 GiB"));

    const std::string out = temp.path() + "/big.txt";
    platform.file_answers.push_back(out);
    choose_menu(command_id(Command::save_selected));
    const std::string text = read_file(out);
    const std::string total = "     Total:11000009997  Cost: $4400.00  Files: 10001\r\n";
    EXPECT_NE(text.find("\r\n\r\n" + total + "\r\n"), std::string::npos) << text.substr(text.size() - 200);
}

TEST_F(StatusFields, TheTotalLineKeepsItsDescribedFormWhereTheNumbersFit) {
    load_lines({sized_line("A", 1000), sized_line("B", 2500), "a plain line"});
    for (int i = 0; i < 3; ++i) mark_line(*app, i);
    const std::string out = temp.path() + "/small.txt";
    platform.file_answers.push_back(out);
    choose_menu(command_id(Command::save_selected));
    const std::string text = read_file(out);
    EXPECT_NE(text.find("\r\n\r\n     Total:      3500  Cost: $ 30.00  Files:    2\r\n\r\n"),
              std::string::npos);
}

}  // namespace
}  // namespace tarvello::testing
