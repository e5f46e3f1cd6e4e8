// The size column of any line, and every layout's reading of it.

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const std::int64_t value = tarvello::size_field(line);
    // Only columns 13 to 22 count: what follows them changes nothing.
    if (size > 22)
        tarvello::fuzzing::require(tarvello::size_field(line.substr(0, 22)) == value,
                                   "bytes after column 22 changed the size");
    // The described layout's file lines are those whose size is 1 or more.
    const auto dos = tarvello::file_size(line, tarvello::ListingLayout{});
    tarvello::fuzzing::require(dos.has_value() == (value >= 1) && (!dos || *dos == value),
                               "the described layout disagrees with the size column");
    for (const tarvello::ListingLayout& layout : tarvello::listing_layouts()) {
        const auto read = tarvello::file_size(line, layout);
        tarvello::fuzzing::require(!read || *read >= 0, "a layout read a negative size");
    }
    for (int field = 1; field <= 12; ++field)
        tarvello::fuzzing::require(
            tarvello::file_size(line, {tarvello::LayoutKind::field, field}).value_or(0) >= 0,
            "a field read a negative size");
    // The layout of the line as a text of its own, and of its lines.
    const tarvello::TextBlock text = tarvello::split_block(line, 64);
    tarvello::detect_layout(text, text.size());
    return 0;
}
