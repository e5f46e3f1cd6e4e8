// The line rule on any bytes: split_lines, LineReader over a file and
// read_text_file agree, and every line keeps to the rule.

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

    fuzzing::MemFile file(bytes);
    LineReader reader(file.fd());
    std::vector<std::string> read;
    std::string line;
    while (read.size() < split.size() + 1 && !reader.at_end()) {
        reader.read_line(line);
        read.push_back(line);
    }
    fuzzing::require(!reader.failed(), "read error on a memory file");
    fuzzing::require(read == split, "LineReader and split_lines differ");
    fuzzing::require(reader.consumed() <= static_cast<std::int64_t>(size), "consumed past the end");

    std::vector<std::string> from_file;
    int error = 0;
    fuzzing::require(read_text_file(file.path(), MAX_MASTER_LINES, from_file, error),
                     "read_text_file failed");
    fuzzing::require(from_file == split, "read_text_file and split_lines differ");
    return 0;
}
