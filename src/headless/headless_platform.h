#pragma once
// A platform without a window, for whole-process runs from the command line
// and for the fuzz targets. Drawing goes nowhere, no key is ever pressed, the
// file dialogs return the one file they were given, and the display holds the
// twenty standard colours of a 256-colour palette. The options default to the
// command's needs; the fuzzers seal it off from the machine and check what it
// is asked to do.

#include <map>
#include <optional>
#include <string>

#include "platform/null_platform.h"

namespace tarvello {

struct HeadlessOptions {
    // machine: the machine's own files, folders, clock and programs.
    // sealed: nothing exists and nothing is started (a program "started" is
    // gone at once), so no input can reach the machine.
    enum class System { machine, sealed };
    System system = System::machine;
    // The answer to a Yes/No question (Yes/No/Cancel: Yes, or else Cancel),
    // and to a box that offers OK and Cancel.
    Answer yes_no = Answer::yes;
    Answer ok_cancel = Answer::ok;
    // A box other than a question is noted on stderr.
    bool note_boxes = true;
    // Everything drawn must start on its surface; anything else aborts.
    bool check_drawing = false;
    // The error trap ("Program Error!") is never the answer to any input: it aborts.
    bool abort_on_error_box = false;
    // Program dialogs are kept with their controls' texts, so they can be
    // found and answered; otherwise none is ever open.
    bool track_dialogs = false;
    // The date the clock gives, in place of the system's.
    std::optional<Date> today;
};

class HeadlessPlatform final : public NullPlatform {
public:
    explicit HeadlessPlatform(HeadlessOptions options = {}) : options_(options) {}

    // The file the next Open or Save dialog returns (none: the dialog is cancelled).
    std::optional<std::string> chosen_file;
    // A box other than a question was shown: something went wrong.
    bool warned = false;

    // --- drawing surface
    void draw_text(Surface s, int x, int y, std::string_view text, Paint fg, Paint bg, Font font) override;
    void draw_cells(Surface s, int x, int y, std::string_view cells, Paint fg, Paint bg) override;
    void fill_rect(Surface s, Rect r, Paint paint) override;
    void frame_rect(Surface s, Rect r, Paint paint, int width) override;
    void draw_line(Surface s, int x1, int y1, int x2, int y2, Paint paint) override;
    Rgb palette_entry(Surface s, int index) const override;
    int nearest_palette_index(Surface s, Rgb colour) const override;

    // --- standard dialogs
    Answer message_box(const std::string& text, const std::string& caption, Buttons buttons,
                       Icon icon) override;
    std::optional<std::string> open_file_dialog(const FileDialogSpec&) override { return chosen_file; }
    std::optional<std::string> save_file_dialog(const FileDialogSpec&) override { return chosen_file; }

    // --- program dialogs (with track_dialogs)
    void create_dialog(const DialogSpec& request) override;
    bool dialog_exists(int number) const override;
    void destroy_dialog(int number) override;
    std::string control_text(int number, int id) const override;
    void set_control_text(int number, int id, const std::string& text) override;
    std::size_t dialogs_shown() const { return dialogs_.size(); }
    // The lowest number of an open dialog; 0 when none is open.
    int first_dialog() const { return dialogs_.empty() ? 0 : dialogs_.begin()->first; }

    // --- system services
    bool file_exists(const std::string& path) const override;
    bool directory_exists(const std::string& path) const override;
    bool is_executable(const std::string& path) const override;
    std::string current_directory() const override;
    std::string program_file_path() const override;
    std::string cache_directory() const override;
    std::optional<std::string> environment(const std::string& name) const override;
    Date today() const override;
    std::string find_program(const std::string& name) const override;
    bool start_program(const std::string& program, const std::optional<std::string>& argument) override;
    std::optional<std::int64_t> memory_available() const override;

private:
    bool machine() const { return options_.system == HeadlessOptions::System::machine; }
    void on_surface(Surface s, int x, int y) const;

    HeadlessOptions options_;
    std::map<int, std::map<int, std::string>> dialogs_;
};

}  // namespace tarvello
