/*
 * Draws the colour help box on the main window and removes it through App, restoring either the
 * text page or the plain background.
 */
#include "frame/app.h"

namespace tarvello {

namespace {

constexpr Rect HELP_BOX{127, COLOUR_HELP_TOP, 508, 364};

}  // namespace

void show_colour_help(App& app) {
    Platform& p = app.platform;
    const Paint white(static_cast<std::uint8_t>(p.nearest_palette_index(Surface::main, {255, 255, 255})));
    const Paint black(static_cast<std::uint8_t>(p.nearest_palette_index(Surface::main, {0, 0, 0})));
    // The fill has to precede the frame and the text, since it covers the whole box.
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
    // hide_colour_help acts only when this flag is set, so it must be set whenever the box is
    // drawn.
    app.colour_dialog.colour_help_shown = true;
}

void hide_colour_help(App& app) {
    if (!app.colour_dialog.colour_help_shown) return;
    // The flag is cleared before either way of restoring the window, so a second call returns at
    // once.
    app.colour_dialog.colour_help_shown = false;
    // Rows of a loaded text lie under the box whatever its length; only an
    // empty window is plain background there.
    if (app.master.last_line > 25 || app.master.file_loaded) draw_page(app);
    else app.platform.fill_rect(Surface::main, HELP_BOX, app.colours.normal_bg);
}

}  // namespace tarvello
