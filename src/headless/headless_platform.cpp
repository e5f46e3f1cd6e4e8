#include "headless/headless_platform.h"

#include <climits>
#include <cstdio>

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

}  // namespace tarvello
