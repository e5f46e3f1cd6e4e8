/*
 * Checks the state an App has before any listing is loaded, then the order in which
 * run_program_loop works: listing loaded, notice shown, events taken. The first test only reads
 * fields of the fixture's App. The second builds its own folder, platform and App, because it
 * needs a platform that notes the App's state at the moment a box appears.
 */
#include "support/app_fixture.h"

namespace tarvello::testing {
namespace {

using StartUp = AppTest;

TEST_F(StartUp, StartsWithTheDescribedValues) {
    App& a = *app;
    EXPECT_EQ(platform.caption(), "Tarvello");
    EXPECT_EQ(a.master.master_path, "*.txt");
    EXPECT_EQ(a.files.save_file_name, "no_name.txt");
    EXPECT_EQ(a.run.run_file, "*.EXE");
    EXPECT_EQ(a.master.browse_dir, temp.path());
    EXPECT_EQ(a.files.save_dir, temp.path());
    EXPECT_EQ(a.run.run_dir, temp.path());
    // Counts from the top row to the bottom one, so 27 means 28 rows, 0 to 27. With rows 15 pixels
    // apart from y = 2, row 27 starts at 2 + 15 * 27 = 407.
    EXPECT_EQ(a.page.lines_per_page, 27);
    EXPECT_EQ(a.page.page_bottom_y, 407);
    EXPECT_EQ(a.page.first_column, 1);
    EXPECT_TRUE(a.search.match_case);
    EXPECT_TRUE(a.search.all_on_page);
    EXPECT_FALSE(a.master.file_loaded);
    EXPECT_EQ(a.totals.cost_text, " 30.00");
    EXPECT_EQ(a.totals.medium, 1);
    EXPECT_EQ(a.totals.medium_letter, "T");
    // The list has its full size before anything is marked. An empty slot holds -1, since 0 is a
    // real line number.
    EXPECT_EQ(a.selection.selected_list.size(), 16199u);
    EXPECT_EQ(a.selection.selected_list[0], -1);
    EXPECT_TRUE(a.master.text.empty());
    const ColourScheme& c = a.colours;
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ((std::vector<int>{c.normal_fg, c.normal_bg, c.match_fg, c.match_bg, c.label_fg, c.data_fg,
                                c.status_bg, c.selected_fg, c.selected_bg, c.view_fg, c.view_bg}),
              (std::vector<int>{0, 255, 251, 249, 1, 0, 7, 8, 1, 0, 8}));
}

// A word from the window program (a scale factor it lowered) is said once,
// when the window stands with its text, before the first event.
TEST(StartNotice, IsShownOnceAfterStartUpBeforeTheFirstEvent) {
    struct Watching : ScriptedPlatform {
        std::vector<bool> loaded_at_box;
        std::vector<std::size_t> events_left_at_box;
        const App* app = nullptr;
        Answer message_box(const std::string& text, const std::string& caption, Buttons buttons,
                           Icon icon) override {
            // Noted before the base class answers the box; app must be set by then.
            loaded_at_box.push_back(app->master.file_loaded);
            events_left_at_box.push_back(events.size());
            return ScriptedPlatform::message_box(text, caption, buttons, icon);
        }
    };
    TempDir temp;
    Watching platform;
    platform.working_dir = temp.path();
    const std::string listing = temp.write("list.txt", "a\nb\n");
    App app(platform);
    // The App needs the platform to be built, so the pointer back can only be set here, before the
    // loop shows a box.
    platform.app = &app;
    // One queued event tells the order: 1 left at the box means it came first, 0 that the event
    // did.
    platform.events = {key_down_event(ScanCode::end)};
    run_program_loop(app, listing, StartNotice{"Drawn at scale factor 1.", "Scale Factor Lowered"});
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].caption, "Scale Factor Lowered");
    EXPECT_EQ(platform.boxes[0].text, "Drawn at scale factor 1.");
    EXPECT_EQ(platform.boxes[0].icon, Icon::information);
    EXPECT_EQ(platform.loaded_at_box, std::vector<bool>{true});
    // Braces make this one element of value 1, so a second box would fail it too.
    EXPECT_EQ(platform.events_left_at_box, std::vector<std::size_t>{1});
    EXPECT_TRUE(platform.events.empty());
}

}  // namespace
}  // namespace tarvello::testing
