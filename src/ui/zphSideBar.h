#pragma once
// The main window's side bar: a narrow column with a file bar filling it and a project bar at its
// bottom, each holding big picture buttons. Its colour is the current skin's side bar colour (the
// plain look's mid-grey, a shade of the panels in the other skins).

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

protected:
  void changeEvent(QEvent *event) override;

private:
  TzphSideBarPanel *NewPanel(TzphAlign align);
  // The current skin's side bar colour on both panels.
  void UpdateColors();
  TzphSideBarPanel *FFileBar;
  TzphSideBarPanel *FProjectBar;
};
