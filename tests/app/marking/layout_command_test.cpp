// View > Listing Layout and Media > Other Medium... through the program: the
// layout a load picks and the menu that names it, a choice by hand and what
// it recounts, Size in Field..., and the user's own medium.
#include "support/app_fixture.h"

namespace tarvello::testing {
namespace {

// Three of the six lines are regular files. The total, directory and link lines hold numbers as
// well, which must not be counted, and disc.iso is too large for 32 bits, so the sums need a
// 64-bit type.
const std::vector<std::string> LS_LISTING = {
    "total 1064",
    "drwxr-xr-x 2 root root       4096 Jan  5 10:20 docs",
    "-rw-r--r-- 1 root root 5000000123 Jan  5 10:20 disc.iso",
    "-rw-r--r-- 1 root root       1234 Jan  5 10:20 readme.txt",
    "lrwxrwxrwx 1 root root         10 Jan  5 10:20 readme.lnk -> readme.txt",
    "-rw-r--r-- 2 root root    1048576 Jan  5 10:20 guide.pdf",
};

class LayoutCommands : public AppTest {
protected:
    // last_line is an index, so the loop includes it. Every line is marked, whether it names a
    // file or not; the layout then decides which of them have a size to add.
    void mark_all() {
        for (int n = 0; n <= app->master.last_line; ++n) mark_line(*app, n);
    }
    // at() throws for an id that has no menu item, so a missing item fails the test instead of
    // reading as a default state.
    MenuItemState state_of(Command c) { return platform.menu_items.at(command_id(c)).first; }
    std::string text_of(Command c) { return platform.menu_items.at(command_id(c)).second; }
};

TEST_F(LayoutCommands, ALoadPicksTheLayoutAndAutomaticNamesIt) {
    load_lines(LS_LISTING);
    EXPECT_EQ(app->totals.layout, (ListingLayout{LayoutKind::ls}));
    EXPECT_EQ(text_of(Command::layout_auto), "&Automatic: ls -l, ls -lR");
    EXPECT_EQ(state_of(Command::layout_auto), MenuItemState::checked);
    mark_all();
    // Only the regular files count, whatever their link counts in columns 13 to 22.
    EXPECT_EQ(app->totals.selected_files, 3);
    // The other three marked lines, total, directory and link, have no size to add and are counted
    // as plain.
    EXPECT_EQ(app->totals.selected_plain, 3);
    EXPECT_EQ(app->totals.selected_bytes, 5'000'000'123 + 1234 + 1'048'576);
    // The next text gets its own layout, and the marks go with the old one.
    load_lines({directory_line("README", "TXT", 1200), directory_line("SETUP", "EXE", 214016)});
    // A default ListingLayout is the DOS directory one, as the menu label checked next confirms.
    EXPECT_EQ(app->totals.layout, ListingLayout{});
    EXPECT_EQ(text_of(Command::layout_auto), "&Automatic: DOS Directory, Size in Columns 13-22");
    EXPECT_EQ(app->totals.selected_files, 0);
}

TEST_F(LayoutCommands, AChoiceByHandRecountsTheMarksAndHoldsForLaterTexts) {
    load_lines(LS_LISTING);
    mark_all();
    // Read by the described columns, the link counts 1 and 2 would be sizes.
    choose(Command::layout_dos);
    EXPECT_EQ(app->totals.layout, ListingLayout{});
    EXPECT_TRUE(app->totals.layout_by_hand);
    EXPECT_EQ(state_of(Command::layout_dos), MenuItemState::checked);
    EXPECT_EQ(state_of(Command::layout_auto), MenuItemState::unchecked);
    const Totals dos = app->totals;
    // The marks stay as they were; only their sizes are read anew.
    for (int n = 0; n <= app->master.last_line; ++n) EXPECT_TRUE(is_marked(app->selection, n));
    // Files and plain lines together: the split between them may change with the layout, but the
    // six marks do not.
    EXPECT_EQ(selected_count(app->totals), 6);
    EXPECT_NE(dos.selected_bytes, 5'000'000'123 + 1234 + 1'048'576);
    const ColourScheme& c = app->colours;
    EXPECT_TRUE(platform.shows_text(75, 425, fit_bytes(dos.selected_bytes, 9), c.data_fg, c.status_bg));
    // Held for the next text, though its lines call for another.
    load_lines(LS_LISTING);
    EXPECT_EQ(app->totals.layout, ListingLayout{});
    // Detection still runs while a choice by hand is in force. Its result is kept apart from the
    // layout in use, so that Automatic has something to go back to.
    EXPECT_EQ(app->totals.detected, (ListingLayout{LayoutKind::ls}));
    // Automatic again: the layout the text calls for, and the marks recounted.
    mark_all();
    // The load before this dropped the marks, so they had to be set again for the recount to have
    // lines to work on.
    choose(Command::layout_auto);
    EXPECT_FALSE(app->totals.layout_by_hand);
    EXPECT_EQ(app->totals.selected_bytes, 5'000'000'123 + 1234 + 1'048'576);
    // The sum is 5001049933, ten digits for a field of nine characters, so it is shown in units of
    // 2^30 bytes: 5001049933 / 1073741824 = 4.66.
    EXPECT_TRUE(platform.shows_text(75, 425, " 4.66 GiB", c.data_fg, c.status_bg));
}

TEST_F(LayoutCommands, TheRecountWorksOnTheMasterLinesFromTheSelectedViewAndShowsItsProgress) {
    std::vector<std::string> lines;
    for (int i = 0; i < 20'000; ++i)
        lines.push_back(std::to_string(1000 + i) + "\t./file" + std::to_string(i));
    load_lines(lines);
    // Each line is a number, a tab and a name, which is enough for the load to pick the layout
    // with the size in front.
    EXPECT_EQ(app->totals.layout, (ListingLayout{LayoutKind::size_first}));
    mark_all();
    // Kept for comparison: field 1 is the same number that the size_first layout reads, so the
    // recount has to arrive at the same sum.
    const std::int64_t bytes = app->totals.selected_bytes;
    choose(Command::view_selected);
    ASSERT_TRUE(app->view.viewing_selected);
    // Each reading of the clock moves on a frame: the totals are shown as they grow.
    platform.clock_step_us = 20'000;
    const int presents = platform.presents;
    choose(Command::layout_field);
    // This has to come before dialogs[] is used, because operator[] would add an empty entry for a
    // dialog that was never opened.
    ASSERT_TRUE(platform.dialogs.count(NUMBER_DIALOG));
    EXPECT_EQ(platform.dialogs[NUMBER_DIALOG].request.caption, "Size in Which Field?");
    platform.set_control_text(NUMBER_DIALOG, NUMBER_EDIT_ID, "1");
    dialog_ok(NUMBER_DIALOG);
    EXPECT_EQ(app->totals.layout, (ListingLayout{LayoutKind::field, 1}));
    EXPECT_EQ(app->totals.selected_bytes, bytes);
    EXPECT_EQ(app->totals.selected_files, 20'000);
    EXPECT_GT(platform.presents, presents);
    EXPECT_EQ(text_of(Command::layout_field), "Size in &Field 1...");
    // Field 2 holds names: every line is plain now.
    choose(Command::layout_field);
    // The dialog opens with the field now in force, not with an empty box.
    EXPECT_EQ(platform.dialogs[NUMBER_DIALOG].texts[NUMBER_EDIT_ID], "1");
    platform.set_control_text(NUMBER_DIALOG, NUMBER_EDIT_ID, "2");
    send(control_event(NUMBER_DIALOG, NUMBER_OK_ID));
    EXPECT_EQ(app->totals.selected_files, 0);
    // The lines stay marked and move from files to plain, so the two counts still add up to
    // 20,000.
    EXPECT_EQ(app->totals.selected_plain, 20'000);
    EXPECT_EQ(app->totals.selected_bytes, 0);
    // Goto keeps its own number.
    EXPECT_EQ(app->number_dialog.number_text, "");
}

TEST_F(LayoutCommands, SizeInFieldRefusesANumberThatNamesNoField) {
    load_lines(LS_LISTING);
    choose(Command::layout_field);
    platform.set_control_text(NUMBER_DIALOG, NUMBER_EDIT_ID, "0");
    dialog_ok(NUMBER_DIALOG);
    ASSERT_NE(platform.last_box(), nullptr);
    // The caption repeats the number that was refused. Fields count from 1, as the first field is
    // number 1 in the recount test.
    EXPECT_EQ(platform.last_box()->caption, "No Such Field: 0");
    EXPECT_EQ(app->totals.layout, (ListingLayout{LayoutKind::ls}));
    // A refused number closes this dialog and sets open_dialog to 0, whereas the Other Medium
    // dialog stays open and asks again.
    EXPECT_EQ(app->open_dialog, 0);
    // Esc ends it as well, and the layout stays.
    choose(Command::layout_field);
    dialog_cancel(NUMBER_DIALOG);
    // Goto uses the same number dialog, so a request for a field must not outlast the cancel.
    EXPECT_FALSE(app->number_dialog.field_pending);
    EXPECT_EQ(app->open_dialog, 0);
    EXPECT_EQ(app->totals.layout, (ListingLayout{LayoutKind::ls}));
}

// The listing the README shows, with the figures it gives.
TEST_F(LayoutCommands, TheReadmeListingGivesItsTotals) {
    load_lines(
        {"/home/me/Music:", "total 20", "drwxr-xr-x 2 me me       4096 Mar  3 09:12 Jazz",
         "-rw-r--r-- 1 me me 5000000123 Mar  3 09:12 concert.flac",
         "-rw-r--r-- 1 me me    8388608 Mar  3 09:12 caf\xC3\xA9.ogg",
         "lrwxrwxrwx 1 me me         10 Mar  3 09:12 latest -> caf\xC3\xA9.ogg", "",
         "/home/me/Music/Jazz:", "total 3076",
         "-rw-r--r-- 1 me me    3145728 Mar  3 09:12 \xE6\x97\xA5\xE6\x9C\xAC\xE3\x81\xAE\xE6\xAD\x8C.mp3"});
    EXPECT_EQ(app->totals.layout, (ListingLayout{LayoutKind::ls}));
    mark_all();
    const ColourScheme& c = app->colours;
    // Ten lines are marked, among them two folder headings, two totals, an empty line, a directory
    // and a link. The three files left add up to 5000000123 + 8388608 + 3145728 = 5011534459.
    EXPECT_EQ(app->totals.selected_files, 3);
    EXPECT_TRUE(platform.shows_text(75, 425, " 4.67 GiB", c.data_fg, c.status_bg));
    // The cost field is six characters wide and 2088.44 needs seven, so the status strip drops the
    // cents. The saved file has room and keeps them.
    EXPECT_TRUE(platform.shows_text(171, 425, "  2088", c.data_fg, c.status_bg));
    const std::string out = temp.path() + "/music-order.txt";
    // The save command asks for a file name while it runs, so the answer has to be queued before
    // the command is chosen.
    platform.file_answers.push_back(out);
    choose(Command::save_selected);
    EXPECT_NE(read_file(out).find("\r\n     Total:5011534459  Cost: $2088.44  Files:    3\r\n"),
              std::string::npos);
}

// open_dialog() leaves the dialog up, and answer() fills both fields and presses OK, so answer()
// needs an open dialog. The ASSERT in open_dialog() leaves only that helper, not the test.
class OtherMediumCommand : public LayoutCommands {
protected:
    void open_dialog() {
        choose(Command::medium_other);
        ASSERT_TRUE(platform.dialogs.count(MEDIUM_DIALOG));
    }
    void answer(const std::string& capacity, const std::string& price) {
        platform.set_control_text(MEDIUM_DIALOG, MEDIUM_CAPACITY_ID, capacity);
        platform.set_control_text(MEDIUM_DIALOG, MEDIUM_PRICE_ID, price);
        dialog_ok(MEDIUM_DIALOG);
    }
};

TEST_F(OtherMediumCommand, PricesTheMarkedBytesAsSoManyMediaWithTheLetterO) {
    load_lines({directory_line("A", "ISO", 9'000'000'000), directory_line("B", "ISO", 9'000'000'000),
                directory_line("C", "ISO", 9'000'000'000), directory_line("D", "ISO", 9'000'000'000)});
    open_dialog();
    // This refers to the entry in platform.dialogs, which is gone once answer() closes the dialog,
    // so d must not be used after that call.
    const DialogState& d = platform.dialogs[MEDIUM_DIALOG];
    EXPECT_EQ(d.request.caption, "Other Medium");
    EXPECT_EQ(d.focus, MEDIUM_CAPACITY_ID);
    EXPECT_NE(app->open_dialog, 0);
    answer("25G", "12.50");
    EXPECT_FALSE(platform.dialogs.count(MEDIUM_DIALOG));
    EXPECT_EQ(app->open_dialog, 0);
    EXPECT_EQ(app->totals.medium, MEDIUM_OTHER);
    // The capacity is held in bytes, with G as 2^30, and the price in whole cents, so 12.50
    // becomes 1250. The LL is needed because 25 << 30 does not fit a 32-bit int.
    EXPECT_EQ(app->totals.other, (tarvello::OtherMedium{25LL << 30, 1250}));
    EXPECT_EQ(state_of(Command::medium_other), MenuItemState::checked);
    EXPECT_EQ(text_of(Command::medium_other), "&Other Medium...\t25G $12.50");
    EXPECT_EQ(state_of(Command::medium_qic80), MenuItemState::unchecked);
    const ColourScheme& c = app->colours;
    EXPECT_TRUE(platform.shows_text(2, 425, "O", c.data_fg, c.status_bg));
    // Nothing marked needs no medium.
    EXPECT_EQ(app->totals.cost_text, "  0.00");
    // 9 GB needs one 25 GiB disc, 27 GB two, 36 GB two.
    const std::vector<std::pair<int, std::string>> steps = {
        {0, " 12.50"}, {1, " 12.50"}, {2, " 25.00"}, {3, " 25.00"}};
    // The marks add up from one turn to the next. One medium holds 25 * 2^30 = 26843545600 bytes,
    // so 18000000000 still fits on one, while 27000000000 needs a second at another 12.50.
    for (const auto& [line, cost] : steps) {
        mark_line(*app, line);
        EXPECT_EQ(app->totals.cost_text, cost) << line;
        EXPECT_TRUE(platform.shows_text(171, 425, cost, c.data_fg, c.status_bg)) << line;
    }
    // A described medium again: the other's check goes, its label stays.
    choose(Command::medium_cd);
    // All four marks still stand; changing the medium prices them again at once, without a new
    // mark.
    EXPECT_EQ(app->totals.cost_text, "180.00");
    EXPECT_EQ(state_of(Command::medium_other), MenuItemState::unchecked);
    EXPECT_EQ(text_of(Command::medium_other), "&Other Medium...\t25G $12.50");
    // The dialog shows what was given last.
    open_dialog();
    EXPECT_EQ(platform.dialogs[MEDIUM_DIALOG].texts[MEDIUM_CAPACITY_ID], "25G");
    EXPECT_EQ(platform.dialogs[MEDIUM_DIALOG].texts[MEDIUM_PRICE_ID], "12.50");
    answer("18 TB", "$1,200");
    // A space before the unit, a B after it, a dollar sign and a comma in the price are all
    // accepted. TB counts as 2^40 here, and 1,200 dollars are 120000 cents. The 36000000000 marked
    // bytes fit on one such medium, so the cost is its price.
    EXPECT_EQ(app->totals.other, (tarvello::OtherMedium{18LL << 40, 120000}));
    EXPECT_EQ(app->totals.cost_text, "1200.00");
    EXPECT_TRUE(platform.shows_text(171, 425, "  1200", c.data_fg, c.status_bg));
}

TEST_F(OtherMediumCommand, ANumberThatDoesNotReadAsksAgainAndCancelKeepsTheMedium) {
    load_lines({directory_line("A", "ISO", 1000)});
    struct Case {
        std::string capacity, price, box;
        // The control that should have the focus after the refusal, so the user can correct the
        // field at fault straight away.
        int focus;
    };
    // The first three rows have a bad capacity with a good price, the last three the reverse, so
    // text and focus show which field was refused. A capacity of zero, a negative price and words
    // after the number are refused like an empty field.
    const std::vector<Case> cases = {
        {"", "12", "Please give the capacity of one medium as a number with a unit, such as 25G or 18T.",
         MEDIUM_CAPACITY_ID},
        {"0G", "12", "Please give the capacity of one medium as a number with a unit, such as 25G or 18T.",
         MEDIUM_CAPACITY_ID},
        {"lots", "12", "Please give the capacity of one medium as a number with a unit, such as 25G or 18T.",
         MEDIUM_CAPACITY_ID},
        {"25G", "", "Please give the price of one medium in dollars, such as 12.50.", MEDIUM_PRICE_ID},
        {"25G", "-3", "Please give the price of one medium in dollars, such as 12.50.", MEDIUM_PRICE_ID},
        {"25G", "12 dollars", "Please give the price of one medium in dollars, such as 12.50.",
         MEDIUM_PRICE_ID},
    };
    // Opened once for all cases: each refusal leaves the dialog up, and the next answer()
    // overwrites both fields.
    open_dialog();
    for (const Case& c : cases) {
        answer(c.capacity, c.price);
        ASSERT_NE(platform.last_box(), nullptr);
        EXPECT_EQ(platform.last_box()->text, c.box) << c.capacity << " / " << c.price;
        EXPECT_EQ(platform.last_box()->caption, "Other Medium");
        EXPECT_TRUE(platform.dialogs.count(MEDIUM_DIALOG));
        EXPECT_EQ(platform.dialogs[MEDIUM_DIALOG].focus, c.focus);
        // A good value in one field is not taken over alone; the medium changes only when both can
        // be read.
        EXPECT_EQ(app->totals.medium, MEDIUM_QIC80);
    }
    send(control_event(MEDIUM_DIALOG, MEDIUM_CANCEL_ID));
    EXPECT_FALSE(platform.dialogs.count(MEDIUM_DIALOG));
    EXPECT_EQ(app->open_dialog, 0);
    EXPECT_EQ(app->totals.medium, MEDIUM_QIC80);
    // No line is marked in this test, and this medium still shows 30.00, while the other medium
    // shows 0.00 as long as nothing is marked.
    EXPECT_EQ(app->totals.cost_text, " 30.00");
    // Another dialog is not opened over it.
    open_dialog();
    press_char('f');
    EXPECT_FALSE(platform.dialogs.count(FIND_DIALOG));
    // The medium dialog is still there to be cancelled, so the f key neither replaced nor closed
    // it.
    dialog_cancel(MEDIUM_DIALOG);
    EXPECT_EQ(app->open_dialog, 0);
}

}  // namespace
}  // namespace tarvello::testing
