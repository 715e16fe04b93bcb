/*
 * Turns actions into bar buttons. LinkButtonToAction copies an action's state onto a button, keeps
 * it current through the changed signal and routes clicks back to trigger. The zphShown property
 * lets SetButtonsVisible hide buttons without the next action update showing them again. The
 * horizontal bar lines push buttons up left to right after FLastButton and widens itself, while
 * the vertical bar stacks glass buttons by NextPosition, downwards or upwards when bottom-aligned.
 */
#include "ui/zphBar.h"

#include "ui/zphColors.h"
#include "ui/zphImageList.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace {
// Example: "Save && &Exit" becomes "Save & Exit"; the \x01 placeholder carries literal ampersands
// through the removal.
QString WithoutAccelerators(QString text) {
  // "&&" is a literal ampersand; every other "&" only marks the accelerator.
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(u'&');
  text.replace(u'\x01', u'&');
  return text;
}

// Prefers the action's own icon, then the image list entry at ActionImageIndex, else an empty
// icon.
QIcon ActionPicture(QAction *action, const TzphImageList *images) {
  if (!action) return {};
  if (!action->icon().isNull()) return action->icon();
  return images ? images->Icon(ActionImageIndex(action)) : QIcon();
}

// Shows or hides the bar's buttons of one class; the action link keeps the choice on later updates.
template <class Button> void ShowButtons(QObject *bar, bool visible) {
  for (QObject *child : bar->children())
    if (auto *button = qobject_cast<Button *>(child)) {
      // The stored flag is what the update lambda in LinkButtonToAction checks, so a later action
      // change keeps the choice.
      button->setProperty("zphShown", visible);
      button->setVisible(visible);
    }
}
} // namespace

void LinkButtonToAction(QAbstractButton *button, QAction *action, bool withCaption) {
  if (!button || !action) return;
  const auto update = [button, action, withCaption]() {
    if (withCaption) button->setText(action->text());
    button->setToolTip(WithoutAccelerators(action->text()));
    button->setEnabled(action->isEnabled());
    button->setCheckable(action->isCheckable());
    button->setChecked(action->isChecked());
    // A button shows only when its action is visible and the bar has not hidden it.
    button->setVisible(action->isVisible() && button->property("zphShown").toBool());
  };
  // Set before the first update, so a new button starts visible whenever its action is.
  button->setProperty("zphShown", true);
  update();
  // The button is the context, so the connection is dropped when the button is destroyed.
  QObject::connect(action, &QAction::changed, button, update);
  QObject::connect(button, &QAbstractButton::clicked, action, [action]() { action->trigger(); });
}

// ---- glass button

TzphGlassButton::TzphGlassButton(QWidget *parent) : QToolButton(parent) {
  setAutoRaise(false);
  setToolButtonStyle(Qt::ToolButtonIconOnly);
  SetFrameColor(UIColor(TzphColorRole::Frame));
}

void TzphGlassButton::SetFrameColor(const QColor &color) {
  FFrameColor = color;
  // The stylesheet is rebuilt on each call, with the colour's name as the 1-pixel border.
  setStyleSheet(
      QStringLiteral("TzphGlassButton { border: 1px solid %1; border-radius: 5px;"
                     " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgba(255,255,255,70),"
                     " stop:1 rgba(255,255,255,20)); }"
                     " TzphGlassButton:hover { background: rgba(255,255,255,90); }"
                     " TzphGlassButton:pressed, TzphGlassButton:checked { background: rgba(0,0,0,40); }"
                     " TzphGlassButton:disabled { background: transparent; }")
          .arg(color.name()));
}

void TzphGlassButton::SetDropDown(QMenu *menu, TDropDownAlignment alignment) {
  FDropDownMenu = menu;
  FDropDownAlignment = alignment;
  // Repaints so the arrow appears or disappears at once.
  update();
}

QRect TzphGlassButton::ArrowRect() const {
  // A 10×8 area whose right and bottom edges sit 3 pixels inside the button's corner.
  return QRect(width() - 13, height() - 11, 10, 8);
}

QPoint TzphGlassButton::DropDownPosition(const QSize &menuSize) const {
  const QPoint topLeft = mapToGlobal(QPoint(0, 0));
  switch (FDropDownAlignment) {
  case TDropDownAlignment::Right: // beside the right edge, for a bar at the window's left
    return QPoint(topLeft.x() + width(), topLeft.y());
  case TDropDownAlignment::Left:
    // Left: the menu's right edge meets the button's left edge.
    return QPoint(topLeft.x() - menuSize.width(), topLeft.y());
  default:
    // Centre: the menu is centred horizontally just below the button.
    return QPoint(topLeft.x() + (width() - menuSize.width()) / 2, topLeft.y() + height());
  }
}

void TzphGlassButton::paintEvent(QPaintEvent *event) {
  QToolButton::paintEvent(event);
  // FDropDownMenu is a QPointer, so a deleted menu also stops the arrow being drawn.
  if (!FDropDownMenu) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF r = ArrowRect();
  QPainterPath arrow;
  arrow.moveTo(r.left(), r.top() + 2);
  arrow.lineTo(r.right(), r.top() + 2);
  arrow.lineTo(r.center().x(), r.bottom());
  arrow.closeSubpath();
  painter.fillPath(arrow, palette().color(isEnabled() ? QPalette::ButtonText : QPalette::Mid));
}

void TzphGlassButton::mouseReleaseEvent(QMouseEvent *event) {
  // A left release within the arrow area grown by 3 pixels on each side opens the menu instead of
  // clicking. setDown(false) releases the pressed look, and skipping the base handler means no
  // clicked signal and no trigger.
  if (FDropDownMenu && isEnabled() && event->button() == Qt::LeftButton &&
      ArrowRect().adjusted(-3, -3, 3, 3).contains(event->position().toPoint())) {
    setDown(false);
    // Uses the size hint because the menu has no shown size yet.
    FDropDownMenu->popup(DropDownPosition(FDropDownMenu->sizeHint()));
    event->accept();
    return;
  }
  QToolButton::mouseReleaseEvent(event);
}

// ---- bars

TzphBar::TzphBar(QWidget *parent) : TSpTBXPanel(parent) {}

TSpTBXButton *TzphHorizontalBar::AddButton(QAction *action) {
  auto *button = new TSpTBXButton(this);
  SetAnchors(button, akLeft | akTop | akBottom);
  button->setCursor(Qt::PointingHandCursor);
  if (Images) button->setIconSize(Images->Size());
  button->setIcon(ActionPicture(action, Images));
  // Example: a caption 60 pixels wide gives a 76-pixel button; with no action the button is 40
  // wide.
  int width = 40;
  if (action) {
    LinkButtonToAction(button, action, true);
    width = button->fontMetrics().horizontalAdvance(WithoutAccelerators(action->text())) + 16;
  }
  // The button is 3 pixels shorter than the parent, or than the bar when it has no parent, and
  // placed at top 1.
  const int height = (parentWidget() ? parentWidget()->height() : this->height()) - 3;
  // A deleted last button clears the QPointer, so the next button starts again at 1.
  const int left = FLastButton ? FLastButton->x() + FLastButton->width() + 2 : 1;
  button->setGeometry(left, 1, width, height);
  // Here NextPosition holds the left of the newest button, not the place for the next one as on
  // the vertical bar.
  NextPosition = left;
  FLastButton = button;
  // The bar widens to the last button's right edge plus 2.
  resize(NextPosition + width + 2, this->height());
  NoteAnchorPlacement(button);
  // Linked buttons get their visibility from the action; a button without an action has to be
  // shown directly.
  if (!action) button->show();
  return button;
}

void TzphHorizontalBar::SetButtonsVisible(bool visible) {
  ShowButtons<TSpTBXButton>(this, visible);
}

TzphGlassButton *TzphVerticalBar::AddButton(QAction *action) {
  auto *button = new TzphGlassButton(this);
  button->setCursor(Qt::PointingHandCursor);
  int width, height;
  if (Images) {
    // With an image list the button is the image size plus 8; without one it is the parent's width
    // minus 24 and 56 high.
    width = Images->Width() + 8;
    height = Images->Height() + 8;
    button->setIconSize(Images->Size());
  } else {
    width = (parentWidget() ? parentWidget()->width() : this->width()) - 24;
    height = 56;
  }
  const int top = NextPosition;
  button->setGeometry(12, top, width, height);
  // Example: a 40-pixel button at top 300 leaves NextPosition at 248 on a bottom-aligned bar, or
  // 352 otherwise; both leave a 12-pixel gap.
  if (GetAlign(this) == TzphAlign::alBottom) {
    NextPosition = top - height - 12;
    SetAnchors(button, akLeft | akBottom);
  } else {
    NextPosition = top + height + 12;
    SetAnchors(button, akLeft | akTop);
  }
  LinkButtonToAction(button, action, false);
  // Clears any text, so the vertical bar shows only pictures.
  button->setText(QString());
  button->setIcon(ActionPicture(action, Images));
  button->SetFrameColor(UIColor(TzphColorRole::Frame));
  if (!action) button->show();
  return button;
}

TzphGlassButton *TzphVerticalBar::AddDropDownButton(QAction *action, QMenu *popupMenu) {
  TzphGlassButton *button = AddButton(action);
  // The menu opens away from the window edge the bar's parent sits at.
  const TzphAlign parentAlign = GetAlign(parentWidget());
  // A parent on the window's left opens the menu to the right, a parent on the right opens it to
  // the left, and any other alignment opens it centred below.
  const auto alignment = parentAlign == TzphAlign::alLeft    ? TzphGlassButton::TDropDownAlignment::Right
                         : parentAlign == TzphAlign::alRight ? TzphGlassButton::TDropDownAlignment::Left
                                                             : TzphGlassButton::TDropDownAlignment::Centre;
  button->SetDropDown(popupMenu, alignment);
  return button;
}

void TzphVerticalBar::SetButtonsVisible(bool visible) {
  ShowButtons<TzphGlassButton>(this, visible);
}
