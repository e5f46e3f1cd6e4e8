// Numbers too long for their fields: the strip shows them in fewer digits
// with a unit, never as their last digits, and the saved file's total line
// writes them whole.
#include "support/app_fixture.h"

namespace tarvello::testing {
namespace {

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
    choose(Command::medium_zip);
    mark_line(*app, 2);
    EXPECT_EQ(app->totals.selected_bytes, 11'000'009'997);
    EXPECT_EQ(app->totals.cost_text, "4400.00");
    EXPECT_TRUE(strip_shows(171, "  4400"));
    EXPECT_TRUE(strip_shows(75, "10.24 GiB"));

    const std::string out = temp.path() + "/big.txt";
    platform.file_answers.push_back(out);
    choose(Command::save_selected);
    const std::string text = read_file(out);
    const std::string total = "     Total:11000009997  Cost: $4400.00  Files: 10001\r\n";
    EXPECT_NE(text.find("\r\n\r\n" + total + "\r\n"), std::string::npos) << text.substr(text.size() - 200);
}

// Each field of the total line one past what it holds: 10,000,000,000 bytes,
// a cost of $1000.00 and 10,000 files each widen only their own field.
TEST_F(StatusFields, TheTotalLineWidensEachFieldOnePastWhatItHolds) {
    struct Case {
        std::vector<std::int64_t> sizes;
        std::string strip_cost, total;
    };
    const std::vector<std::int64_t> ten_thousand_ones(10'000, 1);
    const Case cases[] = {
        {{2'500'000'000}, "  1000", "     Total:2500000000  Cost: $1000.00  Files:    1"},
        {{9'999'999'999, 1}, "  4000", "     Total:10000000000  Cost: $4000.00  Files:    2"},
        {ten_thousand_ones, " 40.00", "     Total:     10000  Cost: $ 40.00  Files: 10000"},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < c.sizes.size(); ++i)
            lines.push_back(sized_line("F" + std::to_string(i), c.sizes[i]));
        load_lines(lines);
        choose(Command::medium_zip);
        for (int i = 0; i < static_cast<int>(lines.size()); ++i) mark_line(*app, i);
        EXPECT_TRUE(
            platform.shows_text(171, 425, c.strip_cost, app->colours.data_fg, app->colours.status_bg));
        const std::string out = temp.path() + "/past" + std::to_string(round++) + ".txt";
        platform.file_answers.push_back(out);
        choose(Command::save_selected);
        EXPECT_NE(read_file(out).find("\r\n\r\n" + c.total + "\r\n\r\n"), std::string::npos);
    }
}

TEST_F(StatusFields, TheTotalLineKeepsItsDescribedFormWhereTheNumbersFit) {
    load_lines({sized_line("A", 1000), sized_line("B", 2500), "a plain line"});
    for (int i = 0; i < 3; ++i) mark_line(*app, i);
    const std::string out = temp.path() + "/small.txt";
    platform.file_answers.push_back(out);
    choose(Command::save_selected);
    const std::string text = read_file(out);
    EXPECT_NE(text.find("\r\n\r\n     Total:      3500  Cost: $ 30.00  Files:    2\r\n\r\n"),
              std::string::npos);
}

}  // namespace
}  // namespace tarvello::testing

namespace tarvello::testing {
namespace {

// Every field of the strip with numbers of 6 to 10 digits: TOP, BOT and
// LINES whole, the totals whole or with a unit, each label in its place, no
// field over another, all of it within the strip's 640 pixels.
TEST(StripFields, NumbersOfSixToTenDigitsAreShownWholeWithTheirLabels) {
    const std::int64_t widest[] = {999'999, 9'999'999, 99'999'999, 999'999'999, 2'147'483'647};
    for (int digits = 5; digits <= 10; ++digits) {
        SCOPED_TRACE(digits);
        ScriptedPlatform platform;
        ColourScheme c;
        const int lines = digits == 5 ? 99'999 : static_cast<int>(widest[digits - 6]);
        PageView pv;
        pv.top_line = lines - 28;
        pv.bottom_line = lines - 1;
        Totals t;
        std::int64_t value = 1;
        for (int i = 1; i < digits; ++i) value = value * 10 + (i + 1) % 10;  // 1234567890 at ten
        t.selected_bytes = value;
        t.selected_files = static_cast<int>(std::min<std::int64_t>(value, 2'147'483'647));
        t.cost_text = std::to_string(value / 100) + "." + std::to_string(value % 100 / 10) + "0";
        draw_status_strip(platform, pv, c, t, lines - 1);

        const PageNumberPlaces at = page_number_places(pv, lines - 1);
        EXPECT_EQ(at.digits, digits);
        const int cell = at.font == Font::narrow ? NARROW_WIDTH_PX : CHAR_WIDTH_PX;
        const auto shows_value = [&](int x, std::int64_t v) {
            const std::string text = whole_number(v, at.digits);
            return at.font == Font::narrow ? platform.shows_narrow(x, 425, text, c.data_fg, c.status_bg)
                                           : platform.shows_text(x, 425, text, c.data_fg, c.status_bg);
        };
        EXPECT_TRUE(shows_value(at.top_value, pv.top_line + 1));
        EXPECT_TRUE(shows_value(at.bot_value, pv.bottom_line + 1));
        EXPECT_TRUE(shows_value(at.lines_value, lines));
        for (const auto& [x, label] : {std::pair{at.top_label, "TOP:"}, std::pair{at.bot_label, "BOT:"},
                                       std::pair{at.lines_label, "LINES:"}, std::pair{19, "BYTES:"},
                                       std::pair{163, "$"}, std::pair{235, "FILES:"}})
            EXPECT_TRUE(platform.shows_text(x, 425, label, c.label_fg, c.status_bg)) << label;
        EXPECT_TRUE(platform.shows_text(75, 425, fit_bytes(t.selected_bytes, 9), c.data_fg, c.status_bg));
        EXPECT_TRUE(platform.shows_text(171, 425, fit_cost(t.cost_text, 6), c.data_fg, c.status_bg));
        EXPECT_TRUE(platform.shows_text(283, 425, fit_number(t.selected_files, 4), c.data_fg, c.status_bg));
        // In order, apart, and inside the strip: FILES ends at 315.
        const int ends[] = {315,
                            at.top_label,
                            at.top_label + 32,
                            at.top_value,
                            at.top_value + digits * cell,
                            at.bot_label,
                            at.bot_label + 32,
                            at.bot_value,
                            at.bot_value + digits * cell,
                            at.lines_label,
                            at.lines_label + 48,
                            at.lines_value,
                            at.lines_value + digits * cell};
        for (std::size_t k = 1; k < std::size(ends); ++k) EXPECT_LE(ends[k - 1], ends[k]) << k;
        EXPECT_LE(at.lines_value + digits * cell, CLIENT_WIDTH);
        if (digits == 5) {
            EXPECT_EQ(at.top_value, 371);
            EXPECT_EQ(at.bot_value, 467);
            EXPECT_EQ(at.lines_value, 579);
            EXPECT_EQ(at.font, Font::fixed);
        }
    }
}

using LongTextStrip = AppTest;

// A text loaded whole shows its six-digit line numbers as the page moves.
TEST_F(LongTextStrip, PageNumbersFollowThePageInALongText) {
    set_whole_files(*app, true);
    std::string text;
    for (int i = 0; i < 123'456; ++i) text += "x\n";
    load_text(text);
    ASSERT_EQ(app->master.last_line, 123'455);
    const ColourScheme& c = app->colours;
    const auto numbers_show = [&](int top, int bot) {
        const PageNumberPlaces at = page_number_places(app->page, app->master.last_line);
        return at.digits == 6 &&
               platform.shows_text(at.top_value, 425, whole_number(top, 6), c.data_fg, c.status_bg) &&
               platform.shows_text(at.bot_value, 425, whole_number(bot, 6), c.data_fg, c.status_bg) &&
               platform.shows_text(at.lines_value, 425, "123456", c.data_fg, c.status_bg);
    };
    EXPECT_TRUE(numbers_show(1, 28));
    press_scan(0x4F);  // End
    EXPECT_TRUE(numbers_show(123'429, 123'456));
    press_scan(0x48);  // Up: one line
    EXPECT_TRUE(numbers_show(123'428, 123'455));
}

}  // namespace
}  // namespace tarvello::testing
