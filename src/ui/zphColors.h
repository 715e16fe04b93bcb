#pragma once
// The UI library's colours by role. Roles the current skin has no colour for answer an invalid
// QColor.

#include <QColor>

enum class TzphColorRole {
  Window,              // a fixed light grey
  PanelGradientStart,  // the skin's Panel.Body1
  PanelGradientEnd,    // the skin's Panel.Body2
  GutterGradientStart, // the skin's Gutter.Body1
  GutterGradientEnd,   // the skin's Gutter.Body2
  StatusText,          // the skin's StatusBar.Text
  ToolTipBase,         // the palette's tool tip background
  ToolTipText,         // the palette's tool tip text
  SideBar,             // the side bar's colour when the skin has none
  Frame,               // the frame of bars and their buttons
};

QColor UIColor(TzphColorRole role);
