// Writes the long listings the benchmarks time, at run time, in a second or
// two however long they are (they are never stored):
//
//   make_listing LINES PATH [SAVED_PATH]
//
// LINES lines of 65 bytes and CR LF in the described layout: a name (the
// line's number in hexadecimal, so every line is its own), an
// extension, the size right-aligned in columns 13 to 22, date, time, a disk
// and two words (1,000,000 lines are 67 MB, 16,000,000 are 1.07 GB). With
// SAVED_PATH, also a file as Save Selected writes it, of 16190 lines: the
// header, an empty line, 16185 lines of the listing spread evenly over it in
// its order, an empty line, the total line and a final empty line.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int LINE_BYTES = 65;
constexpr int SAVED_BODY = 16185;

const char* const EXTS[] = {"TXT", "EXE", "COM", "ZIP", "DOC", "GIF", "WAV", "DAT"};
const char* const WORDS[] = {"shareware", "version", "update", "for", "windows",
                             "dos",       "demo",    "full",   "game"};

std::string listing_line(long i) {
    char text[160];
    const long size = 100 + (i * 7919) % 2'000'000;
    std::snprintf(text, sizeof text, "%08lX %s%10ld  12-01-96   9:15a  disk%05ld %s %s%65s", i, EXTS[i % 8],
                  size, i / 1000, WORDS[i % 9], WORDS[(i / 9) % 9], "");
    return std::string(text, LINE_BYTES);
}

bool write_all(std::FILE* f, const std::string& text) {
    return std::fwrite(text.data(), 1, text.size(), f) == text.size();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fputs("usage: make_listing LINES PATH [SAVED_PATH]\n", stderr);
        return 2;
    }
    const long lines = std::atol(argv[1]);
    std::FILE* out = std::fopen(argv[2], "wb");
    if (!out || lines <= 0) {
        std::fprintf(stderr, "make_listing: cannot write %s\n", argv[2]);
        return 2;
    }
    std::string chunk;
    chunk.reserve(std::size_t{1} << 22);
    const long step = lines / SAVED_BODY > 0 ? lines / SAVED_BODY : 1;
    std::vector<std::string> saved = {"Selections from: LISTING.TXT  Date: 12-21-2026", ""};
    for (long i = 0; i < lines; ++i) {
        const std::string line = listing_line(i);
        chunk += line;
        chunk += "\r\n";
        if (i % step == step / 2 && saved.size() < SAVED_BODY + 2) saved.push_back(line);
        if (chunk.size() >= (std::size_t{1} << 22) - 128) {
            if (!write_all(out, chunk)) return 2;
            chunk.clear();
        }
    }
    if (!write_all(out, chunk) || std::fclose(out) != 0) return 2;
    if (argc == 4) {
        saved.insert(saved.end(), {"", "     Total:   1234567  Cost: $ 30.00  Files: 9999", ""});
        std::FILE* s = std::fopen(argv[3], "wb");
        if (!s) return 2;
        for (const std::string& line : saved)
            if (!write_all(s, line + "\r\n")) return 2;
        if (std::fclose(s) != 0) return 2;
    }
    return 0;
}
