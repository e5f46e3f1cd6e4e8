#include "headless/headless_platform.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace tarvello {

namespace {

// The twenty static colours of a 256-colour display; black between them.
Rgb standard_entry(int index) {
    static constexpr Rgb low[10] = {{0, 0, 0},       {128, 0, 0},    {0, 128, 0},   {128, 128, 0},
                                    {0, 0, 128},     {128, 0, 128},  {0, 128, 128}, {192, 192, 192},
                                    {192, 220, 192}, {166, 202, 240}};
    static constexpr Rgb high[10] = {{255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},
                                     {0, 255, 0},     {255, 255, 0},   {0, 0, 255},     {255, 0, 255},
                                     {0, 255, 255},   {255, 255, 255}};
    if (index >= 0 && index < 10) return low[index];
    if (index >= 246 && index < 256) return high[index - 246];
    return {};
}

}  // namespace

Rgb HeadlessPlatform::palette_entry(Surface s, int index) const {
    if (s == Surface::colour_panel) return standard_entry(index < 10 ? index : index + 236);
    return standard_entry(index);
}

int HeadlessPlatform::nearest_palette_index(Surface s, Rgb c) const {
    int best = 0;
    long best_distance = LONG_MAX;
    const int count = s == Surface::colour_panel ? 20 : 256;
    for (int i = 0; i < count; ++i) {
        const Rgb e = palette_entry(s, i);
        const long dr = e.r - c.r, dg = e.g - c.g, db = e.b - c.b;
        const long d = dr * dr + dg * dg + db * db;
        if (d < best_distance) {
            best_distance = d;
            best = i;
        }
    }
    return best;
}

Answer HeadlessPlatform::message_box(const std::string& text, const std::string& caption, Buttons buttons,
                                     Icon icon) {
    if (icon != Icon::question) {
        warned = true;
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    }
    return buttons == Buttons::yes_no || buttons == Buttons::yes_no_cancel ? Answer::yes : Answer::ok;
}

bool HeadlessPlatform::file_exists(const std::string& path) const {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool HeadlessPlatform::directory_exists(const std::string& path) const {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool HeadlessPlatform::is_executable(const std::string& path) const {
    return file_exists(path) && ::access(path.c_str(), X_OK) == 0;
}

std::string HeadlessPlatform::current_directory() const {
    char buffer[PATH_MAX];
    return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string("/");
}

std::string HeadlessPlatform::program_file_path() const {
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

std::string HeadlessPlatform::cache_directory() const {
    // Nothing is printed from here; the path is only named.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return std::string(xdg) + "/tarvello";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.cache/tarvello";
    return "/tmp";
}

std::optional<std::string> HeadlessPlatform::environment(const std::string& name) const {
    const char* value = std::getenv(name.c_str());
    return value ? std::optional<std::string>(value) : std::nullopt;
}

Date HeadlessPlatform::today() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace tarvello
