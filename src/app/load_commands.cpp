// Loading a file: the Open dialog, the checks' boxes, the hourglass, the
// caption and the bar while the text store reads it, then the new text's
// first page.

#include <variant>

#include "app/app.h"
#include "app/routines.h"
#include "app/screen.h"

namespace tarvello {

namespace {

void report_load_failure(App& app, const LoadFailure& failure) {
    if (failure.kind == LoadFailureKind::refused) {
        report_refused_load(app, failure.outcome);
        return;
    }
    if (failure.kind == LoadFailureKind::not_found) {
        app.platform.message_box(failure.path, "File Not Found!", Buttons::ok, Icon::exclamation);
        return;
    }
    const std::string reason = failure.kind == LoadFailureKind::folder ? "This is a folder, not a text file."
                               : failure.kind == LoadFailureKind::not_regular ? "This is not a regular file."
                                                                              : failure.reason;
    app.platform.message_box(failure.path + "\r\n\r\n" + reason, "Cannot Open File!", Buttons::ok,
                             Icon::exclamation);
}

// Reads up to `lines` lines in all, the bar growing as the file is read. In
// a whole load it looks once a frame for Esc and at the memory left, and
// tells why it stopped.
LoadStop read_up_to(App& app, TextLoad& load, std::size_t lines, FramePacer& pacer) {
    Platform& p = app.platform;
    while (load.wants(lines)) {
        load.step(lines);
        if (draw_load_bar(p, app.page, load.consumed())) p.present();
        // The picture goes out as the platform paces it, bar or not.
        p.present();
        if (!load.whole()) continue;
        if (!pacer.take_frame()) continue;
        if (esc_typed(p)) return LoadStop::stopped;
        if (!load.memory_left(p)) return LoadStop::memory;
    }
    return LoadStop::none;
}

// Reads the file named by master_path into the store. A new text leaves the
// hourglass on, for the caller to show the arrow once it has drawn the text.
std::variant<LoadOutcome, LoadFailure> read_master_file(App& app) {
    MasterText& m = app.master;
    Platform& p = app.platform;
    auto opened = TextLoad::open(m, p);
    if (auto* failure = std::get_if<LoadFailure>(&opened)) return std::move(*failure);
    TextLoad& load = std::get<TextLoad>(opened);
    p.set_cursor(Cursor::hourglass);
    load.begin();
    p.set_caption("OPENING: " + m.master_name);
    // The strip shows the progress while the file is read.
    draw_load_strip(p, app.page, app.colours, load.size());
    // A read error ends reading; the lines read so far stay. The part of the
    // bar past the first bank's 16190 lines is red.
    FramePacer pacer(p);
    LoadStop stop = read_up_to(app, load, BANK_LINES, pacer);
    if (stop == LoadStop::none && !load.at_end()) {
        redden_load_bar(p, app.page);
        stop = read_up_to(app, load, load.max_lines(), pacer);
    }
    const LoadOutcome outcome = load.finish(stop);
    p.set_caption(m.master_name);
    return outcome;
}

}  // namespace

bool choose_master_file(App& app) {
    MasterText& m = app.master;
    const auto chosen = app.platform.open_file_dialog(
        text_file_dialog(TEXT_FILTERS, "Open Text File", m.browse_dir, offer_master_field(m)));
    if (!chosen) {
        restore_master_field(m);
        return false;
    }
    name_master_file(m, *chosen);
    return true;
}

void load_master_file(App& app) {
    MasterText& m = app.master;
    Platform& p = app.platform;
    const auto read = read_master_file(app);
    if (const auto* failure = std::get_if<LoadFailure>(&read)) {
        report_load_failure(app, *failure);
        return;
    }
    const LoadOutcome& loaded = std::get<LoadOutcome>(read);
    restart_find_selected_back(app.view, m.last_line);
    // A new text starts on its first page, with no match shown and no line
    // for the marking keys.
    move_key_line(app.selection, std::nullopt);
    start_new_text_page(app.page, m.last_line);
    clear_match(app.search);
    // The layout its first lines call for, unless the user chose one.
    detect_text_layout(app.totals, m.text, m.last_line + 1);
    show_layout_menu(app);
    // The menu says what the new text is: tabs as in the file.
    set_item_check(app, Command::expand_all_tabs, MenuItemState::unchecked);
    set_item_check(app, Command::display_tabs,
                   m.display_tabs ? MenuItemState::checked : MenuItemState::unchecked);
    // Marks belonged to the old text.
    fit_marks(app.selection, m.last_line + 1);
    clear_selection(app.selection, app.totals);
    p.set_cursor(Cursor::arrow);
    show_changes(app, {.window = true, .page = true, .strip = true});
    if (loaded.result == LoadResult::loaded_in_part) report_load_in_part(app, loaded);
}

}  // namespace tarvello
