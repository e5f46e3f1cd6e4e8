#include <cstdint>

#include "app/app.h"
#include "app/routines.h"
#include "platform/files.h"
#include "platform/plain_text.h"

namespace tarvello {

namespace {

// Relative to the working directory; a leading "./" says nothing more.
std::string absolute_path(App& app, std::string path) {
    if (path[0] == '/') return path;
    while (path.rfind("./", 0) == 0) path.erase(0, path.find_first_not_of('/', 2));
    std::string dir = app.platform.current_directory();
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir + path;
}

std::uint8_t nearest(App& app, Rgb colour) {
    return static_cast<std::uint8_t>(app.platform.nearest_palette_index(Surface::main, colour));
}

// The folder holding the help files (and nothing is written there).
std::string program_dir_of(App& app, const std::string& program_path) {
    const std::string dir = path_before_last_slash(program_path);
    // Installed as prefix/bin/tarvello: the help files live in prefix/share/tarvello.
    if (path_after_last_slash(dir) == "bin") {
        const std::string data = path_before_last_slash(dir) + "/share/tarvello";
        if (app.platform.directory_exists(data)) return data + "/";
    }
    return dir + "/";
}

}  // namespace

// The start values are in the state's own structs; what is set here comes
// from the machine: the folders, the paths, the display's colours. Then the
// file named on the command line, if any, is loaded.
void initialise_globals(App& app, const std::string& file_named) {
    Platform& p = app.platform;
    MasterText& m = app.master;
    ProgramFiles& f = app.program_files;

    // Every dialog first opens in the folder the program was started in.
    set_browse_dir(m, p.current_directory());
    start_saving_in(app.files, m.browse_dir);
    app.run.run_dir = m.browse_dir;
    // The print file goes to the user's cache folder, which is writable;
    // the help files stand with the program, however deep it is installed.
    f.program_path = p.program_file_path();
    f.print_temp_path = p.cache_directory() + "/TARVPRN.TMP";
    f.text_help_path = program_dir_of(app, f.program_path) + "TARVELLO.TXT";
    f.help_path = program_dir_of(app, f.program_path) + "TARVELLO.HTML";
    // The default colours, as near as this display has them.
    const ColourScheme& c = app.colours;
    std::uint8_t normal_bg = nearest(app, p.system_window_colour());
    // A dark desktop must still give readable text.
    if (p.palette_entry(Surface::main, normal_bg) == p.palette_entry(Surface::main, c.normal_fg))
        normal_bg = nearest(app, Rgb{255, 255, 255});
    const std::uint8_t match_fg = nearest(app, Rgb{255, 255, 0});
    const std::uint8_t match_bg = nearest(app, Rgb{255, 0, 0});
    set_start_colours(app.colours, normal_bg, match_fg, match_bg);
    set_display_colours(app.colour_dialog, p.display_colours());
    p.fill_rect(Surface::main, {0, 0, CLIENT_WIDTH - 1, CLIENT_HEIGHT - 1}, c.normal_bg);
    p.set_cursor(Cursor::arrow);
    build_menu_bar(app);
    // A file named, by a relative or an absolute path, is loaded; a name
    // that names nothing is told about over the empty window, as File >
    // Open... tells it.
    if (!file_named.empty()) {
        name_master_file(m, absolute_path(app, file_named));
        load_master_file(app);
    }
}

void start_up(App& app, const std::string& command_line) {
    const std::string file_named = trimmed(command_line);
    app.platform.set_caption("Tarvello");
    initialise_globals(app, file_named);
}

void run_program_loop(App& app, const std::string& command_line, const std::optional<StartNotice>& notice) {
    try {
        start_up(app, command_line);
    } catch (const ProgramEnded&) {
        return;
    } catch (const std::exception&) {
        // Before the trap is installed: a plain box with the number, then the end.
        app.platform.message_box(error_report_text(ERROR_UNEXPECTED), "Error", Buttons::ok, Icon::stop);
        return;
    }
    if (notice) app.platform.message_box(notice->text, notice->caption, Buttons::ok, Icon::information);
    app.platform.run_event_loop([&app](const Event& e) { dispatch_event(app, e); });
}

}  // namespace tarvello
