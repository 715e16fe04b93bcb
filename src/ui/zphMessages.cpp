/*
 * Wrappers over MessageDialog for confirmations and errors; Confirm counts either an OK or a Yes
 * answer as agreement.
 */
#include "ui/zphMessages.h"

#include "ui/SpTBXMessageDlg.h"
#include "ui/zphForm.h"

int ConfirmYesNoCancel(const QString &text) {
  return MessageDialog(text, mtConfirmation, mbYesNoCancel);
}

bool Confirm(const QString &text) {
  const int answer = MessageDialog(text, mtConfirmation, mbYesNo);
  return answer == mrOk || answer == mrYes;
}

void ShowError(const QString &text) {
  MessageDialog(text, mtError, mbOKOnly);
}
