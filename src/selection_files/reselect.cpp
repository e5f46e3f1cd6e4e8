#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "master_text/text_search.h"
#include "platform/files.h"
#include "selection_files/key_index.h"
#include "selection_files/selection_files.h"

namespace tarvello {

namespace {

std::string_view without_blanks(std::string_view s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(' ');
    return s.substr(first, last - first + 1);
}

// The clock is read every 16 lines: a reading costs some 20 ns, as much as
// matching a line, and 16 lines take a few microseconds, far less than a
// frame. A look at the keyboard per line would cost more than the matching.
constexpr int LINES_A_CLOCK_READING = 16;

// A saved file in another order than the master's marks lines all over the
// text, and each line's size is read from memory far away: the lines this
// many keys ahead are fetched while the current ones are matched.
constexpr int KEYS_AHEAD = 12;

}  // namespace

ReselectFile read_reselect_file(const std::string& path, TextBlock& lines, int most_lines) {
    bool missing = false;
    try {
        missing = !file_info(path);
    } catch (const FileError&) {
        // Any other failure to look is the read's to report.
    }
    if (missing) return {ReselectRead::not_found, {}};
    int error = 0;
    bool more = false;
    if (!read_text_file(path, static_cast<std::size_t>(most_lines), lines, error, &more)) {
        const std::string reason = error == EISDIR                     ? "This is a folder, not a text file."
                                   : error == EINVAL                   ? "This is not a regular file."
                                   : error == ERROR_CHANGED_BY_READING ? CHANGED_BY_READING
                                                                       : std::string(std::strerror(error));
        return {ReselectRead::cannot_open, reason};
    }
    return {more ? ReselectRead::too_long : ReselectRead::read, {}};
}

void start_reselect_report(SelectionFiles& f, const std::string& path) {
    f.reselect_file_title = path_after_last_slash(path);
    f.reselect_not_found = 0;
}

ReselectRun::ReselectRun(SelectionFiles& f, Selection& s, Totals& t, const MasterText& m,
                         const TextBlock& saved, bool fold, const PageView& page)
    : f_(f),
      s_(s),
      t_(t),
      m_(m),
      page_(page),
      keys_(static_cast<std::size_t>(saved.size())),
      rows_(static_cast<std::size_t>(row_of(page.page_bottom_y)) + 1, -1),
      report_y_(TEXT_TOP + page.line_height) {
    const int n = saved.size();
    if (fold) {
        std::size_t bytes = 0;
        for (int i = 0; i < n; ++i) bytes += std::min<std::size_t>(saved.line(i).size(), RESELECT_KEY_LENGTH);
        folded_keys_.resize(bytes);
    }
    for (std::size_t i = 0, at = 0; i < keys_.size(); ++i) {
        const std::string_view key = saved.line(static_cast<int>(i)).substr(0, RESELECT_KEY_LENGTH);
        if (!fold) {
            keys_[i] = key;
            continue;
        }
        char* into = folded_keys_.data() + at;
        for (std::size_t b = 0; b < key.size(); ++b)
            into[b] = static_cast<char>(FOLD_TABLE[static_cast<unsigned char>(key[b])]);
        keys_[i] = {into, key.size()};
        at += key.size();
    }
    index_.emplace(keys_, m.text, m.last_line + 1, fold);
}

bool ReselectRun::mark_found(int line) {
    if (is_marked(s_, line)) return false;
    set_mark(s_, line, true);
    s_.selection_changed = true;
    return tally_line(t_, s_, m_, line);
}

bool ReselectRun::run_until(InputState& clock, std::int64_t frame_end_us) {
    const int last_line = m_.last_line;
    const KeyIndex& index = *index_;
    const int n = static_cast<int>(keys_.size());
    // The loop works on copies, kept again when it stops.
    int pos = pos_;
    int report_y = report_y_;
    bool frame_ended = false;
    int i = next_;
    while (i < n) {
        const std::size_t k = static_cast<std::size_t>(i);
        if (i + KEYS_AHEAD < n) {
            const int ahead = index.likely_line(k + KEYS_AHEAD);
            if (ahead >= 0 && ahead <= last_line) {
                // The beginning of the line holds the size in every layout but the longest.
                const char* bytes = m_.text.data() + m_.text.start(ahead);
                __builtin_prefetch(bytes);
                __builtin_prefetch(bytes + 64);
            }
        }
        if (!keys_[k].empty()) {
            // Forward from pos; a match there on line 0 is not taken: the backward scan decides.
            const int forward = last_line >= pos ? index.first_from(k, pos) : -1;
            const int found = forward > 0 ? forward : index.last(k);
            if (found >= 0) {
                pos = found;
                if (mark_found(pos)) totals_stale_ = true;
            } else {
                pos = 0;
                rows_[static_cast<std::size_t>(row_of(report_y))] = i;
                ++f_.reselect_not_found;
                report_y += page_.line_height;
                if (report_y > page_.page_bottom_y) report_y = TEXT_TOP;
            }
        }
        ++i;
        if (i % LINES_A_CLOCK_READING == 0 && clock.now_us() >= frame_end_us) {
            frame_ended = true;
            break;
        }
    }
    next_ = i;
    pos_ = pos;
    report_y_ = report_y;
    return frame_ended;
}

ReportRows ReselectRun::take_report() {
    ReportRows report;
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        if (rows_[row] < 0) continue;
        report.rows.emplace_back(static_cast<int>(row),
                                 without_blanks(keys_[static_cast<std::size_t>(rows_[row])]));
        rows_[row] = -1;
    }
    if (totals_stale_) t_.cost_text = compute_cost(t_);
    report.totals = totals_stale_;
    totals_stale_ = false;
    return report;
}

}  // namespace tarvello
