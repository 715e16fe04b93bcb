#include "ui/zphColors.h"

#include "ui/zphSkins.h"

#include <QApplication>
#include <QPalette>

QColor UIColor(int kind) {
  switch (kind & 0x7F) {
  case 0:
    return QColor(0xF5, 0xF5, 0xF5);
  case 1:
    return SkinColor(QStringLiteral("Panel.Body1"));
  case 2:
    return SkinColor(QStringLiteral("Panel.Body2"));
  case 3:
    return SkinColor(QStringLiteral("Gutter.Body1"));
  case 4:
    return SkinColor(QStringLiteral("Gutter.Body2"));
  case 5:
    return SkinColor(QStringLiteral("StatusBar.Text"));
  case 6:
    return QApplication::palette().color(QPalette::ToolTipBase);
  case 7:
    return QApplication::palette().color(QPalette::ToolTipText);
  case 8:
    return QColor(0x80, 0x80, 0x80);
  case 9:
    return QColor(0xA0, 0xA0, 0xA4);
  default:
    return QColor();
  }
}
