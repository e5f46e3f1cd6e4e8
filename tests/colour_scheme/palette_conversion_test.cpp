/*
 * Checks the conversion between palette positions and colour indexes in both directions against
 * fixed tables, for 16 and 256 colours, then as a round trip.
 */
#include <gtest/gtest.h>

#include "colour_scheme/colour_scheme.h"

namespace tarvello::testing {
namespace {

TEST(PaletteConversion, PositionsAndIndexesByDisplay) {
    // position, colours, index
    const std::vector<std::tuple<int, int, int>> to_index = {
        {0, 256, 0}, {9, 256, 9}, {10, 256, 246}, {15, 256, 251}, {19, 256, 255},
        {0, 16, 0},  {9, 16, 9},  {10, 16, 10},   {15, 16, 15},   {19, 16, 19},
    };
    // With 256 colours, positions from 10 up land at the top of the palette: 10 + 236 = 246. With
    // 16 they stay unchanged.
    for (const auto& [position, colours, index] : to_index)
        EXPECT_EQ(position_to_index(position, colours), index) << position << " on " << colours;

    // index, colours, position
    const std::vector<std::tuple<int, int, int>> to_position = {
        {0, 256, 0},     {19, 256, 19},   {246, 256, 10}, {251, 256, 15}, {255, 256, 19}, {20, 256, 40},
        {100, 256, 120}, {235, 256, 255}, {15, 16, 15},   {19, 16, 19},   {20, 16, 0},    {255, 16, 0},
    };
    // Not one-to-one: with 256 colours, 19 and 255 both give 19. Index 100 moves up 20 to 120;
    // with 16, indexes 20 and 255 fall back to 0.
    for (const auto& [index, colours, position] : to_position)
        EXPECT_EQ(index_to_position(index, colours), position) << index << " on " << colours;

    // Every swatch comes back to its own position.
    for (int colours : {16, 256})
        for (int p = 0; p < 20; ++p) EXPECT_EQ(index_to_position(position_to_index(p, colours), colours), p);
}

}  // namespace
}  // namespace tarvello::testing
