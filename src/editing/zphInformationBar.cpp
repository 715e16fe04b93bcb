/*
 * Lays out a bar of fixed height with the text label at the left and the button bar pinned to the
 * right edge at full height. Once an icon exists, the label sits to the right of it. SetIcon,
 * AddAction and every resize end in PlaceButtonBar. Palette and style changes run UpdateColors
 * again, which applies the tooltip colours and draws a stored QIcon again at 16 pixels.
 */
#include "editing/zphInformationBar.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPixmap>

namespace {
const int KIconSize = 16;
}

TzphInformationBar::TzphInformationBar(QWidget *parent) : TzphHorizontalBar(parent) {
  SetBorders(false);
  // The bar stays 21 pixels tall until SetIcon makes it the picture's height plus 8.
  setFixedHeight(21);

  TextLabel = new TSpTBXLabel(this);
  TextLabel->setObjectName(QStringLiteral("TextLabel"));
  TextLabel->move(6, 2);

  ButtonBar = new TzphHorizontalBar(this);
  ButtonBar->setObjectName(QStringLiteral("ButtonBar"));
  ButtonBar->SetBorders(false);
  // The button bar starts with no width, and PlaceButtonBar right-aligns it by whatever width it
  // has.
  ButtonBar->resize(0, height());
  UpdateColors();
}

void TzphInformationBar::UpdateColors() {
  if (FUpdatingColors) return;
  FUpdatingColors = true; // setting the label's palette reports a palette change to us again
  const QPalette app = QApplication::palette();
  SetColor(app.color(QPalette::ToolTipBase));
  ButtonBar->SetColor(app.color(QPalette::ToolTipBase));
  QPalette p = TextLabel->palette();
  p.setColor(QPalette::WindowText, app.color(QPalette::ToolTipText));
  TextLabel->setPalette(p);
  // Only an icon given as a QIcon is redrawn, because the pixmap overload clears FIcon.
  if (!FIcon.isNull() && Icon) Icon->setPixmap(FIcon.pixmap(KIconSize, KIconSize));
  FUpdatingColors = false;
}

void TzphInformationBar::changeEvent(QEvent *event) {
  TzphHorizontalBar::changeEvent(event);
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) UpdateColors();
}

void TzphInformationBar::SetIcon(const QIcon &icon) {
  // The pixmap overload clears FIcon, so the icon must be stored after the call.
  SetIcon(icon.pixmap(KIconSize, KIconSize));
  FIcon = icon;
}

void TzphInformationBar::SetIcon(const QPixmap &picture) {
  FIcon = QIcon();
  if (!Icon) {
    Icon = new QLabel(this);
    Icon->setObjectName(QStringLiteral("Icon"));
    Icon->setAttribute(Qt::WA_TranslucentBackground);
    Icon->move(4, 4);
    Icon->show();
  }
  Icon->setPixmap(picture);
  Icon->resize(picture.size());
  // A 16-pixel picture makes the bar 24 pixels tall.
  setFixedHeight(picture.height() + 8);
  TextLabel->move(Icon->x() + Icon->width() + 6, TextLabel->y());
  PlaceButtonBar();
}

void TzphInformationBar::SetText(const QString &text) {
  TextLabel->setText(text);
  TextLabel->adjustSize();
}

void TzphInformationBar::AddAction(QAction *action) {
  if (!action) {
    // Without an action, the bar makes and owns a Hide action.
    action = new QAction(tr("Hide"), this);
    connect(action, &QAction::triggered, this, &QWidget::hide);
  }
  // The button bar takes the bar's current height first, since SetIcon may have changed it.
  ButtonBar->resize(ButtonBar->width(), height());
  ButtonBar->AddButton(action);
  FActions.append(action);
  PlaceButtonBar();
}

void TzphInformationBar::resizeEvent(QResizeEvent *event) {
  TzphHorizontalBar::resizeEvent(event);
  PlaceButtonBar();
}

void TzphInformationBar::PlaceButtonBar() {
  // Aligned right, as tall as the bar.
  ButtonBar->setGeometry(width() - ButtonBar->width(), 0, ButtonBar->width(), height());
}
