#pragma once
// The program's own icon, drawn at start-up: a listing page with one marked line.

#include <QIcon>
#include <QImage>

namespace tarvello {

QImage app_icon_image();  // 32 x 32, sixteen colours
QIcon app_icon();

}  // namespace tarvello
