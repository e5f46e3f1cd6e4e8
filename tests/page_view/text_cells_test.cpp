#include <gtest/gtest.h>

#include "page_view/page_view.h"
#include "platform/unicode.h"

namespace tarvello::testing {
namespace {

const std::string CAFE = "caf\xC3\xA9";                                         // café
const std::string NIHONGO = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E";             // 日本語, six cells
const std::string MOSKVA = "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0";  // Москва
const std::string EMOJI = "\xF0\x9F\x8E\xB5";                                   // a musical note, two cells

TEST(TextCells, WideCharactersTakeTwoCellsAndMarksNone) {
    EXPECT_EQ(utf8_cells(CAFE), 4);
    EXPECT_EQ(utf8_cells(NIHONGO), 6);
    EXPECT_EQ(utf8_cells(EMOJI), 2);
    EXPECT_EQ(utf8_cells("e\xCC\x81"), 1);  // e and a combining acute
    EXPECT_EQ(utf8_cells(MOSKVA), 6);
    // 79 cells from a column: a wide character cut by an edge leaves a blank.
    EXPECT_EQ(cells_from("a" + NIHONGO, 2, 5), " \xE6\x9C\xAC\xE8\xAA\x9E");
    EXPECT_EQ(cells_from(NIHONGO, 0, 5), "\xE6\x97\xA5\xE6\x9C\xAC ");
    EXPECT_EQ(cells_from("e\xCC\x81x", 0, 3), "e\xCC\x81x ");
}

}  // namespace
}  // namespace tarvello::testing
