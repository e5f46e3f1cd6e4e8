#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "master_text/master_text.h"

namespace tarvello {

TextBlock::TextBlock(const TextBlock& other)
    : used_(other.used_), capacity_(other.used_), entries_(other.entries_) {
    if (used_ > 0) {
        bytes_.reset(new char[used_]);
        std::memcpy(bytes_.get(), other.bytes_.get(), used_);
    }
}

TextBlock& TextBlock::operator=(const TextBlock& other) {
    if (this != &other) *this = TextBlock(other);
    return *this;
}

bool operator==(const TextBlock& a, const TextBlock& b) {
    if (a.size() != b.size()) return false;
    for (int n = 0; n < a.size(); ++n)
        if (a.line(n) != b.line(n)) return false;
    return true;
}

int TextBlock::line_at(std::size_t offset) const {
    // The first entry past the offset belongs to the line after it.
    const auto after = std::upper_bound(entries_.begin() + 1, entries_.end(), offset,
                                        [](std::size_t o, std::uint32_t e) { return o < (e & OFFSET_MASK); });
    return static_cast<int>(after - entries_.begin()) - 1;
}

void TextBlock::clear() {
    bytes_.reset();
    used_ = capacity_ = 0;
    std::vector<std::uint32_t>().swap(entries_);
}

void TextBlock::grow(std::size_t bytes) {
    if (bytes <= capacity_) return;
    if (bytes > OFFSET_MASK) throw std::length_error("text block too large");
    // new char[] leaves the bytes untouched, so pages are first touched by
    // the read or the copy that fills them.
    std::unique_ptr<char[]> more(new char[bytes]);
    if (used_ > 0) std::memcpy(more.get(), bytes_.get(), used_);
    bytes_ = std::move(more);
    capacity_ = bytes;
}

void TextBlock::reserve(std::size_t bytes, std::size_t lines) {
    grow(bytes);
    entries_.reserve(lines + 1);
}

char* TextBlock::room(std::size_t bytes) {
    grow(bytes);
    return bytes_.get() + used_;
}

void TextBlock::add_line(std::size_t end, std::size_t next) {
    if (entries_.empty()) entries_.push_back(0);
    const auto gap = static_cast<std::uint32_t>(next - end);  // 0 to 2 bytes of line end
    entries_.push_back(static_cast<std::uint32_t>(next) | (gap << OFFSET_BITS));
}

void TextBlock::push_back(std::string_view text) {
    // A read block may hold bytes past its last line; the new line follows that line.
    if (!entries_.empty()) used_ = entries_.back() & OFFSET_MASK;
    const std::size_t need = used_ + text.size();
    if (need > capacity_) grow(std::max(need, std::min<std::size_t>(capacity_ * 2 + 4096, OFFSET_MASK)));
    if (!text.empty()) std::memcpy(bytes_.get() + used_, text.data(), text.size());
    used_ += text.size();
    add_line(used_, used_);
}

}  // namespace tarvello
