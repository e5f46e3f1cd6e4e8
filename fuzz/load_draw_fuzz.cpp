// Loading any bytes as the master text, then drawing and moving through it
// with the keys, tabs shown and expanded.

#include "fuzz_support.h"

using namespace tarvello;

namespace {

// Keys and commands the bytes at the start of the input choose from.
const Event& pick(std::uint8_t b) {
    static const std::vector<Event> events = {
        key_down_event(0x51), key_down_event(0x49), key_down_event(0x47), key_down_event(0x4F),
        key_down_event(0x48), key_down_event(0x50), key_down_event(0x4B), key_down_event(0x4D),
        menu_event(12),       menu_event(13),       paint_event(),        menu_event(24),
        menu_event(23),       char_event(' '),      char_event('S'),      char_event('B'),
    };
    return events[b % events.size()];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    fuzzing::MemFile file(bytes);
    fuzzing::HeadlessPlatform platform;
    App app(platform);
    start_up(app, "");
    app.master.master_path = file.path();
    load_master_file(app);
    fuzzing::require(app.master.file_loaded, "file not loaded");
    fuzzing::require(app.master.last_line == static_cast<int>(split_lines(bytes, MAX_MASTER_LINES).size()) - 1,
                     "line count differs from the line rule");
    fuzzing::require_page_in_range(app);
    // A few marks so the selected view has rows.
    for (int line = 0; line <= app.master.last_line && line < 40; line += 3) {
        set_mark(app, line, true);
        update_totals_for_line(app, line);
    }
    for (std::size_t i = 0; i < size && i < 24; ++i) {
        dispatch_event(app, pick(data[i]));
        fuzzing::require(!app.ended, "the program ended");
        fuzzing::require_page_in_range(app);
        for (int line = app.page.top_line; line <= app.page.bottom_line; ++line) row_text(app, line);
    }
    return 0;
}
