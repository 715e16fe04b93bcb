/*
 * Builds the Find in Files dialog on the inherited search dialog by adding a replace field, a
 * regular-expression option, a scope list and a file-mask field, and it reads and writes each of
 * them as a plain value. Find and Replace... both close the dialog with mrOk, so a caller must use
 * ReplaceChosen to tell them apart. The masks field is disabled whenever the scope is Open files,
 * whether the user picks it or SetScope sets it.
 */
#include "search/orlFindInFilesDialog.h"

#include "ui/zphControls.h"

TorlFindInFilesDialog::TorlFindInFilesDialog(QWidget *owner)
    : TZephrinSearchDialog(owner, tr("Find in Files")) {
  FFields->Label(&ReplaceWithLabel)->Caption(tr("Replace with:"))->FontStyle(fsBold)->Bounds(24, 60, 200, 16);
  FFields->Edit(&ReplaceTextEdit)->Left(24)->Top(80)->Width(FPanelWidth - 48);
  AddOption(&WholeWordsBox, tr("Whole Words"), 108);
  AddOption(&MatchCaseBox, tr("Case Sensitive"), 128);
  AddOption(&RegularExpressionsBox, tr("Regular Expressions"), 148);
  FFields->Label(&ScopeLabel)->Caption(tr("Search in:"))->FontStyle(fsBold)->Bounds(24, 176, 200, 16);
  FFields->ComboBox(&ScopeBox)
      ->Style(TzphComboBoxStyle::csDropDownList)
      ->Bounds(24, 196, FPanelWidth - 48, 22);
  // The order of these items must match the values of TorlFindScope (0, 1, 2), because Scope turns
  // the current index straight into that enum.
  ScopeBox->addItems({tr("Project folder and its subfolders"), tr("Search path"), tr("Open files")});
  FFields->Label(&MasksLabel)->Caption(tr("File masks:"))->FontStyle(fsBold)->Bounds(24, 226, 200, 16);
  FFields->Edit(&MasksEdit)->Left(24)->Top(246)->Width(FPanelWidth - 48);
  AddCancelButton(282);
  AddButtonLeftOf(&ReplaceButton, tr("Replace..."), CancelButton, 282)->ModalResult(mrOk);
  AddButtonLeftOf(&FindButton, tr("Find"), ReplaceButton, 282)->Default(true)->ModalResult(mrOk);
  // Both buttons answer mrOk, so this flag is the only record of which one ended the dialog.
  ReplaceButton->OnClick = [this](QObject *) { FReplaceChosen = true; };
  FindButton->OnClick = [this](QObject *) { FReplaceChosen = false; };
  // The masks do not apply to the open files.
  ScopeBox->OnChange = [this](QObject *) { MasksEdit->setEnabled(Scope() != TorlFindScope::OpenFiles); };
  ChainTabOrder({FindTextEdit, ReplaceTextEdit, WholeWordsBox, MatchCaseBox, RegularExpressionsBox, ScopeBox,
                 MasksEdit, FindButton, ReplaceButton, CancelButton});
  Finish(FindButton);
}

QString TorlFindInFilesDialog::ReplaceText() const {
  return ReplaceTextEdit->text();
}
void TorlFindInFilesDialog::SetReplaceText(const QString &text) {
  ReplaceTextEdit->setText(text);
}

TorlSearchOptions TorlFindInFilesDialog::Options() const {
  return {MatchCase(), WholeWords(), RegularExpressionsBox->isChecked()};
}
void TorlFindInFilesDialog::SetOptions(const TorlSearchOptions &options) {
  SetMatchCase(options.MatchCase);
  SetWholeWords(options.WholeWord);
  RegularExpressionsBox->setChecked(options.RegularExpression);
}

TorlFindScope TorlFindInFilesDialog::Scope() const {
  // The clamp turns an index of -1 (no item chosen) into ProjectFolder and any index past 2 into
  // OpenFiles.
  return TorlFindScope(std::clamp(ScopeBox->currentIndex(), 0, 2));
}
void TorlFindInFilesDialog::SetScope(TorlFindScope scope) {
  ScopeBox->setCurrentIndex(int(scope));
  // The field is enabled here directly, so it matches the scope even when a change made in code
  // does not fire OnChange.
  MasksEdit->setEnabled(scope != TorlFindScope::OpenFiles);
}

QString TorlFindInFilesDialog::Masks() const {
  // Blanks around the masks are trimmed when they are read, but SetMasks stores its text as given.
  return MasksEdit->text().trimmed();
}
void TorlFindInFilesDialog::SetMasks(const QString &masks) {
  MasksEdit->setText(masks);
}
