/*
 * Builds the side bar from two borderless child panels: a bottom panel 216 pixels high, created
 * first, and a client panel that fills the rest. Both are painted in the current skin's side bar
 * colour. That colour is set at construction and set again whenever the widget's palette or style
 * changes.
 */
#include "ui/zphSideBar.h"

#include "ui/zphColors.h"
#include "ui/zphSkins.h"

#include <QEvent>

TzphSideBar::TzphSideBar(QWidget *parent) : TSpTBXPanel(parent) {
  setObjectName(QStringLiteral("SideBar"));
  SetBorders(false);
  resize(80, height());
  // The bottom panel first, so the client panel takes what is left.
  FProjectBar = NewPanel(TzphAlign::alBottom);
  FProjectBar->setObjectName(QStringLiteral("ProjectBar"));
  FFileBar = NewPanel(TzphAlign::alClient);
  FFileBar->setObjectName(QStringLiteral("FileBar"));
  UpdateColors();
}

void TzphSideBar::UpdateColors() {
  const QColor skinColor = SkinColor(QStringLiteral("SideBar.Body"));
  // A skin without a SideBar.Body entry, or no current skin at all, gives an invalid colour, so
  // the UI colour role is used instead.
  const QColor color = skinColor.isValid() ? skinColor : UIColor(TzphColorRole::SideBar);
  for (TzphSideBarPanel *panel : {FFileBar, FProjectBar})
    if (panel->Color() != color) panel->SetColor(color);
}

void TzphSideBar::changeEvent(QEvent *event) {
  TSpTBXPanel::changeEvent(event);
  // A skin switch changes the application's palette and style sheet.
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) UpdateColors();
}

TzphSideBarPanel *TzphSideBar::NewPanel(TzphAlign align) {
  auto *panel = new TzphSideBarPanel(this);
  panel->SetBorders(false);
  if (align == TzphAlign::alBottom) {
    panel->resize(width(), 216);
    // For the bottom panel this gives 216 - 68 = 148; the client panel starts at 12.
    panel->NextPosition = panel->height() - 68;
  } else {
    panel->NextPosition = 12;
  }
  SetAlign(panel, align);
  return panel;
}
