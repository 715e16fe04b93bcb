#include "ui/zphForm.h"

#include "ui/zphHeadless.h"
#include "ui/zphTextRoom.h"

#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <cstdio>

TZephrinForm::TZephrinForm(QWidget *owner) : QDialog(owner) {
  setFont(DefaultFont());
  resize(480, 320);
  TZephrinForm::BuildInterface();
}

void TZephrinForm::BuildInterface() {
  if (FBuilt) return;
  FTitleBar = new TzphTitleBar(this);
  FTitleBar->setGeometry(rect());
  FBuilt = true;
  FFactory = NewControlFactory(this, FTitleBar);
}

void TZephrinForm::SetSize(int width, int height) {
  const bool fixed = FTitleBar && FTitleBar->FixedSize() && isVisible();
  if (fixed) {
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
  resize(width, size().height());
  resize(width, height);
  if (fixed) setFixedSize(size());
  FitTitleBar();
}

void TZephrinForm::FitTitleBar() {
  if (!FTitleBar) return;
  FTitleBar->setGeometry(rect());
  RealignChildren(FTitleBar);
}

int TZephrinForm::ShowModal() {
  if (IsHeadless()) {
    std::fprintf(stderr, "%s: not shown (no display)\n", qUtf8Printable(windowTitle()));
    return mrCancel;
  }
  return exec();
}

void TZephrinForm::reject() {
  done(mrCancel);
}

void TZephrinForm::resizeEvent(QResizeEvent *event) {
  QDialog::resizeEvent(event);
  FitTitleBar();
}

void TZephrinForm::showEvent(QShowEvent *event) {
  FitTitleBar();
  FitToTexts();
  if (FTitleBar && FTitleBar->FixedSize()) setFixedSize(size());
  QDialog::showEvent(event);
}

namespace {

// What has to follow a form that grows wider by some pixels: in each container that grows with it,
// the controls that sat at its right edge move along (buttons, with every button of their row) or
// widen (fields). Controls anchored to the right edge move by themselves.
struct TRightEdgeFollowers {
  QList<QPointer<QWidget>> Move;
  QList<QPointer<QWidget>> Widen;
};

TRightEdgeFollowers FindRightEdgeFollowers(QWidget *container) {
  // The dialogs keep 24 pixels to the edge and widen by 12 after they are built.
  const int KNearEdge = 40;
  TRightEdgeFollowers followers;
  QList<QWidget *> children;
  for (QObject *object : container->children())
    if (auto *w = qobject_cast<QWidget *>(object);
        w && !w->isWindow() && GetAlign(w) == TzphAlign::alNone && !(GetAnchors(w) & akRight))
      children.append(w);
  for (QWidget *w : children) {
    if (container->width() - (w->x() + w->width()) > KNearEdge || w->property("zphFitted").toBool()) continue;
    if (qobject_cast<QPushButton *>(w)) {
      for (QWidget *other : children)
        if (qobject_cast<QPushButton *>(other) && other->y() == w->y() && !followers.Move.contains(other))
          followers.Move.append(other);
    } else if (!followers.Widen.contains(w)) {
      followers.Widen.append(w);
    }
  }
  // A field with its button right beside it (a path and its "..." button) widens as the button moves.
  for (QWidget *w : children)
    for (const auto &moved : std::as_const(followers.Move))
      if (w != moved && !followers.Move.contains(w) && !followers.Widen.contains(w) && w->y() == moved->y() &&
          qAbs(w->x() + w->width() - moved->x()) <= 2)
        followers.Widen.append(w);
  return followers;
}

} // namespace

void TZephrinForm::FitToTexts() {
  if (!FTitleBar) return;
  // The layouts are fixed pixels for one font: wherever the fonts at hand (or a translation) need
  // more, the controls widen and the form grows, never the other way round.
  const auto fitted = FTitleBar->findChildren<QWidget *>();
  QHash<QWidget *, int> widths;
  for (QWidget *w : fitted)
    widths.insert(w, w->width());
  const int grow = FitTexts(FTitleBar);
  if (grow <= 0) return;
  for (QWidget *w : fitted)
    w->setProperty("zphFitted", w->width() != widths.value(w));
  // The title bar and the panels aligned across it grow with the form.
  QList<QWidget *> containers{FTitleBar};
  for (TSpTBXPanel *panel : FTitleBar->findChildren<TSpTBXPanel *>()) {
    const TzphAlign align = GetAlign(panel);
    if (align == TzphAlign::alClient || align == TzphAlign::alTop || align == TzphAlign::alBottom)
      containers.append(panel);
  }
  QList<TRightEdgeFollowers> followers;
  for (QWidget *container : containers)
    followers.append(FindRightEdgeFollowers(container));
  SetSize(width() + grow, height());
  for (const TRightEdgeFollowers &f : followers) {
    for (QWidget *w : f.Move)
      if (w) w->move(w->x() + grow, w->y());
    for (QWidget *w : f.Widen)
      if (w) w->resize(w->width() + grow, w->height());
  }
}

void TZephrinForm::keyPressEvent(QKeyEvent *event) {
  if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier) {
    QDialog::keyPressEvent(event);
    return;
  }
  // Escape always closes: through the Cancel button, else a button that cancels, else the only
  // button there is, else as the window's close button would.
  QList<TSpTBXButton *> buttons;
  for (TSpTBXButton *button : findChildren<TSpTBXButton *>())
    if (button->isVisible() && button->isEnabled()) buttons.append(button);
  for (const bool flagged : {true, false})
    for (TSpTBXButton *button : buttons)
      if (flagged ? button->Cancel : button->ModalResult == mrCancel) {
        button->click();
        return;
      }
  event->accept();
  if (buttons.size() == 1)
    buttons.first()->click();
  else
    reject();
}
