#pragma once
// The program's message boxes: Qt's own box with the program's caption, text,
// buttons and icon.

#include <QMessageBox>

#include <memory>
#include <string>

#include "platform/platform.h"

namespace tarvello {

enum class BoxLayout { text, columns };

// A box ready to run; Esc answers as the program's boxes do (OK on an OK box,
// Cancel where there is one, nothing on Yes/No). It is wide enough for its
// whole caption. With `columns` each run of two or more blanks in a line
// starts the next column.
std::unique_ptr<QMessageBox> make_message_box(const std::string& text, const std::string& caption,
                                              Buttons buttons, Icon icon, QWidget* parent,
                                              BoxLayout layout = BoxLayout::text);
// The lines of a text as a table of cells, split at runs of two or more blanks.
QString columns_html(const QString& text);
// The width a box needs for its caption to show whole in a title bar.
int caption_width(const QString& caption);
Answer answer_of(const QMessageBox& box);

}  // namespace tarvello
