// Listing layouts: where a line of today's listings keeps its size, and
// which of its lines stand for files. Each layout reads the blank-separated
// fields of a line; the described layout alone reads columns 13 to 22.

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <limits>

#include "selection/selection.h"

namespace tarvello {

namespace {

constexpr std::int64_t INT64_TOP = std::numeric_limits<std::int64_t>::max();
constexpr int MAX_FIELDS = 12;
// The fields any layout looks at: two numbers, a mode, links, owner, group,
// size and a date at most.
constexpr int DETECT_FIELDS = 8;
// The first letter of a file mode: the file's type.
constexpr std::string_view MODE_TYPES = "-bcdlpsDCnM?";

// The first blank-separated fields of a line (blanks are spaces and tabs).
struct Fields {
    std::array<std::string_view, MAX_FIELDS> f{};
    int n = 0;
    std::string_view operator[](int i) const {
        return i < n ? f[static_cast<std::size_t>(i)] : std::string_view();
    }
};

bool is_blank(char c) { return c == ' ' || c == '\t'; }

Fields split_fields(std::string_view line, int wanted = MAX_FIELDS) {
    Fields out;
    std::size_t at = 0;
    const std::size_t n = line.size();
    while (out.n < wanted) {
        while (at < n && is_blank(line[at])) ++at;
        if (at >= n) break;
        const std::size_t from = at;
        while (at < n && !is_blank(line[at])) ++at;
        out.f[static_cast<std::size_t>(out.n++)] = line.substr(from, at - from);
    }
    return out;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool all_digits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return is_digit(c); });
}

bool equals_folded(std::string_view s, std::string_view lower) {
    if (s.size() != lower.size()) return false;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != lower[i]) return false;
    return true;
}

// Digits as an exact number; nothing past the 64-bit range.
std::optional<std::int64_t> exact(std::string_view digits) {
    std::int64_t value = 0;
    for (char c : digits) {
        if (value > (INT64_TOP - (c - '0')) / 10) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Digit groups of three after the first one to three, split by `sep`.
bool grouped(std::string_view s, char sep, std::string& digits) {
    digits.clear();
    std::size_t group = 0;
    bool first = true;
    for (char c : s) {
        if (c == sep) {
            if ((first && (group == 0 || group > 3)) || (!first && group != 3)) return false;
            first = false;
            group = 0;
        } else if (is_digit(c)) {
            digits += c;
            ++group;
        } else {
            return false;
        }
    }
    return !first && group == 3;
}

int unit_power(char c) {
    switch (c) {
        case 'K': return 1;
        case 'M': return 2;
        case 'G': return 3;
        case 'T': return 4;
        case 'P': return 5;
        case 'E': return 6;
        default: return 0;
    }
}

// A count of bytes with a unit suffix, powers of 1024, as ls -h and du -h
// print them ("12K", "3.4M", "1.2G", "2T"); the fraction is of the unit and
// the bytes are cut to whole ones.
std::optional<std::int64_t> with_unit(std::string_view s) {
    const int power = unit_power(s.back());
    if (power == 0) return std::nullopt;
    const std::string_view number = s.substr(0, s.size() - 1);
    const std::size_t dot = number.find('.');
    const std::string_view whole = number.substr(0, dot);
    const std::string_view fraction =
        dot == std::string_view::npos ? std::string_view() : number.substr(dot + 1);
    if (!all_digits(whole) || (dot != std::string_view::npos && !all_digits(fraction))) return std::nullopt;
    const long double bytes = std::strtold(std::string(number).c_str(), nullptr) * std::pow(1024.0L, power);
    if (!(bytes < static_cast<long double>(INT64_TOP))) return std::nullopt;
    return static_cast<std::int64_t>(bytes);
}

// Digits run together, grouped by `,` (or by `.` where a listing groups so),
// or with a unit.
std::optional<std::int64_t> size_token(std::string_view s, bool dot_groups = false) {
    if (s.empty()) return std::nullopt;
    if (all_digits(s)) return exact(s);
    std::string digits;
    if (grouped(s, ',', digits) || (dot_groups && grouped(s, '.', digits))) return exact(digits);
    return with_unit(s);
}

// A file mode as ls prints it: the type, nine permission letters, and a mark
// of an ACL or a security context.
bool is_mode(std::string_view s) {
    if (s.size() != 10 && !(s.size() == 11 && (s[10] == '.' || s[10] == '+' || s[10] == '@'))) return false;
    if (MODE_TYPES.find(s[0]) == std::string_view::npos) return false;
    for (std::size_t i = 1; i < 10; ++i)
        if (std::string_view("rwxsStTlL-").find(s[i]) == std::string_view::npos) return false;
    return true;
}

// Three numbers parted by `/`, `.` or `-`: 2024-01-15, 01/15/2024, 15.01.2024.
bool is_date(std::string_view s, bool iso_only) {
    int parts = 0, length = 0;
    char sep = 0;
    std::array<int, 3> lengths{};
    for (char c : s) {
        if (is_digit(c)) {
            if (++length > 4) return false;
        } else if (c == '-' || c == '/' || c == '.') {
            if (length == 0 || parts == 2 || (sep != 0 && c != sep)) return false;
            sep = c;
            lengths[static_cast<std::size_t>(parts++)] = length;
            length = 0;
        } else {
            return false;
        }
    }
    if (parts != 2 || length == 0) return false;
    lengths[2] = length;
    if (iso_only) return sep == '-' && lengths[0] == 4 && lengths[1] == 2 && lengths[2] == 2;
    return lengths[0] == 4 || lengths[2] == 4 || lengths[2] == 2;
}

// H:MM or HH:MM, with seconds and their fraction when `seconds` allows.
bool is_time(std::string_view s, bool seconds) {
    const std::size_t colon = s.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon > 2 || !all_digits(s.substr(0, colon)))
        return false;
    std::string_view rest = s.substr(colon + 1);
    if (rest.size() < 2 || !all_digits(rest.substr(0, 2))) return false;
    rest.remove_prefix(2);
    if (rest.empty()) return true;
    if (!seconds || rest[0] != ':' || rest.size() < 3 || !all_digits(rest.substr(1, 2))) return false;
    rest.remove_prefix(3);
    return rest.empty() || (rest[0] == '.' && all_digits(rest.substr(1)));
}

bool is_am_pm(std::string_view s) { return equals_folded(s, "am") || equals_folded(s, "pm"); }

// How a layout reads one line: not in its form at all, a line of its form
// that is no file (a folder, a link, a device, a total), or a file of a size.
struct Reading {
    bool in_form = false;
    std::optional<std::int64_t> size;
};

Reading plain_row() { return {true, std::nullopt}; }
Reading file_row(std::optional<std::int64_t> size) { return {true, size}; }

// ls -l, also with the inode (-i) and the blocks (-s) before the mode; the
// owner and the group (or one of them, -g and -o) before the size.
Reading read_ls(const Fields& f, int prefix_min, int prefix_max) {
    int i = 0;
    while (i < prefix_max && !is_mode(f[i]) &&
           (prefix_min == 2 ? all_digits(f[i]) : size_token(f[i]).has_value()))
        ++i;
    if (i < prefix_min || !is_mode(f[i]) || !all_digits(f[i + 1])) return {};
    // Size, a date of one to three fields and a name follow the owner.
    if (f.n < i + 6) return {};
    if (f[i][0] != '-') return plain_row();
    if (auto size = size_token(f[i + 4])) return file_row(size);
    if (auto size = size_token(f[i + 3])) return file_row(size);
    return {};
}

// tar -tvf: mode, owner/group, size, date, time, name.
Reading read_tar(const Fields& f) {
    if (f.n < 6 || !is_mode(f[0]) || f[1].find('/') == std::string_view::npos) return {};
    if (f[0][0] != '-') return plain_row();
    if (auto size = size_token(f[2])) return file_row(size);
    return {};
}

// The words a total line of unzip -l or 7z l puts after its sum: "2 files",
// "1 file, 1234 bytes".
bool is_count_of_files(const Fields& f, int from) {
    const std::string_view word = all_digits(f[from]) ? f[from + 1] : f[from];
    const std::string_view stem = word.substr(0, word.find(','));
    return equals_folded(stem, "file") || equals_folded(stem, "files");
}

// 7z l's attributes: D R H S A or a dot each.
bool is_7z_attributes(std::string_view s) {
    if (s.size() != 5) return false;
    for (std::size_t i = 0; i < 5; ++i)
        if (s[i] != "DRHSA"[i] && s[i] != '.') return false;
    return true;
}

// The size first, then the name: find -printf '%s %p', du -b (a tab after
// the size), rclone ls and lsl, gsutil ls -l, unzip -l; and 7z l's rows,
// whose date, time and attributes stand before it.
Reading read_size_first(const Fields& f) {
    if (f.n >= 5 && is_date(f[0], true) && is_time(f[1], true) && is_7z_attributes(f[2])) {
        if (f[2][0] == 'D') return plain_row();
        if (auto size = size_token(f[3])) return file_row(size);
        return {};
    }
    if (f.n < 2) return {};
    auto size = size_token(f[0]);
    if (!size) return {};
    if (is_count_of_files(f, 1)) return plain_row();
    return file_row(size);
}

// aws s3 ls --recursive: date, time, size, key.
Reading read_cloud(const Fields& f) {
    if (f.n < 4 || !is_date(f[0], true) || !is_time(f[1], true)) return {};
    if (auto size = size_token(f[2])) return file_row(size);
    return {};
}

// A Windows dir: date, time, AM or PM in some languages, then <DIR> or the
// size with thousands separators, then the name.
Reading read_windows(const Fields& f) {
    if (f.n < 4 || !is_date(f[0], false) || !is_time(f[1], false)) return {};
    const int at = is_am_pm(f[2]) ? 3 : 2;
    if (f.n < at + 2) return {};
    const std::string_view size = f[at];
    if (size.size() > 2 && size.front() == '<' && size.back() == '>') return plain_row();
    if (auto bytes = size_token(size, true)) return file_row(bytes);
    return {};
}

Reading read_field(std::string_view line, int field) {
    if (field < 1) return {};
    // Only as many fields as the number asks for are split.
    std::size_t at = 0;
    const std::size_t n = line.size();
    std::string_view piece;
    for (int k = 0; k < field; ++k) {
        while (at < n && is_blank(line[at])) ++at;
        if (at >= n) return {};
        const std::size_t from = at;
        while (at < n && !is_blank(line[at])) ++at;
        piece = line.substr(from, at - from);
    }
    if (auto size = size_token(piece)) return file_row(size);
    return plain_row();
}

Reading read_by(std::string_view line, const Fields& f, const ListingLayout& layout) {
    switch (layout.kind) {
        case LayoutKind::dos: {
            const std::int64_t size = size_field(line);
            return size >= 1 ? file_row(size) : plain_row();
        }
        case LayoutKind::ls: return read_ls(f, 0, 2);
        case LayoutKind::find_ls: return read_ls(f, 2, 2);
        case LayoutKind::tar: return read_tar(f);
        case LayoutKind::size_first: return read_size_first(f);
        case LayoutKind::cloud: return read_cloud(f);
        case LayoutKind::windows: return read_windows(f);
        case LayoutKind::field: return read_field(line, layout.field);
    }
    return {};
}

// Columns 13 to 22 hold a whole number whose last digit is in column 22,
// with a blank or the line's end after it: the size column of a directory
// listing. A number elsewhere in the columns (ls's link counts) is not one.
bool described_column_holds_size(std::string_view line) {
    constexpr std::size_t FROM = 12, LAST = 21;
    if (line.size() <= LAST || !is_digit(line[LAST])) return false;
    if (line.size() > LAST + 1 && !is_blank(line[LAST + 1])) return false;
    std::size_t at = LAST;
    while (at > FROM && is_digit(line[at - 1])) --at;
    if (at > FROM && (line[at - 1] == '-' || line[at - 1] == '+')) --at;
    while (at > FROM && is_blank(line[at - 1])) --at;
    return at == FROM;
}

struct NamedLayout {
    LayoutKind kind;
    const char* name;
    const char* label;
};
// In the order of the menu.
constexpr NamedLayout LAYOUT_NAMES[] = {
    {LayoutKind::dos, "dos", "DOS Directory, Size in Columns 13-22"},
    {LayoutKind::ls, "ls", "ls -l, ls -lR"},
    {LayoutKind::size_first, "size-first", "Size First: find, du, rclone, unzip"},
    {LayoutKind::find_ls, "find-ls", "find -ls"},
    {LayoutKind::tar, "tar", "tar -tvf"},
    {LayoutKind::cloud, "cloud", "Cloud: Date, Time, Size, Key"},
    {LayoutKind::windows, "windows", "Windows dir"},
};
// The layouts a load tries, in the order that names a text two of them read
// alike: the narrower first (find -ls is ls -l with two numbers before it).
constexpr LayoutKind DETECTED[] = {LayoutKind::find_ls, LayoutKind::tar, LayoutKind::cloud,
                                   LayoutKind::windows, LayoutKind::ls,  LayoutKind::size_first};

}  // namespace

const std::vector<ListingLayout>& listing_layouts() {
    static const std::vector<ListingLayout> all = [] {
        std::vector<ListingLayout> v;
        for (const NamedLayout& n : LAYOUT_NAMES) v.push_back({n.kind, 0});
        return v;
    }();
    return all;
}

std::string layout_name(const ListingLayout& layout) {
    if (layout.kind == LayoutKind::field) return "field:" + std::to_string(layout.field);
    for (const NamedLayout& n : LAYOUT_NAMES)
        if (n.kind == layout.kind) return n.name;
    return {};
}

std::string layout_label(const ListingLayout& layout) {
    if (layout.kind == LayoutKind::field) return "Size in Field " + std::to_string(layout.field);
    for (const NamedLayout& n : LAYOUT_NAMES)
        if (n.kind == layout.kind) return n.label;
    return {};
}

std::optional<ListingLayout> layout_of_name(std::string_view name) {
    if (name.rfind("field:", 0) == 0) {
        const std::string_view number = name.substr(6);
        const auto n = all_digits(number) && number.size() <= 4 ? exact(number) : std::nullopt;
        if (!n || *n < 1 || *n > MAX_SIZE_FIELD) return std::nullopt;
        return ListingLayout{LayoutKind::field, static_cast<int>(*n)};
    }
    for (const NamedLayout& n : LAYOUT_NAMES)
        if (name == n.name) return ListingLayout{n.kind, 0};
    return std::nullopt;
}

std::optional<std::int64_t> file_size(std::string_view line, const ListingLayout& layout) {
    if (layout.kind == LayoutKind::dos || layout.kind == LayoutKind::field)
        return read_by(line, {}, layout).size;
    return read_by(line, split_fields(line), layout).size;
}

std::optional<std::int64_t> read_size(std::string_view text) { return size_token(text); }

ListingLayout detect_layout(const TextBlock& text, int lines) {
    lines = std::min({lines, text.size(), DETECT_LINES});
    int nonblank = 0, described = 0;
    for (int i = 0; i < lines; ++i) {
        const std::string_view line = text.line(i);
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
        ++nonblank;
        described += described_column_holds_size(line);
    }
    // The described layout is the default: a text whose size columns carry
    // sizes keeps it, whatever else its lines may look like.
    const ListingLayout dos{};
    if (nonblank == 0 || described * 4 > nonblank) return dos;
    constexpr std::size_t N = std::size(DETECTED);
    std::array<int, N> files{}, in_form{};
    for (int i = 0; i < lines; ++i) {
        const std::string_view line = text.line(i);
        // Every layout's lines start with a number, a date or a file mode.
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos ||
            !(is_digit(line[first]) || MODE_TYPES.find(line[first]) != std::string_view::npos))
            continue;
        const std::string_view word = split_fields(line.substr(first), 1)[0];
        if (!is_mode(word) && !size_token(word) && !is_date(word, false)) continue;
        const Fields f = split_fields(line, DETECT_FIELDS);
        for (std::size_t k = 0; k < N; ++k) {
            const Reading r = read_by(line, f, {DETECTED[k], 0});
            in_form[k] += r.in_form;
            files[k] += r.size.has_value();
        }
    }
    // The layout that knows the most lines, its file lines and its other
    // rows; on a tie the earlier, narrower one.
    std::size_t best = 0;
    for (std::size_t k = 1; k < N; ++k)
        if (in_form[k] > in_form[best]) best = k;
    // Another layout only for a text it reads as files line after line (a
    // third of the lines at least, for the headers and totals of a short
    // listing), and in which the size columns hold (almost) none.
    if (files[best] == 0 || in_form[best] * 3 < nonblank || described * 50 > files[best]) return dos;
    return {DETECTED[best], 0};
}

void detect_text_layout(Totals& t, const TextBlock& text, int lines) {
    t.detected = detect_layout(text, lines);
    if (!t.layout_by_hand) t.layout = t.detected;
}

bool set_layout(Totals& t, std::optional<ListingLayout> layout) {
    t.layout_by_hand = layout.has_value();
    const ListingLayout next = layout.value_or(t.detected);
    const bool changed = next != t.layout;
    t.layout = next;
    return changed;
}

}  // namespace tarvello
