#pragma once
// The program's commands, which the programs, the tests, the benchmarks and
// the fuzzers call: start-up, dispatch, the menus' and the keys' commands,
// load, save and re-select, the views, the drag, exit and the error trap.
// What the app's own files share besides is in app/routines.h.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/menu.h"
#include "page_view/changes.h"
#include "page_view/page_view.h"
#include "platform/platform.h"
#include "search/search.h"

namespace tarvello {

struct App;

// The Other Medium dialog's number; the program's four dialogs are 1 to 4 (app/app.h).
inline constexpr int MEDIUM_DIALOG = 4;
// Control ids of the Other Medium dialog.
inline constexpr int MEDIUM_CAPACITY_ID = 401;
inline constexpr int MEDIUM_PRICE_ID = 402;
inline constexpr int MEDIUM_OK_ID = 403;
inline constexpr int MEDIUM_CANCEL_ID = 404;
inline constexpr int MEDIUM_CAPACITY_LABEL_ID = 405;
inline constexpr int MEDIUM_PRICE_LABEL_ID = 406;

// The program's own files: found beside it and in the cache folder at start-up.
struct ProgramFiles {
    std::string program_path;
    std::string print_temp_path;
    std::string text_help_path;
    std::string help_path;
};

// File > Run...: the program last chosen and the folder it was chosen in.
struct RunProgram {
    std::string run_file = "*.EXE";
    std::string run_dir;
};

// The Other Medium dialog's texts as last accepted, and the item's label
// made of them; kept for the run only.
struct MediumDialog {
    std::string capacity_text;
    std::string price_text;
    std::string label;
};

// The filters of the text files' and the programs' file dialogs.
inline const std::vector<std::string> TEXT_FILTERS = {
    "All Files (*.*)", "*.*", "Txt Files (.txt)", "*.txt", "", "", ""};
inline const std::vector<std::string> PROGRAM_FILTERS = {"EXE Files", "*.EXE", "", ""};

// Thrown by shut_down: the program ends, nothing after it runs.
struct ProgramEnded {};

// --- the command line
// What the program's arguments ask for.
struct CommandLine {
    enum class Action { run, help, version, refuse };
    Action action = Action::run;
    std::string file;       // the file to open at start-up; empty for none
    std::string complaint;  // for refuse: the line for standard error
    // --layout=NAME: the layout chosen for the run (none for auto), and whether one was.
    std::optional<ListingLayout> layout;
    bool layout_given = false;
    bool whole = false;  // --whole: files are loaded whole, as File > Load Whole Files does
};
inline constexpr const char* USAGE_LINE =
    "usage: tarvello [--layout=NAME] [--whole] [FILE | --help | --version]";
// The arguments after the program's name: at most one file, the options of
// the table in command_line.cpp, and "--", after which every argument is a
// file name. --help and --version are answered whatever else is there.
CommandLine read_command_line(const std::vector<std::string>& args);

// --- start-up
// Start-up up to the event loop: globals, menu bar, the command-line load.
void start_up(App& app, const std::string& command_line);
// A word for the user once the window stands, such as a scale factor that
// the window program lowered to fit the screen.
struct StartNotice {
    std::string text;
    std::string caption;
};
// Start-up, then the notice if any, then the event loop until the program ends.
void run_program_loop(App& app, const std::string& command_line,
                      const std::optional<StartNotice>& notice = std::nullopt);

// --- dispatch
// One pass of the event loop for an event already taken from the queue.
void dispatch_event(App& app, const Event& event);

// --- commands that span subsystems
// File > Open...: offers to save unsaved marks, then the Open dialog and the load.
void open_master_file(App& app);
// Opens a file dropped on the window as File > Open... opens the chosen one;
// an address that names no file here is refused with Open's message.
void open_dropped_file(App& app, const FileDrop& drop);
// Loads the file named by master_path; a new text starts on its first page,
// with nothing marked and its tabs as in the file.
void load_master_file(App& app);
// File > Load Whole Files: the described limits lifted for the run, or
// back; a text that was cut is loaded again, whole.
void load_whole_files_command(App& app);
void set_whole_files(App& app, bool on);
// About the bytes of the marked lines of the master text.
std::int64_t marked_text_bytes(const App& app);
// Edit > Expand All Tabs: the marked lines' totals follow their new columns.
void expand_all_tabs(App& app);
// Edit > Display Tabs.
void toggle_display_tabs(App& app);
// Edit > Select Colors...: the colour dialog, unless another program dialog is open.
void select_colours(App& app);
// The P key: the print routine, then the lines per page when it is to get page breaks.
void print_command(App& app);
// The lines per page are known: the print file is read and its page-break copy printed.
void write_print_file(App& app, int n);
// Notepad, with the last saved file or after a save when nothing is saved yet.
void run_notepad(App& app);
// The program the user chooses, with the last saved file.
void run_program(App& app);
// The user's text editor with `file` (empty: none); what stands in its way is told.
void start_text_editor(App& app, const std::string& file);
// F1 and Help > Contents: the help page, else the help text, else a box.
void show_help(App& app);
void show_hot_keys(App& app);
void show_about(App& app);
// File > Save Selected Lines...: leaves the selected view, then the save.
// True when the file was written.
bool save_selected_lines(App& app);
// File > Re-Select Lines...: the run, then the search starts afresh.
void reselect_lines(App& app);

// --- the page view
// The shown text, its marks and the scheme, as the page draws them now.
PageSource page_source(const App& app);
// The Up and Down arrows (-1, +1), the held click zones, the wheel, the
// drag and Insert: a line that moves ends the search's match and Find
// Selected's walk.
[[nodiscard]] Changes scroll_line(App& app, int direction);

// --- the search's commands
void find_command(App& app);
void search_again(App& app);
void search_down_command(App& app);
void search_up_command(App& app);
void search_down(App& app);
void search_up(App& app);
void goto_line_command(App& app);
void show_number_dialog(App& app);
std::optional<std::int32_t> accept_number_dialog(App& app);
// A right click on a row of the selected view offers that line in the master text.
void goto_master_line(App& app);
// The paging keys; a page that moves restarts Find Selected's walk.
void page_down(App& app);
void page_up(App& app);
void first_page(App& app);
void last_page(App& app);
void scroll_right(App& app);
void scroll_left(App& app);
// A left press on the main window: the paging zones.
void click_paging(App& app, Point at);
void wheel_scroll(App& app, const WheelTurn& turn);

// --- selection commands
// "Sorry, No Lines are Selected!", in a box whose caption is `prefix` + "Selected Lines".
void report_no_selection(App& app, const std::string& prefix);
// Edit > UnSelect All Lines...
void unselect_all_lines(App& app);
// The right-button marking, for the whole drag.
void select_by_right_drag(App& app);
// The Media menu: the items' checks, the cost and the whole strip.
void select_medium(App& app, int medium);
void view_selected_text(App& app);
void leave_selected_view(App& app);
void view_master_text(App& app);
void find_selected(App& app);
void copy_selected_lines(App& app);

// --- listing layouts and the user's medium
// View > Listing Layout's choice (nothing for Automatic), which holds for
// the run and recounts the marks when the layout changes.
void choose_layout(App& app, std::optional<ListingLayout> layout);
// Every marked line counted again by the layout, the totals drawn once a frame.
void recount_marked_lines(App& app);
// Size in Field...: the number dialog asks for the field; then the layout.
void size_in_field_command(App& app);
// Media > Other Medium...: the dialog, unless another program dialog is open.
void other_medium_command(App& app);

// --- marking from the keyboard and by the find text
// The line Insert acts on: the line gone to or moved on to, when it is on
// the page; else the current match's; else the page's top line.
int current_line(const App& app);
// Insert and Ctrl+Space: flips the current line's mark, then moves on to the next line.
void mark_current_line(App& app);
// Search > Select Matching Lines (or UnSelect): every line of the master
// text that holds the find text, with Match Case as set; the Find dialog
// first when there is no text.
void select_matching_lines(App& app, bool select);

// --- exit and error trap
// The program's own error numbers, of the error report and of a failed save.
inline constexpr int ERROR_RANGE = 201;
inline constexpr int ERROR_OUT_OF_MEMORY = 203;
inline constexpr int ERROR_UNEXPECTED = 217;
void exit_command(App& app);
[[noreturn]] void shut_down(App& app);
[[noreturn]] void error_trap(App& app, int code);
std::string error_report_text(int code);

}  // namespace tarvello
