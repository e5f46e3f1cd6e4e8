/*
 * Keeps a text as one run of bytes plus a table of 32-bit line entries, whose offsets count from a
 * 64-bit base held for each group of lines. A text of n lines has n + 1 entries, the extra one
 * marking where the next line would start; an empty text has none. The bytes may sit on the heap,
 * in anonymous memory or in a mapped file, and the recorded kind decides how they are freed, grown
 * and trimmed. Growing or remapping can move them, so pointers and views taken earlier do not
 * outlast it.
 */
#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

#include "master_text/master_text.h"
#include "platform/file_mapping.h"

namespace tarvello {

namespace {

// Below this a mapping saves nothing worth a system call.
constexpr std::size_t MAP_AT_LEAST = std::size_t{1} << 20;

// Gives null on failure: the entries turn that into bad_alloc, while the text's bytes fall back to
// the heap. With populate the pages are faulted in at once, which suits a buffer about to be
// filled.
void* anonymous_mapping(std::size_t bytes, bool populate) {
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | (populate ? MAP_POPULATE : 0), -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}

}  // namespace

// --- the entries

LineEntries::LineEntries(const LineEntries& other) {
    set_capacity(other.size_);
    if (other.size_ > 0) std::memcpy(data_, other.data_, other.size_ * sizeof *data_);
    size_ = other.size_;
}

LineEntries& LineEntries::operator=(const LineEntries& other) {
    // The copy is complete before the old array is dropped, so a failed allocation leaves this
    // object unchanged.
    if (this != &other) *this = LineEntries(other);
    return *this;
}

LineEntries::LineEntries(LineEntries&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)),
      mapped_(std::exchange(other.mapped_, false)) {}

LineEntries& LineEntries::operator=(LineEntries&& other) noexcept {
    if (this != &other) {
        clear();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
        mapped_ = std::exchange(other.mapped_, false);
    }
    return *this;
}

LineEntries::~LineEntries() { clear(); }

void LineEntries::clear() {
    // munmap needs the mapped length, so capacity_ must always match the mapping's real size.
    if (mapped_) ::munmap(data_, capacity_ * sizeof *data_);
    else delete[] data_;
    data_ = nullptr;
    size_ = capacity_ = 0;
    mapped_ = false;
}

void LineEntries::grow(std::size_t at_least) {
    // Doubling: a large array moves its pages, never copies them.
    set_capacity(std::max({at_least, capacity_ * 2, std::size_t{64}}));
}

void LineEntries::set_capacity(std::size_t n) {
    if (n == capacity_) return;
    const std::size_t bytes = n * sizeof *data_;
    if (n == 0) {
        clear();
        return;
    }
    // At 4 bytes an entry, the mapped form starts at 262144 entries. An array already mapped is
    // resized by the kernel, while one crossing that size in either direction is copied below.
    if (bytes >= MAP_AT_LEAST && mapped_) {
        void* p = ::mremap(data_, capacity_ * sizeof *data_, bytes, MREMAP_MAYMOVE);
        if (p == MAP_FAILED) throw std::bad_alloc();
        data_ = static_cast<std::uint32_t*>(p);
        capacity_ = n;
        return;
    }
    std::uint32_t* more = nullptr;
    bool more_mapped = false;
    if (bytes >= MAP_AT_LEAST) {
        more = static_cast<std::uint32_t*>(anonymous_mapping(bytes, false));
        if (!more) throw std::bad_alloc();
        // The entries of a long text are written once each, in order: in
        // 2 MiB pages that is one fault where there were 512, some 50 ms of
        // the 200 a 1 GB load took. Only advice: refused, it is 4 KiB pages.
        (void)::madvise(more, bytes, MADV_HUGEPAGE);
        more_mapped = true;
    } else {
        more = new std::uint32_t[n];
    }
    // Taken before clear(), which zeroes size_. A smaller capacity cuts the entries to the first
    // n.
    const std::size_t kept = std::min(size_, n);
    if (kept > 0) std::memcpy(more, data_, kept * sizeof *data_);
    clear();
    data_ = more;
    size_ = kept;
    capacity_ = n;
    mapped_ = more_mapped;
}

// --- the block

TextBlock::TextBlock(const TextBlock& other)
    : used_(other.used_),
      capacity_(other.used_),
      entries_(other.entries_),
      bases_(other.bases_),
      group_base_(other.group_base_) {
    // The copy gets a heap buffer of exactly used_ bytes whatever the source's kind, so a copy of
    // a mapped file no longer depends on the mapping.
    if (used_ > 0) {
        bytes_ = new char[used_];
        held_ = used_;
        kind_ = Kind::heap;
        std::memcpy(bytes_, other.bytes_, used_);
    }
}

TextBlock::TextBlock(TextBlock&& other) noexcept
    : bytes_(std::exchange(other.bytes_, nullptr)),
      used_(std::exchange(other.used_, 0)),
      capacity_(std::exchange(other.capacity_, 0)),
      held_(std::exchange(other.held_, 0)),
      kind_(std::exchange(other.kind_, Kind::none)),
      entries_(std::move(other.entries_)),
      bases_(std::move(other.bases_)),
      group_base_(std::exchange(other.group_base_, 0)) {
    // A moved-from vector has no guaranteed content, and bases left behind would not fit the
    // emptied entries.
    other.bases_.clear();
}

TextBlock& TextBlock::operator=(TextBlock&& other) noexcept {
    if (this != &other) {
        release();
        bytes_ = std::exchange(other.bytes_, nullptr);
        used_ = std::exchange(other.used_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
        held_ = std::exchange(other.held_, 0);
        kind_ = std::exchange(other.kind_, Kind::none);
        entries_ = std::move(other.entries_);
        bases_ = std::move(other.bases_);
        group_base_ = std::exchange(other.group_base_, 0);
        other.bases_.clear();
    }
    return *this;
}

TextBlock& TextBlock::operator=(const TextBlock& other) {
    if (this != &other) *this = TextBlock(other);
    return *this;
}

TextBlock::~TextBlock() { release(); }

// group_base_ repeats the last element of bases_, so the two must change together.
void TextBlock::new_group(std::size_t offset) {
    bases_.push_back(offset);
    group_base_ = offset;
}

void TextBlock::group_too_long() { throw std::length_error("a group of lines spans more than 1 GiB"); }

// Compares line by line, so bytes outside the lines and differences in storage kind do not count.
bool operator==(const TextBlock& a, const TextBlock& b) {
    if (a.size() != b.size()) return false;
    for (int n = 0; n < a.size(); ++n)
        if (a.line(n) != b.line(n)) return false;
    return true;
}

int TextBlock::line_at(std::size_t offset) const {
    // The first entry past the offset belongs to the line after it; it lies
    // in the last group whose first entry is not past it, or starts the next.
    const auto group = std::upper_bound(bases_.begin(), bases_.end(), std::uint64_t{offset});
    if (group == bases_.begin()) return 0;
    const std::size_t g = static_cast<std::size_t>(group - bases_.begin()) - 1;
    const std::size_t first = g << LINE_GROUP_BITS;
    const std::size_t last = std::min(entries_.size(), first + GROUP_MASK + 1);
    const std::size_t relative = offset - static_cast<std::size_t>(bases_[g]);
    const auto after = std::upper_bound(entries_.begin() + first, entries_.begin() + last, relative,
                                        [](std::size_t o, std::uint32_t e) { return o < (e & OFFSET_MASK); });
    return static_cast<int>(after - entries_.begin()) - 1;
}

// Frees the bytes but leaves used_, capacity_ and the entries alone, so each caller must set those
// itself.
void TextBlock::release() {
    switch (kind_) {
        case Kind::heap: delete[] bytes_; break;
        case Kind::anonymous: ::munmap(bytes_, held_); break;
        case Kind::file: unmap_file(bytes_, held_); break;
        case Kind::none: break;
    }
    bytes_ = nullptr;
    held_ = 0;
    kind_ = Kind::none;
}

void TextBlock::clear() {
    release();
    used_ = capacity_ = 0;
    entries_.clear();
    // Swapping with an empty vector gives the memory back, which clear() on the vector would not.
    std::vector<std::uint64_t>().swap(bases_);
    group_base_ = 0;
}

void TextBlock::grow(std::size_t bytes, bool for_read) {
    // A mapped file is never written: more room means a copy of its own.
    if (bytes <= capacity_ && kind_ != Kind::file) return;
    // A mapped file gets here even when the request is smaller than its content, and the copy
    // below needs room for all used bytes.
    bytes = std::max(bytes, used_);
    char* more = nullptr;
    Kind kind = Kind::heap;
    if (for_read && bytes >= MAP_AT_LEAST) {
        more = static_cast<char*>(anonymous_mapping(bytes, true));
        if (more) kind = Kind::anonymous;
    }
    // new char[] leaves the bytes untouched, so pages are first touched by
    // the copy that fills them.
    if (!more) more = new char[bytes];
    if (used_ > 0) std::memcpy(more, bytes_, used_);
    const std::size_t used = used_;
    release();
    bytes_ = more;
    held_ = bytes;
    kind_ = kind;
    used_ = used;
    capacity_ = bytes;
}

// One entry more than the lines, for the closing one.
void TextBlock::reserve(std::size_t bytes, std::size_t lines) {
    grow(bytes);
    entries_.reserve(lines + 1);
}

void TextBlock::reserve_to_read(std::size_t bytes, std::size_t lines) {
    grow(bytes, true);
    entries_.reserve(lines + 1);
}

// The pointer holds until the block next grows, and used_ is not advanced here.
char* TextBlock::room(std::size_t bytes) {
    grow(bytes, true);
    return bytes_ + used_;
}

// The text must not be a view into this block, because growing frees the old bytes before the new
// line is copied.
void TextBlock::push_back(std::string_view text) {
    // A read block may hold bytes past its last line; the new line follows that line.
    if (!entries_.empty()) used_ = next(size() - 1);
    const std::size_t need = used_ + text.size();
    // Doubling keeps repeated appends cheap, and the 4096 gets an empty block started: capacities
    // run 0, 4096, 12288 for short lines.
    if (need > capacity_ || kind_ == Kind::file) grow(std::max(need, capacity_ * 2 + 4096));
    if (!text.empty()) std::memcpy(bytes_ + used_, text.data(), text.size());
    used_ += text.size();
    // No line-end bytes are stored, so the line's end and the next line's start are the same
    // offset.
    add_line(used_, used_);
}

// The old content goes first, so a failed mapping leaves an empty block. On success the bytes are
// there but no lines are entered yet.
bool TextBlock::map_file(int fd, std::size_t length) {
    clear();
    char* p = tarvello::map_file(fd, length);
    if (!p) return false;
    bytes_ = p;
    held_ = used_ = capacity_ = length;
    kind_ = Kind::file;
    return true;
}

// On failure the present mapping and its lengths stay in force. On success the address may differ,
// while the line entries, being offsets, still hold.
bool TextBlock::remap_file(std::size_t length) {
    if (kind_ != Kind::file) return false;
    char* p = tarvello::remap_file(bytes_, held_, length);
    if (!p) return false;
    bytes_ = p;
    held_ = used_ = capacity_ = length;
    return true;
}

std::size_t TextBlock::cut_at() const { return kind_ == Kind::file ? mapping_cut_at(bytes_) : NOT_CUT; }

void TextBlock::keep(int lines, std::size_t bytes) {
    lines = std::clamp(lines, 0, size());
    entries_.shrink_to(lines == 0 ? 0 : static_cast<std::size_t>(lines) + 1);
    // Rounds up to whole groups: a full group of entries needs one base, one entry more needs two,
    // and none needs none.
    bases_.resize((entries_.size() + GROUP_MASK) >> LINE_GROUP_BITS);
    // Lines added later are measured from the last base that remains.
    group_base_ = bases_.empty() ? 0 : static_cast<std::size_t>(bases_.back());
    used_ = std::min(used_, bytes);
}

void TextBlock::trim() {
    entries_.trim();
    bases_.shrink_to_fit();
    const std::size_t keep = entries_.empty() ? 0 : next(size() - 1);
    used_ = std::min(used_, keep);
    // Less than 4096 bytes of slack is not worth giving back: with 10000 held, 6000 in use stays
    // as it is and 5904 is trimmed.
    if (kind_ == Kind::none || keep + 4096 > held_) return;
    // Handled apart, as a mapping cannot be resized to zero bytes.
    if (keep == 0) {
        release();
        used_ = capacity_ = 0;
        return;
    }
    if (kind_ == Kind::file) {
        held_ = capacity_ = shrink_mapping(bytes_, held_, keep);
    } else if (kind_ == Kind::anonymous) {
        // Without MREMAP_MAYMOVE the block shrinks in place, so bytes_ stays valid; if refused,
        // the old size simply remains.
        void* p = ::mremap(bytes_, held_, keep, 0);
        if (p != MAP_FAILED) held_ = capacity_ = keep;
    } else {
        // Allocated before the old buffer is freed, so a throw here loses no text.
        char* exact = new char[keep];
        std::memcpy(exact, bytes_, keep);
        delete[] bytes_;
        bytes_ = exact;
        held_ = capacity_ = keep;
    }
}

// Counts capacity rather than use, and leaves out a mapped file's bytes, which are backed by the
// file.
std::size_t TextBlock::own_memory() const {
    return (kind_ == Kind::file ? 0 : held_) + entries_.capacity() * sizeof(std::uint32_t) +
           bases_.capacity() * sizeof(std::uint64_t);
}

}  // namespace tarvello
