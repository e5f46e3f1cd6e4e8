#include "support/app_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "frame/frame.h"
#include "master_text/master_text.h"

namespace tarvello::testing {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarvello-test-XXXXXX").string();
    char* made = ::mkdtemp(pattern.data());
    if (!made) throw std::runtime_error("mkdtemp failed");
    path_ = made;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::write(const std::string& name, const std::string& content) const {
    const std::string full = path_ + "/" + name;
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    return full;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string join_lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) {
        out += l;
        out += '\n';
    }
    return out;
}

std::string directory_line(const std::string& name, const std::string& ext, long size) {
    std::string line = name;
    line.resize(8, ' ');
    line += ' ';
    std::string e = ext;
    e.resize(3, ' ');
    return line + e + right_aligned(size, 10) + "  12-01-96   9:15a";
}

void mark_line(App& app, int line) {
    if (is_marked(app, line)) return;
    set_mark(app, line, true);
    update_totals_for_line(app, line);
}

void AppTest::SetUp() {
    platform.working_dir = temp.path();
    platform.cache_dir = temp.path() + "/cache";
    app = std::make_unique<App>(platform);
    start_up(*app, "");
}

std::string AppTest::load_text(const std::string& content, const std::string& name) {
    const std::string path = temp.write(name, content);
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

}  // namespace tarvello::testing
