#include "editing/zphInformationBar.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QToolButton>

TzphInformationBar::TzphInformationBar(QWidget *parent) : QFrame(parent) {
  setFrameShape(QFrame::NoFrame);
  setFixedHeight(21);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, p.color(QPalette::ToolTipBase));
  p.setColor(QPalette::WindowText, p.color(QPalette::ToolTipText));
  setPalette(p);

  TextLabel = new QLabel(this);
  TextLabel->setObjectName(QStringLiteral("TextLabel"));
  TextLabel->move(6, 2);

  ButtonBar = new QWidget(this);
  ButtonBar->setObjectName(QStringLiteral("ButtonBar"));
  FButtonLayout = new QHBoxLayout(ButtonBar);
  FButtonLayout->setContentsMargins(0, 0, 0, 0);
  FButtonLayout->setSpacing(2);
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
  LayoutButtonBar();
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
  auto *button = new QToolButton(ButtonBar);
  button->setDefaultAction(action);
  button->setAutoRaise(true);
  button->setCursor(Qt::PointingHandCursor);
  FButtonLayout->addWidget(button);
  FActions.append(action);
  LayoutButtonBar();
}

void TzphInformationBar::resizeEvent(QResizeEvent *event) {
  QFrame::resizeEvent(event);
  LayoutButtonBar();
}

void TzphInformationBar::LayoutButtonBar() {
  const QSize hint = ButtonBar->sizeHint();
  ButtonBar->setGeometry(width() - hint.width(), 0, hint.width(), height());
}
