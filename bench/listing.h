#pragma once
// The long listings the benchmarks time, made at run time (never stored):
// lines of 65 bytes and CR LF in the described layout, a name (the line's
// number in hexadecimal, so every line is its own), an extension, the size
// right-aligned in columns 13 to 22, date, time, a disk and two words.
// 1,000,000 lines are 67 MB, 16,000,000 are 1.07 GB.

#include <string>

namespace tarvello::bench {

inline constexpr int LONG_LINE_BYTES = 65;
inline constexpr int SAVED_BODY_LINES = 16185;

std::string long_listing_line(long i);
// Writes `lines` lines to `path` and, when `saved_path` is not empty, a file
// as Save Selected writes it, of 16190 lines: the header, an empty line,
// 16185 lines of the listing spread evenly over it in its order, an empty
// line, the total line and a final empty line. False when it cannot write.
bool write_long_listing(long lines, const std::string& path, const std::string& saved_path);

}  // namespace tarvello::bench
