#include "ui/zphForm.h"

#include "ui/zphHeadless.h"
#include "ui/zphTextRoom.h"

#include <QKeyEvent>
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

void TZephrinForm::FitToTexts() {
  if (!FTitleBar) return;
  // The layouts are fixed pixels for one font: wherever the fonts at hand (or a translation) need
  // more, the controls widen and the form grows, never the other way round.
  if (const int grow = FitTexts(FTitleBar); grow > 0) SetSize(width() + grow, height());
}

void TZephrinForm::keyPressEvent(QKeyEvent *event) {
  if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier) {
    QDialog::keyPressEvent(event);
    return;
  }
  const auto buttons = findChildren<TSpTBXButton *>();
  for (TSpTBXButton *button : buttons)
    if (button->Cancel && button->isVisible() && button->isEnabled()) {
      button->click();
      return;
    }
  event->accept();
}
