/*
 * Puts real files on disk for tests and reads them back byte for byte, and builds the text that
 * goes into them.
 */
#include "support/test_files.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/files.h"

namespace tarvello::testing {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarvello-test-XXXXXX").string();
    // mkdtemp writes the final name over the X's in pattern, so it needs a writable buffer, and
    // path_ must copy the result before pattern goes.
    char* made = ::mkdtemp(pattern.data());
    if (!made) throw std::runtime_error("mkdtemp failed");
    path_ = made;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code form reports failure without a filesystem exception, which must not leave a
    // destructor.
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::write(const std::string& name, const std::string& content) const {
    const std::string full = path_ + "/" + name;
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    return full;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string read_whole_file(const std::string& path) {
    const InputFile file = open_for_reading(path);
    std::string data;
    // The size only reserves memory; the loop reads until the end, whatever length that gives.
    data.reserve(static_cast<std::size_t>(file.info().size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(file.fd(), buffer, sizeof buffer);
        if (n > 0) data.append(buffer, static_cast<std::size_t>(n));
        else if (n == 0) return data;
        else if (errno != EINTR) throw FileError(errno, "reading");
    }
}

std::string join_lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) {
        out += l;
        out += '\n';
    }
    return out;
}

std::string directory_line(const std::string& name, const std::string& ext, long size) {
    constexpr std::size_t SIZE_COLUMNS = 10;
    std::string line = name;
    // Cuts or pads to 8 columns; a space and 3 for the extension follow, so the size starts at
    // column 13.
    line.resize(8, ' ');
    line += ' ';
    std::string e = ext;
    e.resize(3, ' ');
    // As a listing shows a size too wide for its column: its last digits.
    std::string digits = std::to_string(size);
    // 12345678901 becomes 2345678901. This also keeps the unsigned subtraction below from wrapping
    // round.
    if (digits.size() > SIZE_COLUMNS) digits.erase(0, digits.size() - SIZE_COLUMNS);
    return line + e + std::string(SIZE_COLUMNS - digits.size(), ' ') + digits + "  12-01-96   9:15a";
}

}  // namespace tarvello::testing
