/*
 * Lays the help box over the main window and takes it off again, with colour_help_shown recording
 * whether it is there.
 */
#include "colour_dialog/colour_dialog.h"

namespace tarvello {

namespace {

constexpr Rect HELP_BOX{127, COLOUR_HELP_TOP, 508, 364};

}  // namespace

void show_colour_help(DrawingSurface& p, ColourDialog& d) {
    // The box lies on the main window, so its colours are looked up in that palette and not in the
    // panel's.
    const Paint white(static_cast<std::uint8_t>(p.nearest_palette_index(Surface::main, {255, 255, 255})));
    const Paint black(static_cast<std::uint8_t>(p.nearest_palette_index(Surface::main, {0, 0, 0})));
    p.fill_rect(Surface::main, HELP_BOX, white);
    p.frame_rect(Surface::main, HELP_BOX, black, 1);
    static constexpr struct {
        int y;
        const char* text;
    } lines[] = {
        {295, "Click One of Six Text Boxes.   Click on any Palette Color"},
        {311, "with the LEFT Button to set Character Color.   Use RIGHT"},
        {327, "Button to set Background Color.   Check the Now! box to"},
        {343, "Enable Instant Updating of Main Window Colors!"},
    };
    for (const auto& line : lines)
        p.draw_text(Surface::main, 136, line.y, line.text, black, white, Font::proportional);
    d.colour_help_shown = true;
}

Changes hide_colour_help(DrawingSurface& p, ColourDialog& d, const ColourScheme& live, bool page_under) {
    if (!d.colour_help_shown) return {};
    // Clearing the flag first makes a repeated call return empty changes.
    d.colour_help_shown = false;
    // normal_bg is already a main window index, so it needs no conversion from a panel position.
    if (!page_under) p.fill_rect(Surface::main, HELP_BOX, live.normal_bg);
    return {.page = page_under};
}

}  // namespace tarvello
