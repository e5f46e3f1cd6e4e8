#pragma once
// The program's own icon: the pictures the package installs in the icon
// theme, built into the program so that a window has them wherever it runs.

#include <QIcon>

namespace tarvello {

QIcon app_icon();

}  // namespace tarvello
