#pragma once
// Files a test writes and reads back: a temporary folder, a whole file read,
// lines joined, and a line of a directory listing.

#include <string>
#include <vector>

namespace tarvello::testing {

// A folder removed with everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    // Writes `content` to path()/name and returns the full path.
    std::string write(const std::string& name, const std::string& content) const;

private:
    std::string path_;
};

std::string read_file(const std::string& path);
// The whole content of a regular file, opened as the program opens a file to
// read; a FileError when it cannot be.
std::string read_whole_file(const std::string& path);
// Lines joined with "\n" (and a final one).
std::string join_lines(const std::vector<std::string>& lines);
// A directory-listing line: name, extension, the size right-aligned in columns 13 to 22.
std::string directory_line(const std::string& name, const std::string& ext, long size);

}  // namespace tarvello::testing
