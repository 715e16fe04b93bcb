/*
 * Builds the library's standard dialog, a 425 by 188 form with only a close button and a frame
 * fixed once shown. AddOkCancelButtons places the OK and Cancel pair through the form's factory,
 * and showEvent centres the dialog once the base class has fitted it to its texts.
 */
#include "ui/zphDialog.h"

#include "ui/zphWindows.h"

#include <QScreen>

TZephrinDialog::TZephrinDialog(QWidget *owner) : TZephrinForm(owner) {
  // The title bar is fitted at once, so controls built next can measure its width.
  resize(425, 188);
  FitTitleBar();
  TitleBar()->SetCaptionButtons(false, false, true);
  TitleBar()->SetFixedSize(true);
}

void TZephrinDialog::SetTitle(const QString &text) {
  TitleBar()->SetCaption(text);
}

TZephrinDialog::TOkCancel TZephrinDialog::AddOkCancelButtons(const QString &okCaption,
                                                             const QString &cancelCaption, int okLeft,
                                                             int cancelLeft, int top) {
  auto f = Factory();
  TOkCancel buttons;
  buttons.Ok = f->Button()
                   ->Caption(okCaption)
                   ->Cursor(Qt::PointingHandCursor)
                   ->ModalResult(mrOk)
                   ->Default(true)
                   ->Left(okLeft)
                   ->Top(top)
                   ->Control();
  buttons.Cancel = f->Button()
                       ->Caption(cancelCaption)
                       ->Cursor(Qt::PointingHandCursor)
                       ->ModalResult(mrCancel)
                       ->Cancel(true)
                       ->Left(cancelLeft)
                       ->Top(top)
                       ->Control();
  return buttons;
}

void TZephrinDialog::showEvent(QShowEvent *event) {
  // The base goes first because it may widen the form to its texts, and the centring needs the
  // final width. For example, an owner frame at x 100 that is 800 wide and a dialog 425 wide give
  // x = 100 + 375 / 2 = 287.
  TZephrinForm::showEvent(event);
  QWidget *owner = parentWidget() ? parentWidget()->window() : MainWindow();
  QRect area;
  if (owner && owner->isVisible())
    area = owner->frameGeometry();
  else if (QScreen *screen = this->screen())
    area = screen->availableGeometry();
  if (area.isValid())
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}
