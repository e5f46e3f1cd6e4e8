/*
 * Builds a listing from line numbers alone, so a given line count yields the same bytes each run.
 * Lines gather in a chunk that is written out as it fills, while evenly spaced ones are set aside
 * in memory. The optional second file is written from those only after the first has closed
 * without error.
 */
#include "listing.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace tarvello::bench {

namespace {

const char* const EXTS[] = {"TXT", "EXE", "COM", "ZIP", "DOC", "GIF", "WAV", "DAT"};
const char* const WORDS[] = {"shareware", "version", "update", "for", "windows",
                             "dos",       "demo",    "full",   "game"};

}  // namespace

std::string long_listing_line(long i) {
    char text[160];
    const long size = 100 + (i * 7919) % 2'000'000;
    std::snprintf(text, sizeof text, "%08lX %s%10ld  12-01-96   9:15a  disk%05ld %s %s%65s", i, EXTS[i % 8],
                  size, i / 1000, WORDS[i % 9], WORDS[(i / 9) % 9], "");
    return std::string(text, LONG_LINE_BYTES);
}

namespace {

bool write_all(std::FILE* f, const std::string& text) {
    return std::fwrite(text.data(), 1, text.size(), f) == text.size();
}

}  // namespace

bool write_long_listing(long lines, const std::string& path, const std::string& saved_path) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    std::string chunk;
    chunk.reserve(std::size_t{1} << 22);
    const long step = lines / SAVED_BODY_LINES > 0 ? lines / SAVED_BODY_LINES : 1;
    std::vector<std::string> saved = {"Selections from: LISTING.TXT  Date: 12-21-2026", ""};
    for (long i = 0; i < lines; ++i) {
        const std::string line = long_listing_line(i);
        chunk += line;
        chunk += "\r\n";
        if (i % step == step / 2 && saved.size() < SAVED_BODY_LINES + 2) saved.push_back(line);
        // A line adds 67 bytes, less than the 128 held back, so the chunk never outgrows its
        // reserve.
        if (chunk.size() >= (std::size_t{1} << 22) - 128) {
            if (!write_all(out, chunk)) {
                std::fclose(out);
                return false;
            }
            chunk.clear();
        }
    }
    if (!write_all(out, chunk) || std::fclose(out) != 0) return false;
    if (saved_path.empty()) return true;
    saved.insert(saved.end(), {"", "     Total:   1234567  Cost: $ 30.00  Files: 9999", ""});
    std::FILE* s = std::fopen(saved_path.c_str(), "wb");
    if (!s) return false;
    for (const std::string& line : saved)
        if (!write_all(s, line + "\r\n")) {
            std::fclose(s);
            return false;
        }
    return std::fclose(s) == 0;
}

}  // namespace tarvello::bench
