#pragma once
// The numbers the program and the window system exchange, by name: a
// dialog's default and Esc items, the characters and scan codes of the bound
// keys, and the palette indexes of the standard colours. The program's
// dialogs are numbered by their owners (FIND_DIALOG and the others).

#include <cstdint>

namespace tarvello {

// A program dialog's default button and Esc come as menu items 1 and 2 of its window.
inline constexpr int DIALOG_DEFAULT_ITEM = 1;
inline constexpr int DIALOG_ESCAPE_ITEM = 2;

// The typed characters that are bound besides letters.
inline constexpr unsigned char ENTER_CHAR = 13;
inline constexpr unsigned char ESCAPE_CHAR = 27;
inline constexpr unsigned char SPACE_CHAR = 32;

// PC scan codes of the keys bound as they go down. The grey cursor keys share
// theirs with the keypad digits without Num Lock.
enum class ScanCode : int {
    f1 = 0x3B,
    f2 = 0x3C,
    f3 = 0x3D,
    f4 = 0x3E,
    f5 = 0x3F,
    f6 = 0x40,
    f7 = 0x41,
    home = 0x47,
    up = 0x48,
    page_up = 0x49,
    left = 0x4B,
    right = 0x4D,
    end = 0x4F,
    down = 0x50,
    page_down = 0x51,
    insert = 0x52,
};

constexpr int scan_code_value(ScanCode s) { return static_cast<int>(s); }

// Where a 256-colour display's system palette holds the twenty standard
// colours: ten at the bottom, ten at the top.
namespace palette {
inline constexpr std::uint8_t BLACK = 0;
inline constexpr std::uint8_t DARK_RED = 1;
inline constexpr std::uint8_t DARK_GREEN = 2;
inline constexpr std::uint8_t DARK_YELLOW = 3;
inline constexpr std::uint8_t DARK_BLUE = 4;
inline constexpr std::uint8_t DARK_MAGENTA = 5;
inline constexpr std::uint8_t DARK_CYAN = 6;
inline constexpr std::uint8_t LIGHT_GREY = 7;
inline constexpr std::uint8_t MONEY_GREEN = 8;
inline constexpr std::uint8_t SKY_BLUE = 9;
inline constexpr std::uint8_t CREAM = 246;
inline constexpr std::uint8_t MEDIUM_GREY = 247;
inline constexpr std::uint8_t DARK_GREY = 248;
inline constexpr std::uint8_t RED = 249;
inline constexpr std::uint8_t GREEN = 250;
inline constexpr std::uint8_t YELLOW = 251;
inline constexpr std::uint8_t BLUE = 252;
inline constexpr std::uint8_t MAGENTA = 253;
inline constexpr std::uint8_t CYAN = 254;
inline constexpr std::uint8_t WHITE = 255;
}  // namespace palette

}  // namespace tarvello
