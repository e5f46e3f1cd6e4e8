#pragma once
// The program's message boxes: Qt's own box with the program's caption, text,
// buttons and icon.

#include <QMessageBox>

#include <memory>
#include <string>

#include "platform/platform.h"

namespace tarvello {

// A box ready to run; Esc answers as the program's boxes do (OK on an OK box,
// Cancel where there is one, nothing on Yes/No).
std::unique_ptr<QMessageBox> make_message_box(const std::string& text, const std::string& caption,
                                              Buttons buttons, Icon icon, QWidget* parent);
Answer answer_of(const QMessageBox& box);

}  // namespace tarvello
