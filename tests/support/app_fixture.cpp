/*
 * Runs a real App for tests. SetUp starts it on the platform member, the load helpers all go
 * through load_text and the app's own file loader, and the two checks compare the app's state with
 * pixels and with a fresh count.
 */
#include "support/app_fixture.h"

#include "app/commands.h"
#include "app/screen.h"
#include "master_text/master_text.h"

namespace tarvello::testing {

void mark_line(App& app, int line) {
    // The next call flips the mark, so a line already marked must not reach it.
    if (is_marked(app.selection, line)) return;
    show_changes(app, mark_changes(flip_mark(app.selection, app.totals, app.master, line)));
}

void AppTest::SetUp() {
    platform.working_dir = temp.path();
    platform.cache_dir = temp.path() + "/cache";
    app = std::make_unique<App>(platform);
    start_up(*app, "");
}

std::string AppTest::load_text(const std::string& content, const std::string& name) {
    const std::string path = temp.write(name, content);
    // The loader is given only the app, so the path has to be set first.
    app->master.master_path = path;
    load_master_file(*app);
    return path;
}

std::string AppTest::load_lines(const std::vector<std::string>& lines, const std::string& name) {
    return load_text(join_lines(lines), name);
}

std::string AppTest::load_numbered(int count) {
    std::string content;
    for (int i = 1; i <= count; ++i) content += "line " + std::to_string(i) + "\n";
    return load_text(content);
}

void AppTest::send(const Event& e) { dispatch_event(*app, e); }

bool AppTest::row_background_is(int row, int bg) const {
    // The cell's top-left pixel is background in every glyph of the font.
    return platform.pixel(3, 2 + row * 15) == platform.palette_entry(Surface::main, bg);
}

void AppTest::expect_totals_recount() const {
    int files = 0, plain = 0;
    std::int64_t bytes = 0;
    // last_line is itself a valid index, hence <=.
    for (int n = 0; n <= app->master.last_line; ++n) {
        if (!is_marked(app->selection, n)) continue;
        // A marked line without a file size counts as plain and adds no bytes.
        if (const auto size = file_size(get_line(app->master, n), app->totals.layout)) {
            ++files;
            bytes += *size;
        } else {
            ++plain;
        }
    }
    EXPECT_EQ(app->totals.selected_files, files);
    EXPECT_EQ(app->totals.selected_plain, plain);
    EXPECT_EQ(app->totals.selected_bytes, bytes);
}

}  // namespace tarvello::testing
