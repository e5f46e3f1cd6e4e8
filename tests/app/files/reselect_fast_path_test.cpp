// Re-select against the scans it replaces: a forward scan from the last place
// found, a backward scan from the end when that finds nothing (or only line
// 0), on random masters and saved files in order, shuffled and made up.
#include <algorithm>
#include <random>

#include "support/app_fixture.h"

namespace tarvello::testing {
namespace {

// The marked indexes run upwards, so two outcomes compare directly. Only the reference fills
// not_found; for the application that number is checked on the screen.
struct Outcome {
    std::vector<int> marked;
    int not_found = 0;
};

Outcome scan_reference(const std::vector<std::string>& master, const std::vector<std::string>& saved,
                       bool match_case) {
    const auto contains = [&](int line, const std::string& key) {
        const std::string& text = master[static_cast<std::size_t>(line)];
        return (match_case ? text : folded(text)).find(key) != std::string::npos;
    };
    const int last = static_cast<int>(master.size()) - 1;
    std::vector<bool> marks(master.size());
    Outcome out;
    int pos = 0;
    for (const std::string& line : saved) {
        // Only the first 69 bytes count; a longer saved line matches on that part.
        std::string key = line.substr(0, 69);
        if (!match_case) key = folded(key);
        // An empty key would be found in every line, so it is skipped without counting as not
        // found.
        if (key.empty()) continue;
        bool found = false;
        // Starts on the last hit itself, so a repeated saved line can find the same line again.
        for (int n = pos; n <= last; ++n) {
            pos = n;
            if (contains(n, key)) {
                found = true;
                break;
            }
        }
        if (found && pos > 0) {
            marks[static_cast<std::size_t>(pos)] = true;
            continue;
        }
        found = false;
        for (int n = last; n >= 0; --n) {
            pos = n;
            if (contains(n, key)) {
                found = true;
                break;
            }
        }
        if (found) {
            marks[static_cast<std::size_t>(pos)] = true;
        } else {
            // After a miss the next key searches from the top.
            pos = 0;
            ++out.not_found;
        }
    }
    for (int n = 0; n <= last; ++n)
        if (marks[static_cast<std::size_t>(n)]) out.marked.push_back(n);
    return out;
}

class ReselectFastPath : public AppTest {
protected:
    // Clears old marks, then queues both answers, because the command asks for them while it runs.
    Outcome run(const std::vector<std::string>& saved) {
        clear_selection(app->selection, app->totals);
        platform.box_answers.push_back(Answer::yes);
        platform.file_answers.push_back(temp.write("saved.txt", join_lines(saved)));
        choose(Command::reselect);
        Outcome out;
        for (int n = 0; n <= app->master.last_line; ++n)
            if (is_marked(app->selection, n)) out.marked.push_back(n);
        return out;
    }
    // The closing row stands just below the last report row.
    bool all_done_after(int not_found) const {
        // Each line not found takes one row of 15 pixels, and the row after 407 is the top one
        // again.
        int y = TEXT_TOP + 15;
        for (int i = 0; i < not_found; ++i) {
            y += 15;
            if (y > 407) y = TEXT_TOP;
        }
        std::string text = "  ALL DONE!  REDRAW THE SCREEN WITH 'VIEW:MASTER TEXT' OR PAGE UP/DN, ETC.";
        text.resize(79, ' ');
        return platform.shows_text(3, y, text, 251, 0);
    }
};

TEST_F(ReselectFastPath, MarksWhatTheScansMarkOnRandomTexts) {
    // The fixed seed repeats the same draws on each run.
    std::mt19937 random(1990);
    // Words that differ only in case, or contain one another, make keys match several lines and
    // make match_case matter.
    const std::string words[] = {"GAME", "game", "DISK", "\xe0t\xe9", "\xc0T\xc9", "  ",
                                 "1",    "12",   "123",  "A",         "a"};
    const auto draw_line = [&] {
        std::string line;
        // Zero parts give an empty line, which reaches the empty key rule.
        const std::size_t parts = random() % 12;
        for (std::size_t p = 0; p < parts; ++p) line += words[random() % std::size(words)];
        return line;
    };
    for (int round = 0; round < 24; ++round) {
        std::vector<std::string> master(1 + random() % 120);
        for (std::string& line : master) line = draw_line();
        load_lines(master);
        std::vector<std::string> saved;
        for (std::size_t n = random() % 3; n < master.size(); n += 1 + random() % 3)
            saved.push_back(master[n]);
        // Six rounds of each kind: in order, shuffled, made up, and with special lines at both
        // ends. No word has a "#", so made-up lines are never found.
        const int kind = round % 4;
        if (kind == 1) std::shuffle(saved.begin(), saved.end(), random);
        if (kind == 2)
            for (std::string& line : saved) line = draw_line() + "#";
        if (kind == 3) {
            saved.insert(saved.begin(), master.front());  // line 0 first: only the backward scan counts
            // In the drawn lines a G is always followed by an A, so this key is never found.
            saved.push_back(std::string(80, 'G'));
        }
        for (const bool match_case : {true, false}) {
            app->search.match_case = match_case;
            const Outcome expected = scan_reference(master, saved, match_case);
            const Outcome got = run(saved);
            ASSERT_EQ(got.marked, expected.marked) << "round " << round << " match case " << match_case;
            ASSERT_TRUE(all_done_after(expected.not_found))
                << "round " << round << " match case " << match_case;
            EXPECT_TRUE(app->search.search_key.empty());
        }
    }
}

}  // namespace
}  // namespace tarvello::testing
