// Tab expansion of any line: every tab becomes the blanks up to the next
// multiple of 8, every other byte stays in its order.

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string in(reinterpret_cast<const char*>(data), size);
    std::string out = in;
    tarvello::expand_tabs(out);
    std::string expected;
    for (char c : in) {
        if (c == '\t') expected.append(8 - expected.size() % 8, ' ');
        else expected += c;
    }
    tarvello::fuzzing::require(out == expected, "expand_tabs differs from the tab rule");
    return 0;
}
