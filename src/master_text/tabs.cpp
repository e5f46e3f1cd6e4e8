/*
 * Replaces tabs with blanks up to the next 8-cell stop, for one line or for a whole text. The
 * whole-text pass reads the master and fills a separate block, so the master stays as it was until
 * that block is handed over. The handover also sets the flag that stops the tab display from being
 * switched on again.
 */
#include <algorithm>

#include "master_text/master_text.h"
#include "platform/unicode.h"

namespace tarvello {

// Rebuilds the line, since every blank added shifts the stops after it. For "ab", a tab and "c",
// two cells are filled, so 8 - 2 = 6 blanks put "c" in cell 8. Outside UTF-8 each byte fills one
// cell, so the output's length is the column.
void expand_tabs(std::string& line, TextEncoding encoding) {
    if (line.find('\t') == std::string::npos) return;
    std::string out;
    out.reserve(line.size() + 16);
    if (encoding == TextEncoding::utf8) {
        // The stops are every 8 cells.
        std::size_t cells = 0;
        for (std::size_t at = 0; at < line.size();) {
            const Utf8Char ch = decode_utf8(line, at);
            if (ch.code == '\t') {
                const std::size_t blanks = TAB_WIDTH - cells % TAB_WIDTH;
                out.append(blanks, ' ');
                cells += blanks;
            } else {
                out.append(line, at, ch.length);
                cells += static_cast<std::size_t>(cell_width(ch.code));
            }
            at += ch.length;
        }
        line.swap(out);
        return;
    }
    for (char c : line) {
        if (c == '\t') {
            // 1 to 8 blanks to the next multiple of 8; a tab on a stop gives 8.
            out.append(TAB_WIDTH - out.size() % TAB_WIDTH, ' ');
        } else {
            out += c;
        }
    }
    line.swap(out);
}

TextEncoding encoding_of(std::string_view bytes) {
    return is_utf8_text(bytes) ? TextEncoding::utf8 : TextEncoding::windows_1252;
}

TextBlock expanded_text(const MasterText& m) {
    // The expanded text is a new block, made in one pass.
    TextBlock expanded;
    std::string line;
    expanded.reserve(m.text.used() + m.text.used() / 8, static_cast<std::size_t>(m.text.size()));
    // last_line is an index, hence the + 1; at -1 the loop copies nothing and the result is an
    // empty block.
    const int lines = std::min(m.last_line + 1, m.text.size());
    for (int i = 0; i < lines; ++i) {
        const std::string_view text = m.text.line(i);
        if (text.find('\t') == std::string_view::npos) {
            expanded.push_back(text);
            continue;
        }
        line.assign(text);
        expand_tabs(line, m.encoding);
        expanded.push_back(line);
    }
    return expanded;
}

void take_expanded_text(MasterText& m, TextBlock&& expanded) {
    m.text = std::move(expanded);
    m.tabs_expanded = true;
    m.display_tabs = false;
}

void flip_display_tabs(MasterText& m) {
    if (!m.tabs_expanded) m.display_tabs = !m.display_tabs;
}

}  // namespace tarvello
