#include "ui/zphSideBar.h"

#include "ui/zphColors.h"

TzphSideBar::TzphSideBar(QWidget *parent) : TSpTBXPanel(parent) {
  setObjectName(QStringLiteral("SideBar"));
  SetBorders(false);
  resize(80, height());
  // The bottom panel first, so the client panel takes what is left.
  FProjectBar = NewPanel(TzphAlign::alBottom);
  FProjectBar->setObjectName(QStringLiteral("ProjectBar"));
  FFileBar = NewPanel(TzphAlign::alClient);
  FFileBar->setObjectName(QStringLiteral("FileBar"));
}

TzphSideBarPanel *TzphSideBar::NewPanel(TzphAlign align) {
  auto *panel = new TzphSideBarPanel(this);
  panel->SetBorders(false);
  panel->SetColor(UIColor(8));
  if (align == TzphAlign::alBottom) {
    panel->resize(width(), 216);
    panel->NextPosition = panel->height() - 68;
  } else {
    panel->NextPosition = 12;
  }
  SetAlign(panel, align);
  return panel;
}
