#include "frame/app.h"

namespace tarvello {

namespace {

// Branch-free so the loop over a line vectorises: a-z and 0xE0-0xFE (0xF7
// included) lose 0x20, every other byte stays. No locale is consulted.
constexpr unsigned char fold_byte(unsigned char c) {
    const bool lower = static_cast<unsigned char>(c - 0x61) < 26;
    const bool accented = static_cast<unsigned char>(c - 0xE0) < 31;
    return static_cast<unsigned char>(c - ((lower | accented) ? 0x20 : 0));
}

static_assert(fold_byte('a') == 'A' && fold_byte('z') == 'Z' && fold_byte('{') == '{');
static_assert(fold_byte(0xE0) == 0xC0 && fold_byte(0xF7) == 0xD7 && fold_byte(0xFE) == 0xDE);
static_assert(fold_byte(0xFF) == 0xFF && fold_byte(0xDF) == 0xDF && fold_byte('A') == 'A');

}  // namespace

void fold_case(std::string& text) {
    auto* p = reinterpret_cast<unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) p[i] = fold_byte(p[i]);
}

std::string folded(std::string_view text) {
    std::string out(text);
    fold_case(out);
    return out;
}

}  // namespace tarvello
