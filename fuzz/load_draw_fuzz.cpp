// Loading any bytes as the master text, then drawing and working through it:
// the first bytes of the input also choose keys, menu commands, presses and
// dialog answers.

#include "app/screen.h"
#include "fuzz_support.h"

using namespace tarvello;

namespace {

// Turns one input byte into one event: the remainder by 8 picks the kind and the quotient (0 to
// 31) the detail, wrapping round where a table is shorter. Byte 10 gives kind 2 and arg 1, so menu
// item 1. The open dialog is looked up at each call, so the same byte can give different events as
// a run goes on.
Event pick(HeadlessPlatform& p, std::uint8_t b) {
    static const std::vector<int> scans = {0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x47, 0x48,
                                           0x49, 0x4B, 0x4D, 0x4F, 0x50, 0x51, 0x52};
    // Every menu command, and the gaps between them, by the 32 values of arg.
    static const std::vector<int> menus = {0,  1,  2,  3,  4,  5,  6,  7,  10, 11, 12, 13, 16, 17, 18, 19,
                                           20, 23, 24, 27, 28, 29, 32, 33, 35, 37, 38, 39, 40, 8,  21, 36};
    static const std::vector<unsigned char> chars = {13, 32, 'F', 'D', 'U', 'G', 'S', 'B', 'x'};
    const int arg = b / 8;
    const int x = (b * 37) % CLIENT_WIDTH, y = (b * 53) % CLIENT_HEIGHT;
    const int dialog = p.first_dialog();
    switch (b % 8) {
        case 0: return key_down_event(scans[static_cast<std::size_t>(arg) % scans.size()]);
        case 1: return char_event(chars[static_cast<std::size_t>(arg) % chars.size()]);
        case 2: return menu_event(menus[static_cast<std::size_t>(arg) % menus.size()]);
        case 3: return mouse_event(MouseButton::left, MouseAction::press, x, y);
        case 4: return mouse_event(MouseButton::right, MouseAction::press, x, y);
        case 5:
            if (arg % 2) return paint_event();
            // Even args turn the wheel by -120 to 120 in steps of 40, zero included: byte 21 gives
            // arg 2 and a turn of -40. Shift is down when arg is a multiple of 4.
            return wheel_event((arg % 7 - 3) * 40, arg % 4 == 0 ? MK_SHIFT : 0, x, y);
        case 6:
            if (dialog) {
                // The control gets a number from 0 to 3007 before the event that answers the
                // dialog; the parity of arg picks the default item or the one after it.
                p.set_control_text(dialog, 100, std::to_string(arg * 97));
                return menu_event(DIALOG_DEFAULT_ITEM + arg % 2, dialog_window(dialog));
            }
            return char_event(' ');
        default:
            if (dialog == COLOUR_DIALOG && arg % 2)
                return mouse_event(MouseButton::left, MouseAction::press, x % PANEL_WIDTH, y % PANEL_HEIGHT,
                                   dialog_window(dialog));
            if (dialog) return control_event(dialog, 100 + arg % 6);
            return menu_event(Command::view_selected);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    fuzzing::MemFile file(bytes);
    HeadlessPlatform platform(fuzzing::platform_options());
    App app(platform);
    fuzzing::start_with(app, file, "file not loaded");
    fuzzing::require(
        app.master.last_line == static_cast<int>(split_lines(bytes, MAX_MASTER_LINES).size()) - 1,
        "line count differs from the line rule");
    fuzzing::require_page_in_range(app);
    // A few marks so the selected view has rows.
    for (int line = 0; line <= app.master.last_line && line < 40; line += 3) {
        show_changes(app, mark_changes(flip_mark(app.selection, app.totals, app.master, line)));
    }
    for (std::size_t i = 0; i < size && i < 32; ++i) {
        dispatch_event(app, pick(platform, data[i]));
        if (app.ended) break;  // Exit was chosen and answered Yes
        fuzzing::require(!app.in_handler, "a handler still running");
        fuzzing::require(platform.dialogs_shown() <= 1, "more than one program dialog");
        // The program and the platform each keep their own record of the open dialog, so the two
        // are compared after every event.
        fuzzing::require((app.open_dialog != 0) == (platform.dialogs_shown() == 1), "open_dialog is wrong");
        fuzzing::require_page_in_range(app);
        // While the selected view is open, app.master holds the view's rows, so a recount over it
        // would not be one over the marked master lines.
        if (!app.view.viewing_selected && selected_count(app.totals) <= MAX_LISTED)
            fuzzing::require_totals_recount(app);
        // The text is dropped: building each row of the page is itself the test.
        for (int line = app.page.top_line; line <= app.page.bottom_line; ++line)
            row_text(app.page, app.master, line);
    }
    return 0;
}
