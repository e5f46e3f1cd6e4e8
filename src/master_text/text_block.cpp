#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "master_text/master_text.h"

namespace tarvello {

namespace {

// Below this a mapping saves nothing worth a system call.
constexpr std::size_t MAP_AT_LEAST = std::size_t{1} << 20;

}  // namespace

void TextBlock::Release::operator()(char* p) const {
    if (mapped > 0) ::munmap(p, mapped);
    else delete[] p;
}

TextBlock::TextBlock(const TextBlock& other)
    : used_(other.used_), capacity_(other.used_), entries_(other.entries_) {
    if (used_ > 0) {
        bytes_ = std::unique_ptr<char[], Release>(new char[used_], Release{0});
        std::memcpy(bytes_.get(), other.bytes_.get(), used_);
    }
}

TextBlock::TextBlock(TextBlock&& other) noexcept
    : bytes_(std::move(other.bytes_)),
      used_(std::exchange(other.used_, 0)),
      capacity_(std::exchange(other.capacity_, 0)),
      entries_(std::move(other.entries_)) {
    other.entries_.clear();
}

TextBlock& TextBlock::operator=(TextBlock&& other) noexcept {
    if (this != &other) {
        bytes_ = std::move(other.bytes_);
        used_ = std::exchange(other.used_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
        entries_ = std::move(other.entries_);
        other.entries_.clear();
    }
    return *this;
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

void TextBlock::grow(std::size_t bytes, bool for_read) {
    if (bytes <= capacity_) return;
    if (bytes > OFFSET_MASK) throw std::length_error("text block too large");
    std::unique_ptr<char[], Release> more;
    if (for_read && bytes >= MAP_AT_LEAST) {
        void* p =
            ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (p != MAP_FAILED) more = std::unique_ptr<char[], Release>(static_cast<char*>(p), Release{bytes});
    }
    // new char[] leaves the bytes untouched, so pages are first touched by
    // the copy that fills them.
    if (!more) more = std::unique_ptr<char[], Release>(new char[bytes], Release{0});
    if (used_ > 0) std::memcpy(more.get(), bytes_.get(), used_);
    bytes_ = std::move(more);
    capacity_ = bytes;
}

void TextBlock::reserve(std::size_t bytes, std::size_t lines) {
    grow(bytes);
    entries_.reserve(lines + 1);
}

void TextBlock::reserve_to_read(std::size_t bytes, std::size_t lines) {
    grow(bytes, true);
    entries_.reserve(lines + 1);
}

char* TextBlock::room(std::size_t bytes) {
    grow(bytes, true);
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
