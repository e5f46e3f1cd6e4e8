/*
 * Checks how colours pass between the live scheme and the dialog's table of twelve slots, without
 * painting anything. Loading copies each live index into two columns and derives a swatch position
 * for a third; applying writes one chosen index column back. The strip has one live background but
 * two slots, so the tests also fix which slot wins. The last test goes through real clicks on a
 * 16-colour display, where positions and indexes are the same.
 */
#include <tuple>

#include "support/app_fixture.h"

namespace tarvello::testing {
namespace {

using Scheme = AppTest;

// Flattens the scheme so that it can be compared and printed as one value. This order pairs text
// with background and differs from the slot order of the table.
std::array<std::uint8_t, 11> fields(const ColourScheme& c) {
    return {c.normal_fg, c.normal_bg,   c.match_fg,    c.match_bg, c.label_fg, c.data_fg,
            c.status_bg, c.selected_fg, c.selected_bg, c.view_fg,  c.view_bg};
}

TEST_F(Scheme, StartsWithTheDefaultsOfAWhiteWindowOn256Colours) {
    EXPECT_EQ(fields(app->colours), (std::array<std::uint8_t, 11>{0, 255, 251, 249, 1, 0, 7, 8, 1, 0, 8}));
    EXPECT_EQ(app->colour_dialog.display_colours, 256);
    EXPECT_EQ(app->colour_dialog.chosen_element, 0);
    EXPECT_EQ(app->colour_dialog.framed_element, 0);
    EXPECT_FALSE(app->colour_dialog.instant_update);
}

TEST_F(Scheme, LoadFillsTheSlotsInDialogOrder) {
    ColourScheme& c = app->colours;
    // Every field gets a different value, so two swapped slots cannot go unnoticed. Only 16, the
    // strip's background, is expected twice, in slots 8 and 11.
    c = ColourScheme{10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 246};
    load_scheme_table(app->colour_dialog, app->colours);
    const auto& t = app->colour_dialog.scheme_table;
    // normal, match, labels, selected, view, data: text colours, then backgrounds
    const std::array<int, 12> expected = {10, 12, 14, 17, 19, 15, 11, 13, 16, 18, 246, 16};
    for (int slot = 0; slot < 12; ++slot) {
        EXPECT_EQ(t[slot][0], expected[slot]) << slot;
        EXPECT_EQ(t[slot][1], expected[slot]) << slot;
        EXPECT_EQ(t[slot][2], index_to_position(expected[slot], 256)) << slot;
    }
}

TEST_F(Scheme, ApplyTakesOneColumnAndSlotElevenWins) {
    auto& t = app->colour_dialog.scheme_table;
    for (int slot = 0; slot < 12; ++slot) {
        // Each value tells its column and slot: 108 could only come from slot 8 of column 0. The
        // expected strip background is 111, so slot 11 overrides slot 8.
        t[slot][0] = static_cast<std::uint8_t>(100 + slot);
        t[slot][1] = static_cast<std::uint8_t>(200 + slot);
    }
    apply_scheme(app->colours, app->colour_dialog, 0);
    EXPECT_EQ(fields(app->colours),
              (std::array<std::uint8_t, 11>{100, 106, 101, 107, 102, 105, 111, 103, 109, 104, 110}));
    apply_scheme(app->colours, app->colour_dialog, 1);
    EXPECT_EQ(fields(app->colours),
              (std::array<std::uint8_t, 11>{200, 206, 201, 207, 202, 205, 211, 203, 209, 204, 210}));
}

TEST_F(Scheme, LoadThenApplyKeepsEveryLiveIndex) {
    // 100 has no swatch: the round trip must not replace it by a position.
    app->colours = ColourScheme{100, 255, 20, 245, 1, 0, 7, 8, 1, 0, 8};
    // The indexes 20 and 245 have no swatch either, as swatches cover only 0 to 9 and 246 to 255.
    // They test the text and background of a match.
    const auto before = fields(app->colours);
    load_scheme_table(app->colour_dialog, app->colours);
    apply_scheme(app->colours, app->colour_dialog, 0);
    EXPECT_EQ(fields(app->colours), before);
}

// A display of 16 colours, set before the program starts.
class SixteenColours : public AppTest {
protected:
    void SetUp() override {
        // The base set-up starts the application, which takes over the number of colours then, so
        // this line must come first.
        platform.colours = 16;
        AppTest::SetUp();
    }
};

TEST_F(SixteenColours, APaletteClickStoresThePositionItself) {
    EXPECT_EQ(app->colour_dialog.display_colours, 16);
    choose(Command::select_colours);
    // left on yellow (lower row, sixth swatch), right on sky blue
    send(mouse_event(MouseButton::left, MouseAction::press, 11 + 28 * 5 + 12, 153,
                     dialog_window(COLOUR_DIALOG)));
    send(mouse_event(MouseButton::right, MouseAction::press, 11 + 28 * 9 + 12, 121,
                     dialog_window(COLOUR_DIALOG)));
    send(control_event(COLOUR_DIALOG, 101));
    // Yellow is stored as 15, where a 256-colour display would give 251. Sky blue is 9 on both, so
    // only the first click tells the two apart.
    EXPECT_EQ(app->colours.normal_fg, 15);
    EXPECT_EQ(app->colours.normal_bg, 9);
}

}  // namespace
}  // namespace tarvello::testing
