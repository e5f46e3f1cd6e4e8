// Writes the long listings the benchmarks time, at run time, in a second or
// two however long they are (they are never stored); see listing.h.
//
//   make_listing LINES PATH [SAVED_PATH]

#include <cstdio>
#include <cstdlib>

#include "listing.h"

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fputs("usage: make_listing LINES PATH [SAVED_PATH]\n", stderr);
        return 2;
    }
    const long lines = std::atol(argv[1]);
    if (lines <= 0 || !tarvello::bench::write_long_listing(lines, argv[2], argc == 4 ? argv[3] : "")) {
        std::fprintf(stderr, "make_listing: cannot write %s\n", argv[2]);
        return 2;
    }
    return 0;
}
