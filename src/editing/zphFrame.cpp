/*
 * Gives the frame a Tahoma 8-point font and the skin's panel colour, then fills it with
 * ClientPanel through a margin-free vertical layout. ClientPanel gets a margin-free layout of its
 * own, which receives the page's content.
 */
#include "editing/zphFrame.h"

#include "ui/zphColors.h"

#include <QVBoxLayout>

TzphFrame::TzphFrame(QWidget *parent) : QFrame(parent) {
  setFrameShape(QFrame::NoFrame);
  QFont f(QStringLiteral("Tahoma"));
  f.setPointSize(8);
  f.setStyleHint(QFont::SansSerif);
  setFont(f);
  // An invalid colour from UIColor leaves the inherited palette as it is.
  if (const QColor c = UIColor(TzphColorRole::PanelGradientStart); c.isValid()) {
    QPalette p = palette();
    p.setColor(QPalette::Window, c);
    setPalette(p);
  }

  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  ClientPanel = new QWidget(this);
  ClientPanel->setObjectName(QStringLiteral("ClientPanel"));
  // ClientPanel paints its Window colour, which it inherits from the frame's palette.
  ClientPanel->setAutoFillBackground(true);
  outer->addWidget(ClientPanel);
  FClientLayout = new QVBoxLayout(ClientPanel);
  FClientLayout->setContentsMargins(0, 0, 0, 0);
  FClientLayout->setSpacing(0);
}
