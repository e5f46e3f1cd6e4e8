// Re-select of any file against any master: the input is split into the
// master text and the saved file by its first two bytes.

#include "fuzz_support.h"

using namespace tarvello;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const std::size_t master_size = (data[0] | (data[1] << 8)) % (size - 2);
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
    fuzzing::MemFile master(bytes.substr(0, master_size));
    fuzzing::MemFile saved(bytes.substr(master_size));

    fuzzing::HeadlessPlatform platform;
    App app(platform);
    start_up(app, "");
    app.master.master_path = master.path();
    load_master_file(app);
    fuzzing::require(app.master.file_loaded, "master not loaded");
    // Some marks beforehand, the first byte says which.
    for (int line = 0; line <= app.master.last_line; line += 1 + data[0] % 7) {
        set_mark(app, line, true);
        update_totals_for_line(app, line);
    }
    // Match Case off folds both sides; the second byte says.
    app.search.match_case = (data[1] & 1) != 0;
    platform.file_answer = saved.path();
    dispatch_event(app, menu_event(3));
    fuzzing::require(!app.ended, "the program ended");
    fuzzing::require_page_in_range(app);
    for (int line = app.master.last_line + 1; line < app.master.last_line + 64 && line < MARK_BITS; ++line)
        fuzzing::require(!is_marked(app, line), "a mark past the last line");
    if (selected_count(app) <= MAX_LISTED) fuzzing::require_totals_recount(app);
    return 0;
}
