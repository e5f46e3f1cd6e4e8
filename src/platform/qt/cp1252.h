#pragma once
// Text as the program keeps it (bytes, Windows-1252) and as Qt shows it.

#include <QList>
#include <QString>

#include <optional>
#include <string>
#include <string_view>

#include "platform/unicode.h"

namespace tarvello {

// Every byte has a character: the five bytes Windows-1252 leaves unassigned
// map to the C1 code points of the same value, so a text survives the round
// trip through a control unchanged.
QString from_cp1252(std::string_view bytes);
// Characters without a Windows-1252 byte become '?'.
std::string to_cp1252(const QString& text);

// Captions and message texts: file names on this system are UTF-8, the rest
// of the program's bytes are Windows-1252; a text that is valid UTF-8 is read
// as UTF-8, any other as Windows-1252.
QString from_program_text(std::string_view bytes);

}  // namespace tarvello
