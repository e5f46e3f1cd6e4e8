/*
 * Drives the colour dialog through scripted mouse and control events and checks the result in the
 * dialog's panel pixels, its scheme table, the application's live colours and the main window. A
 * left click on a sample box chooses an element; a left click on a swatch then sets that element's
 * text colour, and a right click its background. Edits stay in the table and the samples until
 * Use, unless Now! is checked, when the main window follows at once. Colours are numbered in two
 * ways, by swatch position on the panel and by palette index in the live scheme, so an expected
 * number must suit the place it is checked in.
 */
#include <QImage>

#include "support/app_fixture.h"

namespace tarvello::testing {
namespace {

const WindowHandle DIALOG = dialog_window(COLOUR_DIALOG);

// Centre of the swatch of palette position p.
Point swatch(int p) { return {11 + 28 * (p % 10) + 12, p < 10 ? 121 : 153}; }
// A point inside the sample box of element k (0-5).
Point element(int k) { return {k < 3 ? 70 : 214, 32 * (k % 3) + 27}; }

// Takes a swatch position from 0 to 19, not a palette index. At 256 colours positions 0 to 9 equal
// their indexes, while 10 to 19 stand for 246 to 255: the red at position 13 is live index 249.
Rgb standard(int position) { return standard_palette()[static_cast<std::size_t>(position)]; }

class ColourDialogTest : public AppTest {
protected:
    void open() { choose(Command::select_colours); }
    // The DIALOG handle directs the press to the dialog, so the point is in panel coordinates, not
    // those of the main window.
    void left(Point p) { send(mouse_event(MouseButton::left, MouseAction::press, p.x, p.y, DIALOG)); }
    void right(Point p) { send(mouse_event(MouseButton::right, MouseAction::press, p.x, p.y, DIALOG)); }
    void button(int id) { send(control_event(COLOUR_DIALOG, id)); }
    void use() { button(101); }
    void cancel() { button(102); }
    void check_now(bool on) {
        // The event names only the control, so the new state of the box has to be in place before
        // it is sent.
        platform.set_control_checked(COLOUR_DIALOG, 104, on);
        button(104);
    }
    Rgb panel(int x, int y) const { return platform.panel_surface.pixel(x, y); }
    Rgb main_colour(int index) const { return platform.palette_entry(Surface::main, index); }
    // Whether the white frame of the chosen element surrounds sample box k.
    bool framed(int k) const {
        // The boxes stand in two columns of three. For k = 4 the frame starts at x 152, y 42 and
        // its opposite corner is 139 to the right and 30 down. Two corners and a point on the top
        // and left edges are sampled, so a partly drawn frame fails.
        const int x = k < 3 ? 8 : 152, y = 32 * (k % 3) + 10;
        for (Point p : {Point{x, y}, Point{x + 139, y + 30}, Point{x + 70, y}, Point{x, y + 15}})
            if (!(panel(p.x, p.y) == standard(19))) return false;
        return true;
    }
    bool unframed(int k) const {
        // The same corners as in framed(), but they must show the grey of the panel fill: an old
        // frame has to be erased, not merely drawn over in another colour.
        const int x = k < 3 ? 8 : 152, y = 32 * (k % 3) + 10;
        return panel(x, y) == standard(7) && panel(x + 139, y + 30) == standard(7);
    }
    // The status strip's background, right of the last field.
    Rgb status_background() const { return platform.pixel(630, 432); }
    bool help_box_shown() const {
        // The black corners tell the box from the page, which is white by default. Black text
        // alone would prove nothing, because the master's own rows are black too.
        return platform.pixel(127, 289) == Rgb{0, 0, 0} && platform.pixel(508, 364) == Rgb{0, 0, 0} &&
               platform.pixel(130, 292) == Rgb{255, 255, 255} && text_in_help_rows();
    }
    bool text_in_help_rows() const {
        // The scan stays inside the border, which runs from 127 to 508 across and 289 to 364 down,
        // so the border's own black is not taken for text.
        for (int y = 295; y < 355; ++y)
            for (int x = 136; x < 500; ++x)
                if (platform.pixel(x, y) == Rgb{0, 0, 0}) return true;
        return false;
    }
};

TEST_F(ColourDialogTest, OpensCentredAcrossAboveItsHelpLinesWithItsButtons) {
    open();
    ASSERT_TRUE(platform.dialog_exists(COLOUR_DIALOG));
    const DialogState& d = platform.dialogs.at(COLOUR_DIALOG);
    EXPECT_EQ(d.request.caption, "Select the Colors for Text and Background");
    EXPECT_EQ(d.request.width, 382);
    EXPECT_EQ(d.request.height, 200);
    EXPECT_EQ(d.request.x, (640 - 382) / 2);
    // The dialog, with room for its title bar, ends above the help box at y 289.
    EXPECT_EQ(d.request.y, 40);
    // With the top at 40 and a height of 200, the title bar may take at most 49 before the dialog
    // would cover the help box.
    EXPECT_LE(d.request.y + DIALOG_TITLE_ROOM + d.request.height, 289);
    EXPECT_TRUE(d.request.panel);
    EXPECT_EQ(d.request.background, (Rgb{192, 192, 192}));
    struct Expected {
        int id;
        ControlKind kind;
        const char* text;
        int x, y;
    };
    const Expected controls[] = {{100, ControlKind::default_push_button, "&Save", 300, 13},
                                 {101, ControlKind::push_button, "&Use", 300, 47},
                                 {102, ControlKind::push_button, "&Cancel", 300, 81},
                                 {103, ControlKind::push_button, "&Help", 300, 115},
                                 {104, ControlKind::check_box, "&Now!", 310, 145}};
    ASSERT_EQ(d.request.controls.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        const ControlSpec& c = d.request.controls[i];
        EXPECT_EQ(c.id, controls[i].id);
        EXPECT_EQ(c.kind, controls[i].kind);
        EXPECT_EQ(c.text, controls[i].text);
        EXPECT_EQ(c.x, controls[i].x);
        EXPECT_EQ(c.y, controls[i].y);
        EXPECT_EQ(c.width, 70);
        EXPECT_EQ(c.height, 28);
    }
    // Save is the default button yet starts disabled, and the focus starts on Use instead.
    EXPECT_FALSE(d.enabled.at(100));
    EXPECT_TRUE(d.enabled.at(101));
    EXPECT_EQ(d.focus, 101);
    EXPECT_FALSE(d.checked.at(104));
    // Zero stands for no open dialog, so the dialog's id must differ from it for the next check to
    // mean anything.
    EXPECT_NE(app->open_dialog, 0);
    EXPECT_EQ(app->open_dialog, COLOUR_DIALOG);
}

TEST_F(ColourDialogTest, PaintsTheSwatchesAndTheSixSamples) {
    open();
    EXPECT_EQ(panel(5, 100), standard(7));  // panel fill
    for (int p = 0; p < 20; ++p) {
        const Point s = swatch(p);
        EXPECT_EQ(panel(s.x, s.y), standard(p)) << p;
        // The outline lies 12 from the centre, so swatch 0 spans x 11 to 35. Columns are 28 apart,
        // which leaves a narrow gap before the next swatch at 39.
        EXPECT_EQ(panel(s.x - 12, s.y), standard(0)) << "outline of " << p;
        EXPECT_EQ(panel(s.x + 12, s.y + 12), standard(0)) << "outline of " << p;
    }
    // defaults: white page, black text, yellow on red matches, dark red labels,
    // black data, light grey strip, money green on dark red selected, black on money green view
    const Surface P = Surface::colour_panel;
    // The last two numbers before the surface are text and background. On the panel they are
    // swatch positions, so the white page is 19 here and 255 in the live scheme.
    EXPECT_TRUE(platform.shows_text(14, 20, " Normal Text ", 0, 19, P));
    EXPECT_TRUE(platform.shows_text(14, 52, " Search ", 0, 19, P));
    // The word is drawn apart from " Search " in the match colours: positions 15 on 13, which are
    // live indexes 251 on 249.
    EXPECT_TRUE(platform.shows_text(12 + 66, 52, "Match", 15, 13, P));
    EXPECT_TRUE(platform.shows_text(14, 84, " Status Labels ", 1, 7, P));
    EXPECT_TRUE(platform.shows_text(158, 20, " Selected Text ", 8, 1, P));
    EXPECT_TRUE(platform.shows_text(158, 52, " View Selected ", 0, 8, P));
    EXPECT_TRUE(platform.shows_text(158, 84, " Status Data ", 0, 7, P));
    // surrounds: the match and selected samples sit in the page colour
    EXPECT_EQ(panel(12 + 120, 50 + 17), standard(19));
    EXPECT_EQ(panel(156 + 122, 18 + 17), standard(19));
    // This sample is surrounded by its own background, the colour of the selected view, and not by
    // the page colour.
    EXPECT_EQ(panel(156 + 122, 50 + 17), standard(8));
    // shadow to the lower right, outlined
    EXPECT_EQ(panel(12 + 130, 18 + 10), standard(12));
    EXPECT_EQ(panel(12 + 132, 18 + 10), standard(0));
    EXPECT_TRUE(framed(0));
    for (int k = 1; k < 6; ++k) EXPECT_TRUE(unframed(k)) << k;
}

TEST_F(ColourDialogTest, ChoosingAnElementMovesTheFrame) {
    open();
    // Element 0 is framed at the start, so this order makes each click a real move and ends by
    // returning to 0.
    for (int k : {4, 2, 3, 5, 1, 0}) {
        left(element(k));
        EXPECT_EQ(app->colour_dialog.chosen_element, k);
        EXPECT_EQ(app->colour_dialog.framed_element, k);
        for (int other = 0; other < 6; ++other)
            EXPECT_TRUE(other == k ? framed(other) : unframed(other)) << k << " " << other;
    }
}

TEST_F(ColourDialogTest, ReopeningFramesTheElementChosenLastTime) {
    open();
    left(element(4));
    use();
    EXPECT_FALSE(platform.dialog_exists(COLOUR_DIALOG));
    open();
    EXPECT_EQ(app->colour_dialog.chosen_element, 4);
    EXPECT_TRUE(framed(4));
    EXPECT_TRUE(unframed(0));
    // a palette click now colours the element framed
    left(swatch(13));
    // Slots 0 to 5 hold the text colours in element order and column 0 holds the palette index, so
    // position 13 is stored for element 4 as 236 + 13 = 249.
    EXPECT_EQ(app->colour_dialog.scheme_table[4][0], 249);
}

TEST_F(ColourDialogTest, RightClickOnEitherStatusElementColoursTheWholeStrip) {
    // The live background is set back to grey after each round; otherwise the second round would
    // start with sky blue and pass even if its click did nothing.
    for (int chosen : {2, 5}) {
        open();
        left(element(chosen));
        right(swatch(9));  // sky blue
        const auto& t = app->colour_dialog.scheme_table;
        // Backgrounds follow the text colours from slot 6, so elements 2 and 5 own slots 8 and 11.
        // Both describe the one strip and must stay equal whichever of the two was clicked.
        EXPECT_EQ(t[8], t[11]) << chosen;
        EXPECT_EQ(t[8][0], 9);
        EXPECT_EQ(t[8][2], 9);
        EXPECT_TRUE(platform.shows_text(14, 84, " Status Labels ", 1, 9, Surface::colour_panel));
        EXPECT_TRUE(platform.shows_text(158, 84, " Status Data ", 0, 9, Surface::colour_panel));
        use();
        EXPECT_EQ(app->colours.status_bg, 9);
        EXPECT_EQ(status_background(), standard(9)) << chosen;
        EXPECT_TRUE(platform.shows_text(19, 425, "BYTES:", app->colours.label_fg, 9));
        // back to grey for the next round
        app->colours.status_bg = 7;
    }
}

TEST_F(ColourDialogTest, LeftClickWithStatusLabelsChosenChangesOnlyTheLabels) {
    open();
    left(element(2));
    left(swatch(4));  // dark blue
    use();
    EXPECT_EQ(app->colours.label_fg, 4);
    // Labels and data share a background but have separate text colours, so a left click must
    // leave the data text black.
    EXPECT_EQ(app->colours.data_fg, 0);
    EXPECT_EQ(app->colours.status_bg, 7);
    EXPECT_TRUE(platform.shows_text(19, 425, "BYTES:", 4, 7));
    EXPECT_TRUE(platform.shows_text(19 + 504, 425, "LINES:", 4, 7));
    EXPECT_TRUE(platform.shows_text(19 + 560, 425, "    1", 0, 7));
}

TEST_F(ColourDialogTest, WithoutNowOnlyTheSamplesChangeUntilUse) {
    load_numbered(40);
    open();
    // A deep copy holds the pixels as they are now, for comparison after the clicks have been
    // handled.
    const QImage before = platform.main_surface.image().copy();
    right(swatch(8));  // page background money green
    left(swatch(16));  // page text blue
    EXPECT_TRUE(platform.shows_text(14, 20, " Normal Text ", 16, 8, Surface::colour_panel));
    EXPECT_TRUE(platform.main_surface.image() == before);
    EXPECT_EQ(app->colours.normal_bg, 255);
    use();
    // The sample showed position 16, while the live scheme receives index 236 + 16 = 252. Position
    // 8 is below 10, so its index is also 8.
    EXPECT_EQ(app->colours.normal_fg, 252);
    EXPECT_EQ(app->colours.normal_bg, 8);
    EXPECT_TRUE(platform.shows_text(3, 2, row_text(app->page, app->master, 0), 252, 8));
}

TEST_F(ColourDialogTest, WithNowTheMainWindowFollowsEveryClick) {
    load_numbered(40);
    open();
    check_now(true);
    EXPECT_TRUE(app->colour_dialog.instant_update);
    right(swatch(9));
    EXPECT_TRUE(platform.shows_text(3, 2, row_text(app->page, app->master, 0), 0, 9));
    left(swatch(13));
    // The second click changes only the text: the background from the first click has to remain 9.
    EXPECT_TRUE(platform.shows_text(3, 2, row_text(app->page, app->master, 0), 249, 9));
    // Enter closes and keeps what is live now
    dialog_ok(COLOUR_DIALOG);
    EXPECT_FALSE(platform.dialog_exists(COLOUR_DIALOG));
    EXPECT_EQ(app->colours.normal_fg, 249);
    // Now! stays checked for the next opening
    open();
    EXPECT_TRUE(platform.control_checked(COLOUR_DIALOG, 104));
}

TEST_F(ColourDialogTest, CancelAfterInstantUpdatesBringsBackTheOpeningColours) {
    load_numbered(40);
    // This is a copy, not a reference, because the live scheme itself changes with each click
    // below.
    const auto opening = app->colours;
    open();
    check_now(true);
    right(swatch(9));
    left(swatch(13));
    left(element(2));
    right(swatch(14));
    left(element(3));
    right(swatch(5));
    // These two checks show that the live colours really did change, position 14 arriving as index
    // 250. Without them the restoring checks after Cancel could pass with nothing to restore.
    EXPECT_EQ(app->colours.status_bg, 250);
    EXPECT_EQ(app->colours.selected_bg, 5);
    cancel();
    EXPECT_FALSE(platform.dialog_exists(COLOUR_DIALOG));
    EXPECT_EQ(app->open_dialog, 0);
    EXPECT_EQ(app->colours.normal_fg, opening.normal_fg);
    EXPECT_EQ(app->colours.normal_bg, opening.normal_bg);
    EXPECT_EQ(app->colours.status_bg, opening.status_bg);
    EXPECT_EQ(app->colours.selected_bg, opening.selected_bg);
    EXPECT_TRUE(platform.shows_text(3, 2, row_text(app->page, app->master, 0), 0, 255));
    EXPECT_EQ(status_background(), standard(7));
}

TEST_F(ColourDialogTest, EscClosesWithoutApplying) {
    open();
    left(swatch(13));
    dialog_cancel(COLOUR_DIALOG);
    EXPECT_FALSE(platform.dialog_exists(COLOUR_DIALOG));
    EXPECT_EQ(app->open_dialog, 0);
    // Now! was never checked, so the click on swatch 13 reached only the table and the sample, and
    // the page text is still black.
    EXPECT_EQ(app->colours.normal_fg, 0);
}

TEST_F(ColourDialogTest, TheLowerRowStoresTheTopOfTheSystemPalette) {
    open();
    left(swatch(15));
    // A click records both numberings: column 0 gets the index, 236 + 15 = 251, and column 2 the
    // position the samples are painted with.
    EXPECT_EQ(app->colour_dialog.scheme_table[0][0], 251);
    EXPECT_EQ(app->colour_dialog.scheme_table[0][2], 15);
    for (int p = 10; p < 20; ++p) {
        right(swatch(p));
        // Slot 6 is the page background, since element 0 is chosen. Across the loop it takes 246
        // to 255, and the text colour in slot 0 is left alone.
        EXPECT_EQ(app->colour_dialog.scheme_table[6][0], 236 + p);
    }
    use();
    EXPECT_EQ(app->colours.normal_fg, 251);
}

TEST_F(ColourDialogTest, ClicksOutsideTheSwatchColumnsAreIgnored) {
    open();
    const auto table = app->colour_dialog.scheme_table;
    const QImage before = platform.panel_surface.image().copy();
    // left of the first column, right of the last, below the lower row
    for (Point p : {Point{5, 121}, Point{295, 121}, Point{5, 153}, Point{292, 153}, Point{100, 175}}) {
        // Both buttons are tried at each point, since each writes a different slot. The last
        // swatch ends at x 287, so 292 and 295 lie beyond the tenth column.
        left(p);
        right(p);
    }
    // a right click on a sample box chooses nothing
    right(element(3));
    EXPECT_EQ(app->colour_dialog.scheme_table, table);
    EXPECT_EQ(app->colour_dialog.chosen_element, 0);
    EXPECT_TRUE(platform.panel_surface.image() == before);
}

TEST_F(ColourDialogTest, TheGridCoversTheGapsBetweenSwatches) {
    open();
    // x 37 lies in the gap after the first swatch: still the first column
    left({37, 121});
    // The dialog keeps the cell it worked out from the click. The upper swatches count as row 3
    // and the lower ones as row 4.
    EXPECT_EQ(app->colour_dialog.click_column, 0);
    EXPECT_EQ(app->colour_dialog.click_row, 3);
    EXPECT_EQ(app->colour_dialog.scheme_table[0][2], 0);
    left({38, 137});
    // One pixel further right the next column begins, just before its swatch does. The height 137
    // is midway between the row centres 121 and 153 and already counts as the lower row, giving
    // position 10 + 1 = 11.
    EXPECT_EQ(app->colour_dialog.click_column, 1);
    EXPECT_EQ(app->colour_dialog.click_row, 4);
    EXPECT_EQ(app->colour_dialog.scheme_table[0][2], 11);
}

TEST_F(ColourDialogTest, RefusedWhileFindOrGotoIsOpen) {
    for (int other : {FIND_DIALOG, NUMBER_DIALOG}) {
        // Only the marker is set, without creating the other dialog, so the refusal must come from
        // open_dialog alone. It must also keep its value, or the other dialog would be forgotten.
        app->open_dialog = other;
        open();
        EXPECT_FALSE(platform.dialog_exists(COLOUR_DIALOG)) << other;
        EXPECT_EQ(app->open_dialog, other);
    }
}

TEST_F(ColourDialogTest, HelpLiesOnTheMainWindowAndTheNextClickRemovesIt) {
    load_numbered(40);
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    // The rounds share one application, so edits carry over. The first case leaves element 1
    // chosen, and the swatch in the second therefore recolours the match text, not the page text
    // checked at the end of each round.
    const std::vector<Case> cases = {
        {"left on a box", [&] { left(element(1)); }},
        {"left on a swatch", [&] { left(swatch(0)); }},
        {"right anywhere",
         [&] {
             // This point lies below the swatches, so the press picks no colour and removing the
             // help box is its only effect.
             right({150, 180});
         }},
        {"Help again", [&] { button(103); }},
        {"Now!", [&] { check_now(false); }},
    };
    for (const Case& c : cases) {
        open();
        const QImage panel_before = platform.panel_surface.image().copy();
        button(103);
        EXPECT_TRUE(app->colour_dialog.colour_help_shown);
        EXPECT_TRUE(help_box_shown()) << c.what;
        // An unchanged panel shows that the help was painted on the main window and not in the
        // dialog.
        EXPECT_TRUE(platform.panel_surface.image() == panel_before) << c.what;
        c.act();
        EXPECT_FALSE(app->colour_dialog.colour_help_shown) << c.what;
        EXPECT_FALSE(help_box_shown()) << c.what;
        // Rows are 15 high from y 2, so row 20 starts at 302, under the help box. Its text must be
        // redrawn, not just the background cleared.
        EXPECT_TRUE(platform.shows_text(3, 2 + 20 * 15, row_text(app->page, app->master, 20), 0, 255))
            << c.what;
        use();
    }
}

TEST_F(ColourDialogTest, HelpOverAnEmptyWindowLeavesThePageColour) {
    open();
    button(103);
    left(element(0));
    // Two corners of the old border and a point inside it are sampled, so neither the frame nor
    // the fill may remain.
    for (Point p : {Point{127, 289}, Point{508, 364}, Point{300, 300}})
        EXPECT_EQ(platform.pixel(p.x, p.y), main_colour(255));
    EXPECT_FALSE(text_in_help_rows());
}

TEST_F(ColourDialogTest, HelpOverAShortTextGivesBackTheRowsUnderIt) {
    load_numbered(22);  // the last rows lie under the box
    open();
    button(103);
    left(element(0));
    // Rows 20 and 21, at y 302 and 317, are the last of the 22 lines. Below them the box covered
    // empty page, so this restore meets the end of the text.
    EXPECT_TRUE(platform.shows_text(3, 2 + 20 * 15, row_text(app->page, app->master, 20), 0, 255));
    EXPECT_TRUE(platform.shows_text(3, 2 + 21 * 15, row_text(app->page, app->master, 21), 0, 255));
}

TEST_F(ColourDialogTest, EscLeavesTheHelpBoxUntilSomethingDrawsOverIt) {
    load_numbered(40);
    open();
    button(103);
    dialog_cancel(COLOUR_DIALOG);
    // Esc closes the dialog without the clean-up that Use and Cancel do, so the box and its flag
    // both outlive the dialog. The flag must stay true, since it makes the next Help press remove
    // the box instead of drawing it again.
    EXPECT_TRUE(help_box_shown());
    EXPECT_TRUE(app->colour_dialog.colour_help_shown);
    // the next Help press in a new opening takes it away
    open();
    button(103);
    EXPECT_FALSE(help_box_shown());
}

TEST_F(ColourDialogTest, UseAndCancelTakeTheHelpBoxAway) {
    load_numbered(40);
    // Use is 101 and Cancel is 102; each round opens the dialog again because either button closes
    // it.
    for (int id : {101, 102}) {
        open();
        button(103);
        button(id);
        EXPECT_FALSE(app->colour_dialog.colour_help_shown);
        EXPECT_FALSE(help_box_shown()) << id;
    }
}

// A window palette whose entry 100 has a colour of its own, not one of the swatches.
class OddPalette : public ScriptedPlatform {
public:
    // Only index 100 of the main window is replaced. Other entries, and the panel's own palette,
    // come from the base class, so the swatches keep their usual colours.
    Rgb palette_entry(Surface s, int index) const override {
        if (s == Surface::main && index == 100) return {12, 34, 56};
        return ScriptedPlatform::palette_entry(s, index);
    }
};

TEST(ColourWithoutSwatch, ShowsInItsRealColourAndSurvivesUse) {
    // The application is built by hand here because the test needs its own platform class. Locals
    // are destroyed in reverse order, so the application goes before the platform it was given,
    // and the temporary folder goes last.
    TempDir temp;
    OddPalette platform;
    platform.working_dir = temp.path();
    platform.cache_dir = temp.path() + "/cache";
    App app(platform);
    start_up(app, "");
    // The colour is set before the dialog opens, because opening loads the live scheme into the
    // table.
    app.colours.normal_bg = 100;
    dispatch_event(app, menu_event(Command::select_colours));
    // the page colour is the surround of three samples
    for (Point p : {Point{12 + 120, 18 + 17}, Point{12 + 120, 50 + 17}, Point{156 + 122, 18 + 17}})
        EXPECT_EQ(platform.panel_surface.pixel(p.x, p.y), (Rgb{12, 34, 56}));
    EXPECT_EQ(platform.panel_surface.pixel(14, 20 + 14), (Rgb{12, 34, 56}));  // under the label text
    dispatch_event(app, control_event(COLOUR_DIALOG, 101));
    // Use must write back the index itself. A swatch position or nearest match stored in its place
    // would change the page colour although nothing was clicked.
    EXPECT_EQ(app.colours.normal_bg, 100);
}

}  // namespace
}  // namespace tarvello::testing
