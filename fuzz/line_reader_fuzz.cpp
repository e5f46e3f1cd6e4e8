// The line rule on any bytes: split_lines, split_block, LineReader over a
// file read or mapped, a line or many at a time, and read_text_file agree,
// and every line keeps to the rule.

#include <fcntl.h>

#include <cstring>

#include "fuzz_support.h"

using namespace tarvello;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> split = split_lines(bytes, MAX_MASTER_LINES);

    std::size_t stored = 0;
    for (const std::string& line : split) {
        fuzzing::require(line.size() <= static_cast<std::size_t>(MAX_LINE_CHARS),
                         "line longer than 261 bytes");
        fuzzing::require(line.find('\n') == std::string::npos, "line feed kept in a line");
        stored += line.size();
    }
    fuzzing::require(stored <= size, "more bytes stored than given");

    const auto lines_of = [](const TextBlock& text) {
        std::vector<std::string> lines;
        for (int n = 0; n < text.size(); ++n) lines.emplace_back(text.line(n));
        return lines;
    };
    fuzzing::require(lines_of(split_block(bytes, MAX_MASTER_LINES)) == split,
                     "split_block and split_lines differ");

    // The size the reader is told may be wrong (a file that grows or shrinks).
    fuzzing::MemFile file(bytes);
    const std::int64_t hints[] = {static_cast<std::int64_t>(size), 0, static_cast<std::int64_t>(size / 2),
                                  static_cast<std::int64_t>(size) * 3};
    const std::size_t limit = split.size() + 1;
    for (const std::int64_t hint : hints) {
        for (const std::size_t map_from : {MAP_FROM, std::size_t{1}}) {
            ::lseek(file.fd(), 0, SEEK_SET);
            TextBlock text;
            LineReader reader(file.fd(), hint, limit, text, map_from);
            // One line at a time, or many in steps the first byte chooses.
            const std::size_t step = size > 0 ? 1 + data[0] % 97 : 1;
            while (static_cast<std::size_t>(text.size()) < limit && !reader.at_end()) {
                if (map_from == 1) reader.read_lines(limit, step);
                else reader.read_line();
            }
            fuzzing::require(!reader.failed(), "read error on a memory file");
            fuzzing::require(lines_of(text) == split, "LineReader and split_lines differ");
            fuzzing::require(reader.consumed() <= static_cast<std::int64_t>(size), "consumed past the end");
        }
    }

    std::vector<std::string> from_file;
    int error = 0;
    fuzzing::require(read_text_file(file.path(), MAX_MASTER_LINES, from_file, error),
                     "read_text_file failed");
    fuzzing::require(from_file == split, "read_text_file and split_lines differ");
    return 0;
}
