/*
 * Turns a Qt key code, its modifiers and its text into a scan code and, for a key that types, one
 * byte. translate_key settles Alt and Ctrl+Space first, takes the scan code from scan_code_of,
 * then looks for the byte in fixed_character and last in the text or the key code itself. Scan
 * codes come from two lookups, the keypad's before the main block's, because Qt gives keys such as
 * the two minus keys one code and tells them apart by a flag. Nothing is kept between calls.
 */
#include "platform/qt/key_translation.h"

#include "platform/protocol.h"
#include "platform/qt/cp1252.h"

namespace tarvello {

namespace {

// The PC layout: letters by their place on the keyboard, set 1 codes.
constexpr int LETTER_SCAN[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                 0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

// Keypad digits 0-9 where the cursor block shares the codes.
constexpr int KEYPAD_DIGIT_SCAN[10] = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};

// Gives -1 for a key without an entry here, which sends scan_code_of on to the main block. The
// digits take the codes of the cursor keys they share: keypad 7 gives 0x47, as Home does below.
int keypad_scan(int key) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return KEYPAD_DIGIT_SCAN[key - Qt::Key_0];
    switch (key) {
        case Qt::Key_Period:
        case Qt::Key_Comma: return 0x53;
        // Asterisk, minus and plus need entries of their own: minus is 0x4A here but 0x0C in the
        // main block.
        case Qt::Key_Asterisk: return 0x37;
        case Qt::Key_Minus: return 0x4A;
        case Qt::Key_Plus: return 0x4E;
        case Qt::Key_Slash: return 0x35;
        case Qt::Key_Enter:
        case Qt::Key_Return: return 0x1C;
        case Qt::Key_Clear: return 0x4C;
        default: return -1;
    }
}

// Letters are looked up by their distance from A, so Q, 16 places on, gives 0x10. Shifted signs
// are listed beside the plain ones because Qt reports the sign, not the key under it.
int main_block_scan(int key) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return LETTER_SCAN[key - Qt::Key_A];
    // The digits 1 to 9 run on from 0x02, so 5 gives 0x06; 0 stands after 9 on the keyboard and
    // has its own case.
    if (key >= Qt::Key_1 && key <= Qt::Key_9) return 0x02 + (key - Qt::Key_1);
    // Only F1 to F10 have codes in one run; F11 and F12 are listed singly below.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F10) return scan_code_value(ScanCode::f1) + (key - Qt::Key_F1);
    switch (key) {
        case Qt::Key_0: return 0x0B;
        // the shifted digit row of the US layout
        case Qt::Key_Exclam: return 0x02;
        case Qt::Key_At: return 0x03;
        case Qt::Key_NumberSign: return 0x04;
        case Qt::Key_Dollar: return 0x05;
        case Qt::Key_Percent: return 0x06;
        case Qt::Key_AsciiCircum: return 0x07;
        case Qt::Key_Ampersand: return 0x08;
        case Qt::Key_Asterisk: return 0x09;
        case Qt::Key_ParenLeft: return 0x0A;
        case Qt::Key_ParenRight: return 0x0B;
        case Qt::Key_Minus:
        case Qt::Key_Underscore: return 0x0C;
        case Qt::Key_Equal:
        case Qt::Key_Plus: return 0x0D;
        case Qt::Key_Backspace: return 0x0E;
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return 0x0F;
        case Qt::Key_BracketLeft:
        case Qt::Key_BraceLeft: return 0x1A;
        case Qt::Key_BracketRight:
        case Qt::Key_BraceRight: return 0x1B;
        case Qt::Key_Return:
        case Qt::Key_Enter: return 0x1C;
        case Qt::Key_Control: return 0x1D;
        case Qt::Key_Semicolon:
        case Qt::Key_Colon: return 0x27;
        case Qt::Key_Apostrophe:
        case Qt::Key_QuoteDbl: return 0x28;
        case Qt::Key_QuoteLeft:
        case Qt::Key_AsciiTilde: return 0x29;
        case Qt::Key_Shift: return 0x2A;
        case Qt::Key_Backslash:
        case Qt::Key_Bar: return 0x2B;
        case Qt::Key_Comma:
        case Qt::Key_Less: return 0x33;
        case Qt::Key_Period:
        case Qt::Key_Greater: return 0x34;
        case Qt::Key_Slash:
        case Qt::Key_Question: return 0x35;
        case Qt::Key_Print: return 0x37;
        case Qt::Key_Alt: return 0x38;
        case Qt::Key_Space: return 0x39;
        case Qt::Key_CapsLock: return 0x3A;
        // These two share a code, so the scan code alone does not tell them apart.
        case Qt::Key_NumLock:
        case Qt::Key_Pause: return 0x45;
        case Qt::Key_ScrollLock: return 0x46;
        case Qt::Key_Home: return 0x47;
        case Qt::Key_Up: return 0x48;
        case Qt::Key_PageUp: return 0x49;
        case Qt::Key_Left: return 0x4B;
        case Qt::Key_Clear: return 0x4C;
        case Qt::Key_Right: return 0x4D;
        case Qt::Key_End: return 0x4F;
        case Qt::Key_Down: return 0x50;
        case Qt::Key_PageDown: return 0x51;
        case Qt::Key_Insert: return 0x52;
        case Qt::Key_Delete: return 0x53;
        case Qt::Key_F11: return 0x57;
        case Qt::Key_F12: return 0x58;
        case Qt::Key_Super_L:
        case Qt::Key_Meta: return 0x5B;
        case Qt::Key_Super_R: return 0x5C;
        case Qt::Key_Menu: return 0x5D;
        default: return 0;
    }
}

// The byte a key types, for the keys whose byte does not come from the text.
std::optional<unsigned char> fixed_character(int key, Qt::KeyboardModifiers modifiers) {
    const bool control = modifiers & Qt::ControlModifier;
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter: return static_cast<unsigned char>(control ? 10 : 13);
        case Qt::Key_Escape: return 27;
        case Qt::Key_Space: return 32;
        case Qt::Key_Backspace: return static_cast<unsigned char>(control ? 127 : 8);
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return 9;
        default: break;
    }
    // Without Control, a key not listed above gets its byte from its text in translate_key.
    if (!control) return std::nullopt;
    // Control with a letter types its control code, as on the PC.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<unsigned char>(key - Qt::Key_A + 1);
    // These three carry on from the letters: Ctrl+Z is 26, then come 27, 28 and 29. Ctrl+[ thus
    // types the same byte as Escape.
    if (key == Qt::Key_BracketLeft) return 27;
    if (key == Qt::Key_Backslash) return 28;
    if (key == Qt::Key_BracketRight) return 29;
    return std::nullopt;
}

}  // namespace

int scan_code_of(int qt_key, bool keypad) {
    if (keypad) {
        const int code = keypad_scan(qt_key);
        if (code >= 0) return code;
    }
    // main_block_scan has no case for Escape and would give 0.
    if (qt_key == Qt::Key_Escape) return 0x01;
    return main_block_scan(qt_key);
}

// An empty result means the press is not the program's; a stroke without a character is still a
// key press with a scan code.
std::optional<KeyStroke> translate_key(int qt_key, Qt::KeyboardModifiers modifiers, const QString& text) {
    if (modifiers & Qt::AltModifier) return std::nullopt;
    const bool keypad = modifiers & Qt::KeypadModifier;
    KeyStroke stroke;
    // Ctrl+Space is Insert, for a keyboard without one; it types nothing,
    // so it does not also search again as Space does.
    if (qt_key == Qt::Key_Space && (modifiers & Qt::ControlModifier)) {
        stroke.scan_code = scan_code_value(ScanCode::insert);
        return stroke;
    }
    stroke.scan_code = scan_code_of(qt_key, keypad);

    // The keypad flag matters here, as the top digit row has the same Qt codes: 7 on that row goes
    // on to type its byte, 7 on the keypad stops with 0x47 alone.
    const bool keypad_digit = keypad && ((qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) ||
                                         qt_key == Qt::Key_Period || qt_key == Qt::Key_Comma);
    if (keypad_digit) return stroke;  // with Num Lock the keypad still moves, it does not type
    // This has to come before the two tests below, which would drop the byte of Ctrl+Enter, and of
    // Tab and Backspace, whose Qt codes lie in the range of keys that type nothing.
    if (auto fixed = fixed_character(qt_key, modifiers)) {
        stroke.character = fixed;
        return stroke;
    }
    // Other keys with Control keep their scan code only: Ctrl+5 gives 0x06 and no byte.
    if (modifiers & Qt::ControlModifier) return stroke;
    // Function, cursor and modifier keys type nothing (Qt gives Delete a text).
    if (qt_key >= Qt::Key_Escape && qt_key <= 0x01FFFFFF) return stroke;
    if (!text.isEmpty()) {
        // Only the first character counts. It is read as UTF-32, so a surrogate pair is taken as
        // one character, not as half of one.
        const char32_t ch = text.toUcs4().value(0);
        if (ch >= 0x20 && ch != 0x7F) stroke.character = cp1252_byte(ch);
        // Text that was given settles the matter, even when it yields no byte; the key code is not
        // tried after it.
        return stroke;
    }
    // In this range Qt's key codes equal the Latin-1 characters, so the code can stand in for the
    // text.
    if (qt_key >= 0x20 && qt_key <= 0xFF) {
        // No text given: a letter is lower case unless Shift is held.
        char32_t ch = static_cast<char32_t>(qt_key);
        // Qt names letters by their capitals: Key_A is 0x41, and adding 0x20 gives 0x61, the small
        // a.
        if (qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z && !(modifiers & Qt::ShiftModifier)) ch += 0x20;
        stroke.character = cp1252_byte(ch);
    }
    return stroke;
}

}  // namespace tarvello
