#pragma once
// The main window's side bar: a narrow column with a file bar filling it and a project bar at its
// bottom, each holding big picture buttons.

#include "ui/zphBar.h"

class TzphSideBarPanel : public TzphVerticalBar {
  Q_OBJECT
public:
  using TzphVerticalBar::TzphVerticalBar;
};

class TzphSideBar : public TSpTBXPanel {
  Q_OBJECT
public:
  explicit TzphSideBar(QWidget *parent = nullptr);
  TzphSideBarPanel *FileBar() const { return FFileBar; }
  TzphSideBarPanel *ProjectBar() const { return FProjectBar; }

private:
  TzphSideBarPanel *NewPanel(TzphAlign align);
  TzphSideBarPanel *FFileBar;
  TzphSideBarPanel *FProjectBar;
};
