#include <gtest/gtest.h>

#include "master_text/master_text.h"

namespace tarvello::testing {
namespace {

const std::string CAFE = "caf\xC3\xA9";                              // café
const std::string NIHONGO = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E";  // 日本語, six cells

TEST(TextEncoding, ValidUtf8WithBytesAbove127IsUtf8AndEveryOtherTextWindowsLatin) {
    EXPECT_EQ(encoding_of("plain ASCII\n"), TextEncoding::windows_1252);
    EXPECT_EQ(encoding_of(CAFE + "\n" + NIHONGO + "\n"), TextEncoding::utf8);
    EXPECT_EQ(encoding_of("caf\xE9\n"), TextEncoding::windows_1252);
    // One byte of Windows-1252 among UTF-8 makes the whole text Windows-1252.
    EXPECT_EQ(encoding_of(std::string(100000, 'a') + CAFE + "M\xFCller"), TextEncoding::windows_1252);
    EXPECT_EQ(encoding_of("\xED\xA0\x80"), TextEncoding::windows_1252);  // a surrogate
    EXPECT_EQ(encoding_of("\xC0\xAF"), TextEncoding::windows_1252);      // an overlong form
}

}  // namespace
}  // namespace tarvello::testing
