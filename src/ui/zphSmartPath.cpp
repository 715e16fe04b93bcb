#include "ui/zphSmartPath.h"

#include <QDir>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

TzphSmartPath::TzphSmartPath(QWidget *parent) : QWidget(parent), FEdit(new QLineEdit(this)) {
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::IBeamCursor);
  FEdit->setFrame(false);
  FEdit->hide();
  FEdit->installEventFilter(this);
}

void TzphSmartPath::SetPath(const QString &path) {
  if (path == FPath) return;
  FPath = path;
  UpdateToolTip();
  update();
}

QRect TzphSmartPath::TextArea() const {
  return rect().adjusted(5, 0, -5, 0);
}

void TzphSmartPath::UpdateToolTip() {
  // A path shortened in the middle shows in full as the tool tip.
  const QString shown = QDir::toNativeSeparators(FPath);
  const bool fits = fontMetrics().horizontalAdvance(shown) <= TextArea().width();
  setToolTip(fits ? QString() : shown);
}

bool TzphSmartPath::Editing() const {
  return !FEdit->isHidden();
}

void TzphSmartPath::SetBorderColor(const QColor &color) {
  FBorderColor = color;
  update();
}

void TzphSmartPath::EnterEditMode() {
  if (!AllowEdit || Editing()) return;
  FEdit->setText(QDir::toNativeSeparators(FPath));
  FEdit->setGeometry(rect().adjusted(2, 1, -2, -1));
  FEdit->show();
  FEdit->selectAll();
  FEdit->setFocus(Qt::OtherFocusReason);
  update();
  Q_EMIT EditModeEntered();
}

void TzphSmartPath::LeaveEditMode(bool accept) {
  if (!Editing() || FLeaving) return;
  FLeaving = true;
  const bool hadFocus = FEdit->hasFocus();
  if (accept) SetPath(QDir::fromNativeSeparators(FEdit->text().trimmed()));
  if (hadFocus) setFocus(Qt::OtherFocusReason); // keep the keyboard here, out of typing mode
  FEdit->hide();
  FLeaving = false;
  update();
  Q_EMIT EditModeLeft();
}

void TzphSmartPath::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(isEnabled() ? QPalette::Base : QPalette::Window));
  if (FBorderColor.isValid()) {
    painter.setPen(FBorderColor);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
  if (Editing()) return;
  // Path parts with separators, shortened in the middle when they do not fit.
  QString shown = QDir::toNativeSeparators(FPath);
  const QRect area = TextArea();
  shown = fontMetrics().elidedText(shown, Qt::ElideMiddle, area.width());
  painter.setPen(palette().color(isEnabled() ? QPalette::Text : QPalette::PlaceholderText));
  painter.drawText(area, Qt::AlignVCenter | Qt::AlignLeft, shown);
  if (hasFocus()) {
    painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
  }
}

void TzphSmartPath::mousePressEvent(QMouseEvent *event) {
  QWidget::mousePressEvent(event);
  EnterEditMode();
}

void TzphSmartPath::focusInEvent(QFocusEvent *event) {
  QWidget::focusInEvent(event);
  const bool leftBackwards = FLeftBackwards;
  FLeftBackwards = false;
  if (event->reason() == Qt::BacktabFocusReason && leftBackwards) {
    // Shift+Tab out of the edit lands here first, the edit being our child; it means the control
    // before this one.
    focusNextPrevChild(false);
    return;
  }
  if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) EnterEditMode();
}

void TzphSmartPath::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  FEdit->setGeometry(rect().adjusted(2, 1, -2, -1));
  UpdateToolTip();
}

bool TzphSmartPath::eventFilter(QObject *watched, QEvent *event) {
  if (watched == FEdit) {
    if (event->type() == QEvent::KeyPress) {
      auto *key = static_cast<QKeyEvent *>(event);
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        LeaveEditMode(true);
        return true; // Enter ends typing; it never reaches the dialog's buttons
      }
      if (key->key() == Qt::Key_Escape) {
        LeaveEditMode(false);
        return true;
      }
    } else if (event->type() == QEvent::FocusOut) {
      // The edit's context menu or a switch to another window takes the focus only for a while.
      const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
      FLeftBackwards = reason == Qt::BacktabFocusReason;
      if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) LeaveEditMode(true);
    }
  }
  return QWidget::eventFilter(watched, event);
}
