/*
 * Converts text between the program's bytes and QString, one character per byte for Windows-1252.
 */
#include "platform/qt/cp1252.h"

#include <QStringDecoder>

namespace tarvello {

QString from_cp1252(std::string_view bytes) {
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    for (unsigned char b : bytes) out += QChar(static_cast<char16_t>(cp1252_char(b)));
    return out;
}

std::string to_cp1252(const QString& text) {
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    // Goes by code points, so a character outside the 16-bit range becomes one '?' and not two.
    for (char32_t ch : text.toUcs4()) out += static_cast<char>(cp1252_byte(ch).value_or('?'));
    return out;
}

QString from_program_text(std::string_view bytes) {
    // Stateless makes a sequence cut off at the end an error: a text ending in a lone byte E9 is
    // read as Windows-1252.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (!utf8.hasError()) return text;
    return from_cp1252(bytes);
}

}  // namespace tarvello
