#include "platform/qt/cp1252.h"

#include <QStringDecoder>

namespace tarvello {

namespace {

// 0x80-0x9F; the unassigned ones keep their own value.
// clang-format off
constexpr char16_t HIGH[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
// clang-format on

char16_t char_of(unsigned char b) { return b >= 0x80 && b < 0xA0 ? HIGH[b - 0x80] : char16_t{b}; }

}  // namespace

QString from_cp1252(std::string_view bytes) {
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    for (unsigned char b : bytes) out += QChar(char_of(b));
    return out;
}

std::optional<unsigned char> cp1252_byte(char32_t ch) {
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) return static_cast<unsigned char>(ch);
    for (int i = 0; i < 32; ++i)
        if (HIGH[i] == ch) return static_cast<unsigned char>(0x80 + i);
    return std::nullopt;
}

std::string to_cp1252(const QString& text) {
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (char32_t ch : text.toUcs4()) out += static_cast<char>(cp1252_byte(ch).value_or('?'));
    return out;
}

QString from_program_text(std::string_view bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (!utf8.hasError()) return text;
    return from_cp1252(bytes);
}

}  // namespace tarvello
