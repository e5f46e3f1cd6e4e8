// The text the page shows (the master's, or another block in its place),
// and the master file's name and folder as the dialogs offer them.

#include <utility>

#include "master_text/master_text.h"
#include "platform/platform.h"

namespace tarvello {

int exchange_text(MasterText& m, TextBlock& other, int last_line) {
    std::swap(m.text, other);
    return std::exchange(m.last_line, last_line);
}

void release_text(MasterText& m) { m.text.clear(); }

const std::string& offer_master_field(MasterText& m) {
    m.master_path = reduced_file_field(m.master_path, "*.*");
    m.previous_path = m.master_path;
    return m.master_path;
}

void restore_master_field(MasterText& m) { m.master_path = m.previous_path; }

void name_master_file(MasterText& m, std::string path) { m.master_path = std::move(path); }

void set_browse_dir(MasterText& m, std::string dir) { m.browse_dir = std::move(dir); }

void set_whole_files(MasterText& m, bool on) { m.whole_files = on; }

void note_lost_from(MasterText& m, std::size_t offset) { m.lost_from = offset; }

}  // namespace tarvello
