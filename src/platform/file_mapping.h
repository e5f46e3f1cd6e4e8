#pragma once
// A file's bytes mapped into memory, read-only and private, for texts too
// large to read in their time. A mapped file that is cut short under the
// program would make the next look at its lost pages end the program
// (SIGBUS); here such a look reads zeros instead, and the mapping remembers
// from where its pages were lost, so the program can tell the user and stop
// trusting them. Nothing else in the program changes for a mapping: its
// bytes are read like any others.

#include <cstddef>

namespace tarvello {

inline constexpr std::size_t NOT_CUT = static_cast<std::size_t>(-1);

// The first `length` bytes of the file open on `fd`, or null when the file
// cannot be mapped (then read it). `length` must be above 0.
char* map_file(int fd, std::size_t length);
// The same mapping made `length` long, perhaps at another place; null when
// it cannot grow, and then the old one stays as it was.
char* remap_file(char* data, std::size_t old_length, std::size_t length);
// Gives the mapping back; its first `keep` bytes may be kept instead (for a
// text that holds fewer bytes than were mapped).
void unmap_file(char* data, std::size_t length);
std::size_t shrink_mapping(char* data, std::size_t length, std::size_t keep);
// The offset in the mapping from which pages of the file were lost (a
// multiple of the page size), or NOT_CUT.
std::size_t mapping_cut_at(const char* data);

}  // namespace tarvello
