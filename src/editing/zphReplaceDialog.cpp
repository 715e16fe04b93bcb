#include "editing/zphReplaceDialog.h"

TZephrinReplaceDialog::TZephrinReplaceDialog(QWidget *owner) : TZephrinDialog(owner) {
  SetTitle(tr("Replace"));
  TSpTBXPanel *panel = nullptr;
  Factory()->Panel(&panel)->Borders(false)->Align(TzphAlign::alClient);
  FitTitleBar();
  const int w = panel->width();
  auto f = Factory()->WithParent(panel);
  f->Label(&FindWhatLabel)->Caption(tr("Find what:"))->FontStyle(fsBold)->Bounds(24, 16, 80, 16);
  f->Edit(&FindTextEdit)->Left(24)->Top(36)->Width(w - 48);
  f->Label(&ReplaceWithLabel)->Caption(tr("Replace with:"))->FontStyle(fsBold)->Bounds(24, 60, 80, 16);
  f->Edit(&ReplaceTextEdit)->Left(24)->Top(80)->Width(w - 48);
  f->CheckBox(&WholeWordsBox)
      ->Caption(tr("Whole Words"))
      ->Bounds(24, 102, w - 48, 16)
      ->Cursor(Qt::PointingHandCursor);
  f->CheckBox(&MatchCaseBox)
      ->Caption(tr("Case Sensitive"))
      ->Bounds(24, 122, w - 48, 16)
      ->Cursor(Qt::PointingHandCursor);
  f->Button(&CancelButton)
      ->Caption(tr("Cancel"))
      ->Bounds(w - 120, 150, 96, 24)
      ->Cancel(true)
      ->ModalResult(mrCancel)
      ->Cursor(Qt::PointingHandCursor);
  f->Button(&ReplaceAllButton)
      ->Caption(tr("Replace All"))
      ->Bounds(CancelButton->x() - 104, 150, 96, 24)
      ->Cursor(Qt::PointingHandCursor);
  f->Button(&ReplaceButton)
      ->Caption(tr("Replace"))
      ->Bounds(ReplaceAllButton->x() - 104, 150, 96, 24)
      ->Default(true)
      ->ModalResult(mrOk)
      ->Cursor(Qt::PointingHandCursor);
  // "Replace" after a "Replace All" in the same dialog replaces one match again.
  ReplaceButton->OnClick = [this](QObject *) {
    FReplaceAllChosen = FReplaceAllPending;
    FReplaceAllPending = false;
  };
  ReplaceAllButton->OnClick = [this](QObject *) {
    FReplaceAllPending = true;
    ReplaceButton->click();
  };
  QWidget::setTabOrder(FindTextEdit, ReplaceTextEdit);
  QWidget::setTabOrder(ReplaceTextEdit, WholeWordsBox);
  QWidget::setTabOrder(WholeWordsBox, MatchCaseBox);
  QWidget::setTabOrder(MatchCaseBox, ReplaceButton);
  QWidget::setTabOrder(ReplaceButton, ReplaceAllButton);
  QWidget::setTabOrder(ReplaceAllButton, CancelButton);
  SetSize(width() + 12, ReplaceButton->geometry().bottom() + 1 + 48);
  FindTextEdit->setFocus();
}

QString TZephrinReplaceDialog::FindText() const {
  return FindTextEdit->text();
}
void TZephrinReplaceDialog::SetFindText(const QString &text) {
  FindTextEdit->setText(text);
  FindTextEdit->selectAll();
}
QString TZephrinReplaceDialog::ReplaceText() const {
  return ReplaceTextEdit->text();
}
void TZephrinReplaceDialog::SetReplaceText(const QString &text) {
  ReplaceTextEdit->setText(text);
}
bool TZephrinReplaceDialog::WholeWords() const {
  return WholeWordsBox->isChecked();
}
void TZephrinReplaceDialog::SetWholeWords(bool value) {
  WholeWordsBox->setChecked(value);
}
bool TZephrinReplaceDialog::MatchCase() const {
  return MatchCaseBox->isChecked();
}
void TZephrinReplaceDialog::SetMatchCase(bool value) {
  MatchCaseBox->setChecked(value);
}
