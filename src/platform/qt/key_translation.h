#pragma once
// A Qt key press as the program knows keys: a PC keyboard scan code for the
// key-down message, and the Windows-1252 byte it types, if any.

#include <QList>
#include <QString>
#include <Qt>

#include <optional>

namespace tarvello {

struct KeyStroke {
    int scan_code = 0;                       // 0: a key the PC keyboard table does not name
    std::optional<unsigned char> character;  // the byte it types
};

// The scan code of a key, the keypad's own codes when `keypad` is set.
int scan_code_of(int qt_key, bool keypad);

// Presses with Alt held are system keys (menu mnemonics) and give nothing.
std::optional<KeyStroke> translate_key(int qt_key, Qt::KeyboardModifiers modifiers, const QString& text);

}  // namespace tarvello
