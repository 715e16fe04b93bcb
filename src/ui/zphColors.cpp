/*
 * Maps each colour role to a colour: fixed colours for the window, side bar and frame, named skin
 * colours for panels, gutters and status text, and the application palette for tooltips.
 */
#include "ui/zphColors.h"

#include "ui/zphSkins.h"

#include <QApplication>
#include <QPalette>

QColor UIColor(TzphColorRole role) {
  using R = TzphColorRole;
  switch (role) {
  case R::Window:
    return QColor(0xF5, 0xF5, 0xF5);
  case R::PanelGradientStart:
    return SkinColor(QStringLiteral("Panel.Body1"));
  case R::PanelGradientEnd:
    return SkinColor(QStringLiteral("Panel.Body2"));
  case R::GutterGradientStart:
    return SkinColor(QStringLiteral("Gutter.Body1"));
  case R::GutterGradientEnd:
    return SkinColor(QStringLiteral("Gutter.Body2"));
  case R::StatusText:
    return SkinColor(QStringLiteral("StatusBar.Text"));
  case R::ToolTipBase:
    return QApplication::palette().color(QPalette::ToolTipBase);
  case R::ToolTipText:
    return QApplication::palette().color(QPalette::ToolTipText);
  case R::SideBar:
    return QColor(0x80, 0x80, 0x80);
  case R::Frame:
    return QColor(0xA0, 0xA0, 0xA4);
  }
  // Reached only for a value outside the named roles, which gives an invalid QColor.
  return QColor();
}
