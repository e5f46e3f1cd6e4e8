/*
 * Checks conversion between byte strings and QString: Windows-1252 both ways, and program text
 * that may be in either encoding.
 */
#include <gtest/gtest.h>

#include "platform/qt/cp1252.h"

namespace tarvello {
namespace {

TEST(Cp1252, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    // Includes 0x81, 0x8D, 0x8F, 0x90 and 0x9D, which Windows-1252 leaves undefined; they too must
    // come back unchanged.
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(to_cp1252(from_cp1252(all)), all);
}

TEST(Cp1252, UpperHalfIsWindowsLatin) {
    const QString text = from_cp1252("\x80\x93\x94\xE9\x9F");
    EXPECT_EQ(text, QString::fromUtf8("\u20AC\u201C\u201D\u00E9\u0178"));
}

TEST(Cp1252, CharactersWithoutAByteBecomeQuestionMarks) {
    // One question mark per character, not per UTF-8 byte.
    EXPECT_EQ(to_cp1252(QString::fromUtf8("a\u0416b\u4E2D")), "a?b?");
    EXPECT_FALSE(cp1252_byte(0x0416).has_value());
    EXPECT_EQ(cp1252_byte(0x2122), static_cast<unsigned char>(0x99));
}

TEST(ProgramText, Utf8NamesAreReadAsUtf8AndOtherBytesAsWindowsLatin) {
    EXPECT_EQ(from_program_text("/home/u/listes/\xC3\xA9t\xC3\xA9.txt"),
              QString::fromUtf8("/home/u/listes/\u00E9t\u00E9.txt"));
    // 0xE9 followed by a quote is not valid UTF-8, so the Windows-1252 reading applies.
    EXPECT_EQ(from_program_text("\"caf\xE9\""), QString::fromUtf8("\"caf\u00E9\""));
    EXPECT_EQ(from_program_text("Text Not Found!"), QStringLiteral("Text Not Found!"));
}

}  // namespace
}  // namespace tarvello
