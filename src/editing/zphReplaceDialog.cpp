#include "editing/zphReplaceDialog.h"

// Builds the Replace dialog below the shared find field: the replacement edit, two options and a
// button row laid out right to left from Cancel. Replace All marks a pending request and clicks
// Replace. The Replace handler turns that request into ReplaceAllChosen and clears it.
TZephrinReplaceDialog::TZephrinReplaceDialog(QWidget *owner) : TZephrinSearchDialog(owner, tr("Replace")) {
  FFields->Label(&ReplaceWithLabel)->Caption(tr("Replace with:"))->FontStyle(fsBold)->Bounds(24, 60, 80, 16);
  FFields->Edit(&ReplaceTextEdit)->Left(24)->Top(80)->Width(FPanelWidth - 48);
  AddOption(&WholeWordsBox, tr("Whole Words"), 102);
  AddOption(&MatchCaseBox, tr("Case Sensitive"), 122);
  AddCancelButton(150);
  AddButtonLeftOf(&ReplaceAllButton, tr("Replace All"), CancelButton, 150);
  AddButtonLeftOf(&ReplaceButton, tr("Replace"), ReplaceAllButton, 150)->Default(true)->ModalResult(mrOk);
  // "Replace" after a "Replace All" in the same dialog replaces one match again.
  ReplaceButton->OnClick = [this](QObject *) {
    // A plain Replace click finds nothing pending, so ReplaceAllChosen becomes false. The button's
    // modal result closes the dialog with mrOk.
    FReplaceAllChosen = FReplaceAllPending;
    FReplaceAllPending = false;
  };
  ReplaceAllButton->OnClick = [this](QObject *) {
    FReplaceAllPending = true;
    // This runs Replace's handler with the flag set, so the dialog closes as a Replace with
    // ReplaceAllChosen true.
    ReplaceButton->click();
  };
  ChainTabOrder({FindTextEdit, ReplaceTextEdit, WholeWordsBox, MatchCaseBox, ReplaceButton, ReplaceAllButton,
                 CancelButton});
  Finish(ReplaceButton);
}

QString TZephrinReplaceDialog::ReplaceText() const {
  return ReplaceTextEdit->text();
}
void TZephrinReplaceDialog::SetReplaceText(const QString &text) {
  ReplaceTextEdit->setText(text);
}
