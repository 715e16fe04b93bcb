/*
 * Builds the search dialogs from controls placed at fixed pixel positions in a full-size panel,
 * through a fluent factory. The base constructor makes the title, the panel and the find field. A
 * subclass then adds option boxes, a Cancel button and buttons to its left, and ends with Finish,
 * which sizes the dialog to the lowest button. The getters and setters use WholeWordsBox and
 * MatchCaseBox directly, so a subclass must create both before they are called.
 */
#include "editing/zphFindDialog.h"

TZephrinSearchDialog::TZephrinSearchDialog(QWidget *owner, const QString &title) : TZephrinDialog(owner) {
  SetTitle(title);
  TSpTBXPanel *panel = nullptr;
  Factory()->Panel(&panel)->Borders(false)->Align(TzphAlign::alClient);
  FitTitleBar();
  // The panel width is read once, after the title bar is fitted. Every later width and
  // right-aligned position is measured from it, with 24-pixel side margins (width minus 48).
  FPanelWidth = panel->width();
  FFields = Factory()->WithParent(panel);
  FFields->Label(&FindWhatLabel)->Caption(tr("Find what:"))->FontStyle(fsBold)->Bounds(24, 16, 80, 16);
  FFields->Edit(&FindTextEdit)->Left(24)->Top(36)->Width(FPanelWidth - 48);
}

void TZephrinSearchDialog::AddOption(TSpTBXCheckBox **box, const QString &caption, int top) {
  FFields->CheckBox(box)
      ->Caption(caption)
      ->Bounds(24, top, FPanelWidth - 48, 16)
      ->Cursor(Qt::PointingHandCursor);
}

void TZephrinSearchDialog::AddCancelButton(int top) {
  // Cancel's right edge sits 24 px inside the panel: x = width − 120, plus its 96 px width.
  FFields->Button(&CancelButton)
      ->Caption(tr("Cancel"))
      ->Bounds(FPanelWidth - 120, top, 96, 24)
      ->Cancel(true)
      ->ModalResult(mrCancel)
      ->Cursor(Qt::PointingHandCursor);
}

// Places a 96 px button 8 px left of its neighbour at x = neighbour.x − 104; next to Cancel at
// width − 120 that gives width −224. The configuration is returned so callers can chain Default or
// ModalResult.
IzphButtonFluentConfiguration TZephrinSearchDialog::AddButtonLeftOf(TSpTBXButton **button,
                                                                    const QString &caption,
                                                                    TSpTBXButton *rightNeighbour, int top) {
  return FFields->Button(button)
      ->Caption(caption)
      ->Bounds(rightNeighbour->x() - 104, top, 96, 24)
      ->Cursor(Qt::PointingHandCursor);
}

void TZephrinSearchDialog::Finish(TSpTBXButton *bottomButton) {
  // The height reaches 48 px below the bottom button and the width grows by 12. Focus then goes to
  // the find field, so typing starts there.
  SetSize(width() + 12, bottomButton->geometry().bottom() + 1 + 48);
  FindTextEdit->setFocus();
}

QString TZephrinSearchDialog::FindText() const {
  return FindTextEdit->text();
}
void TZephrinSearchDialog::SetFindText(const QString &text) {
  FindTextEdit->setText(text);
  // Selecting everything lets a typed search replace the preset text at once.
  FindTextEdit->selectAll();
}
bool TZephrinSearchDialog::WholeWords() const {
  return WholeWordsBox->isChecked();
}
void TZephrinSearchDialog::SetWholeWords(bool value) {
  WholeWordsBox->setChecked(value);
}
bool TZephrinSearchDialog::MatchCase() const {
  return MatchCaseBox->isChecked();
}
void TZephrinSearchDialog::SetMatchCase(bool value) {
  MatchCaseBox->setChecked(value);
}

TZephrinFindDialog::TZephrinFindDialog(QWidget *owner) : TZephrinSearchDialog(owner, tr("Find")) {
  // The options sit 20 px apart from 60 down, and both buttons share the row at 128. Find next is
  // the default button and closes the dialog with mrOk.
  AddOption(&WholeWordsBox, tr("Whole Words"), 60);
  AddOption(&MatchCaseBox, tr("Case Sensitive"), 80);
  AddOption(&RegularExpressionsBox, tr("Regular Expressions"), 100);
  AddCancelButton(128);
  AddButtonLeftOf(&FindNextButton, tr("Find next"), CancelButton, 128)->Default(true)->ModalResult(mrOk);
  ChainTabOrder(
      {FindTextEdit, WholeWordsBox, MatchCaseBox, RegularExpressionsBox, FindNextButton, CancelButton});
  Finish(FindNextButton);
}

bool TZephrinFindDialog::RegularExpressions() const {
  return RegularExpressionsBox->isChecked();
}
void TZephrinFindDialog::SetRegularExpressions(bool value) {
  RegularExpressionsBox->setChecked(value);
}
