// The number dialog's reading of any text: against a plain reference.

#include <limits>

#include "fuzz_support.h"

namespace {

// Skips blanks, takes one optional sign, then digits up to the first other character; no digits
// give 0. " -12x" reads as -12.
std::int64_t reference(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::int64_t v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        v = v * 10 + (text[i] - '0');
        // Capped at each digit so that no length of input overflows v; the cap is still far
        // outside 32 bits, so the clamp below gives the same limit.
        if (v > (std::int64_t{1} << 40)) v = std::int64_t{1} << 40;
    }
    if (negative) v = -v;
    if (v > std::numeric_limits<std::int32_t>::max()) v = std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min()) v = std::numeric_limits<std::int32_t>::min();
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    tarvello::fuzzing::require(tarvello::read_number(text) == reference(text), "read_number differs");
    return 0;
}
