#include "editing/zphFindDialog.h"

TZephrinFindDialog::TZephrinFindDialog(QWidget *owner) : TZephrinDialog(owner) {
  SetTitle(tr("Find"));
  TSpTBXPanel *panel = nullptr;
  Factory()->Panel(&panel)->Borders(false)->Align(TzphAlign::alClient);
  FitTitleBar();
  const int w = panel->width();
  auto f = Factory()->WithParent(panel);
  f->Label(&FindWhatLabel)->Caption(tr("Find what:"))->FontStyle(fsBold)->Bounds(24, 16, 80, 16);
  f->Edit(&FindTextEdit)->Left(24)->Top(36)->Width(w - 48);
  f->CheckBox(&WholeWordsBox)
      ->Caption(tr("Whole Words"))
      ->Bounds(24, 60, w - 48, 16)
      ->Cursor(Qt::PointingHandCursor);
  f->CheckBox(&MatchCaseBox)
      ->Caption(tr("Case Sensitive"))
      ->Bounds(24, 80, w - 48, 16)
      ->Cursor(Qt::PointingHandCursor);
  f->CheckBox(&RegularExpressionsBox)
      ->Caption(tr("Regular Expressions"))
      ->Bounds(24, 100, w - 48, 16)
      ->Cursor(Qt::PointingHandCursor);
  f->Button(&CancelButton)
      ->Caption(tr("Cancel"))
      ->Bounds(w - 120, 128, 96, 24)
      ->Cancel(true)
      ->ModalResult(mrCancel)
      ->Cursor(Qt::PointingHandCursor);
  f->Button(&FindNextButton)
      ->Caption(tr("Find next"))
      ->Bounds(CancelButton->x() - 104, 128, 96, 24)
      ->Default(true)
      ->ModalResult(mrOk)
      ->Cursor(Qt::PointingHandCursor);
  QWidget::setTabOrder(FindTextEdit, WholeWordsBox);
  QWidget::setTabOrder(WholeWordsBox, MatchCaseBox);
  QWidget::setTabOrder(MatchCaseBox, RegularExpressionsBox);
  QWidget::setTabOrder(RegularExpressionsBox, FindNextButton);
  QWidget::setTabOrder(FindNextButton, CancelButton);
  SetSize(width() + 12, FindNextButton->geometry().bottom() + 1 + 48);
  FindTextEdit->setFocus();
}

QString TZephrinFindDialog::FindText() const {
  return FindTextEdit->text();
}
void TZephrinFindDialog::SetFindText(const QString &text) {
  FindTextEdit->setText(text);
  FindTextEdit->selectAll();
}
bool TZephrinFindDialog::WholeWords() const {
  return WholeWordsBox->isChecked();
}
void TZephrinFindDialog::SetWholeWords(bool value) {
  WholeWordsBox->setChecked(value);
}
bool TZephrinFindDialog::MatchCase() const {
  return MatchCaseBox->isChecked();
}
void TZephrinFindDialog::SetMatchCase(bool value) {
  MatchCaseBox->setChecked(value);
}
bool TZephrinFindDialog::RegularExpressions() const {
  return RegularExpressionsBox->isChecked();
}
void TZephrinFindDialog::SetRegularExpressions(bool value) {
  RegularExpressionsBox->setChecked(value);
}
