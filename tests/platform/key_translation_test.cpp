/*
 * Feeds key events, as Qt describes them, to translate_key() and checks the scan code and the
 * character that come back. A table of cases drives one parameterised test, and a separate test
 * covers keys pressed with Alt, which give no result at all. A key that types nothing still gives
 * a stroke, just one without a character.
 */
#include <gtest/gtest.h>

#include "platform/qt/key_translation.h"

namespace tarvello {
namespace {

// What Qt reports for a key (code, modifiers, text) and what is expected of it. A scan code of 0
// stands in the rows whose key has none, such as the euro sign.
struct KeyCase {
    // Becomes part of the test's name, so it must be unique and hold only letters and digits.
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    int scan;
    int character;  // -1: types nothing
};

class KeyTranslation : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyTranslation, GivesScanCodeAndCharacter) {
    const KeyCase& c = GetParam();
    const auto stroke = translate_key(c.key, c.modifiers, c.text);
    ASSERT_TRUE(stroke.has_value());
    EXPECT_EQ(stroke->scan_code, c.scan);
    // An absent character and character 0 are different things, hence -1 in the table. The cast
    // keeps codes above 127, such as 0xE9, positive.
    if (c.character < 0) EXPECT_FALSE(stroke->character.has_value());
    else EXPECT_EQ(stroke->character, static_cast<unsigned char>(c.character));
}

const Qt::KeyboardModifiers NONE = Qt::NoModifier;
// Qt sets this flag for the keypad, and it is the only thing that tells the keypad's 8 from the
// one in the top row.
const Qt::KeyboardModifiers PAD = Qt::KeypadModifier;
const Qt::KeyboardModifiers SHIFT = Qt::ShiftModifier;
const Qt::KeyboardModifiers CTRL = Qt::ControlModifier;

// The text Qt sends is not always followed. Escape and P come out right without any, and Delete's
// 0x7f is dropped. Ctrl+S gives 19, the letter's place in the alphabet, while Ctrl+5 types
// nothing. Other characters go through code page 1252: the euro sign becomes 0x80, and U+0416,
// which has no byte there, gives a stroke with neither scan code nor character.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTranslation,
    ::testing::Values(
        KeyCase{"Escape", Qt::Key_Escape, NONE, "\x1b", 0x01, 27},
        KeyCase{"EscapeWithoutText", Qt::Key_Escape, NONE, "", 0x01, 27},
        KeyCase{"Enter", Qt::Key_Return, NONE, "\r", 0x1C, 13},
        KeyCase{"KeypadEnter", Qt::Key_Enter, PAD, "\r", 0x1C, 13},
        KeyCase{"Space", Qt::Key_Space, NONE, " ", 0x39, 32},
        KeyCase{"Backspace", Qt::Key_Backspace, NONE, "\b", 0x0E, 8},
        KeyCase{"Tab", Qt::Key_Tab, NONE, "\t", 0x0F, 9}, KeyCase{"Digit1", Qt::Key_1, NONE, "1", 0x02, '1'},
        KeyCase{"Digit0", Qt::Key_0, NONE, "0", 0x0B, '0'},
        KeyCase{"LetterF", Qt::Key_F, NONE, "f", 0x21, 'f'},
        KeyCase{"ShiftedG", Qt::Key_G, SHIFT, "G", 0x22, 'G'},
        KeyCase{"LetterQ", Qt::Key_Q, NONE, "q", 0x10, 'q'},
        KeyCase{"LetterM", Qt::Key_M, NONE, "m", 0x32, 'm'},
        KeyCase{"LetterWithoutText", Qt::Key_P, NONE, "", 0x19, 'p'},
        KeyCase{"F1", Qt::Key_F1, NONE, "", 0x3B, -1}, KeyCase{"F2", Qt::Key_F2, NONE, "", 0x3C, -1},
        KeyCase{"F7", Qt::Key_F7, NONE, "", 0x41, -1}, KeyCase{"F10", Qt::Key_F10, NONE, "", 0x44, -1},
        KeyCase{"F11", Qt::Key_F11, NONE, "", 0x57, -1}, KeyCase{"F12", Qt::Key_F12, NONE, "", 0x58, -1},
        KeyCase{"Home", Qt::Key_Home, NONE, "", 0x47, -1}, KeyCase{"Up", Qt::Key_Up, NONE, "", 0x48, -1},
        KeyCase{"PageUp", Qt::Key_PageUp, NONE, "", 0x49, -1},
        KeyCase{"Left", Qt::Key_Left, NONE, "", 0x4B, -1},
        KeyCase{"Right", Qt::Key_Right, NONE, "", 0x4D, -1}, KeyCase{"End", Qt::Key_End, NONE, "", 0x4F, -1},
        KeyCase{"Down", Qt::Key_Down, NONE, "", 0x50, -1},
        KeyCase{"PageDown", Qt::Key_PageDown, NONE, "", 0x51, -1},
        KeyCase{"Insert", Qt::Key_Insert, NONE, "", 0x52, -1},
        // Ctrl+Space stands for Insert and types no Space.
        KeyCase{"ControlSpaceAsInsert", Qt::Key_Space, CTRL, " ", 0x52, -1},
        KeyCase{"Keypad0AsInsert", Qt::Key_Insert, PAD, "", 0x52, -1},
        KeyCase{"Keypad0WithNumLock", Qt::Key_0, PAD, "0", 0x52, -1},
        KeyCase{"DeleteTypesNothing", Qt::Key_Delete, NONE, "\x7f", 0x53, -1},
        // Without Num Lock the keypad sends cursor keys with the keypad flag.
        KeyCase{"Keypad7AsHome", Qt::Key_Home, PAD, "", 0x47, -1},
        KeyCase{"Keypad8AsUp", Qt::Key_Up, PAD, "", 0x48, -1},
        KeyCase{"Keypad3AsPageDown", Qt::Key_PageDown, PAD, "", 0x51, -1},
        KeyCase{"Keypad5AsClear", Qt::Key_Clear, PAD, "", 0x4C, -1},
        // With Num Lock the digits keep the same codes and type nothing.
        KeyCase{"Keypad8WithNumLock", Qt::Key_8, PAD, "8", 0x48, -1},
        KeyCase{"Keypad7WithNumLock", Qt::Key_7, PAD, "7", 0x47, -1},
        KeyCase{"Keypad9WithNumLock", Qt::Key_9, PAD, "9", 0x49, -1},
        KeyCase{"Keypad4WithNumLock", Qt::Key_4, PAD, "4", 0x4B, -1},
        KeyCase{"Keypad6WithNumLock", Qt::Key_6, PAD, "6", 0x4D, -1},
        KeyCase{"Keypad1WithNumLock", Qt::Key_1, PAD, "1", 0x4F, -1},
        KeyCase{"Keypad2WithNumLock", Qt::Key_2, PAD, "2", 0x50, -1},
        KeyCase{"Keypad3WithNumLock", Qt::Key_3, PAD, "3", 0x51, -1},
        KeyCase{"KeypadPointWithNumLock", Qt::Key_Period, PAD, ".", 0x53, -1},
        KeyCase{"KeypadPlus", Qt::Key_Plus, PAD, "+", 0x4E, '+'},
        KeyCase{"ControlS", Qt::Key_S, CTRL, "s", 0x1F, 19},
        KeyCase{"ControlDigitTypesNothing", Qt::Key_5, CTRL, "5", 0x06, -1},
        KeyCase{"ShiftAlone", Qt::Key_Shift, SHIFT, "", 0x2A, -1},
        KeyCase{"Latin1Letter", Qt::Key_Eacute, NONE, QString(QChar(0xE9)), 0, 0xE9},
        KeyCase{"EuroSign", 0x20AC, NONE, QString(QChar(0x20AC)), 0, 0x80},
        KeyCase{"NoCp1252Byte", 0x0416, NONE, QString(QChar(0x0416)), 0, -1}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST(KeyTranslationAlt, AltCombinationsAreSystemKeys) {
    // No stroke at all, unlike Shift alone, which has a scan code. The text "f" does not change
    // that.
    EXPECT_FALSE(translate_key(Qt::Key_F, Qt::AltModifier, "f").has_value());
    EXPECT_FALSE(translate_key(Qt::Key_Alt, Qt::AltModifier, "").has_value());
}

}  // namespace
}  // namespace tarvello
