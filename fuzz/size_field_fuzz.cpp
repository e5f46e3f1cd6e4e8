// The size column of any line.

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const std::int64_t value = tarvello::size_field(line);
    // Only columns 13 to 22 count: what follows them changes nothing.
    if (size > 22)
        tarvello::fuzzing::require(tarvello::size_field(line.substr(0, 22)) == value,
                                   "bytes after column 22 changed the size");
    return 0;
}
