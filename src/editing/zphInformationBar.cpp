#include "editing/zphInformationBar.h"

#include <QAction>
#include <QLabel>
#include <QPixmap>

TzphInformationBar::TzphInformationBar(QWidget *parent) : TzphHorizontalBar(parent) {
  SetBorders(false);
  setFixedHeight(21);
  const QPalette system = palette();
  SetColor(system.color(QPalette::ToolTipBase));

  TextLabel = new TSpTBXLabel(this);
  TextLabel->setObjectName(QStringLiteral("TextLabel"));
  QPalette p = TextLabel->palette();
  p.setColor(QPalette::WindowText, system.color(QPalette::ToolTipText));
  TextLabel->setPalette(p);
  TextLabel->move(6, 2);

  ButtonBar = new TzphHorizontalBar(this);
  ButtonBar->setObjectName(QStringLiteral("ButtonBar"));
  ButtonBar->SetBorders(false);
  ButtonBar->SetColor(system.color(QPalette::ToolTipBase));
  ButtonBar->resize(0, height());
}

void TzphInformationBar::SetIcon(const QPixmap &picture) {
  if (!Icon) {
    Icon = new QLabel(this);
    Icon->setObjectName(QStringLiteral("Icon"));
    Icon->setAttribute(Qt::WA_TranslucentBackground);
    Icon->move(4, 4);
    Icon->show();
  }
  Icon->setPixmap(picture);
  Icon->resize(picture.size());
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
    action = new QAction(tr("Hide"), this);
    connect(action, &QAction::triggered, this, &QWidget::hide);
  }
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
