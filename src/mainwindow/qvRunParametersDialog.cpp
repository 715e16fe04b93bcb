/*
 * Builds the Set Run Parameters dialog with controls at fixed positions. Execute copies a
 * project's run options into the dialog, shows it modally and, only after OK, writes the answers
 * back and saves the project. The dialog lives on Execute's stack and is gone when it returns.
 */
#include "mainwindow/qvRunParametersDialog.h"

#include "freepascal/qvFreePascalProject.h"
#include "ui/zphMessages.h"
#include "ui/zphTranslate.h"

TqvRunParametersDialog::TqvRunParametersDialog(QWidget *owner) : TZephrinDialog(owner) {
  setObjectName(QStringLiteral("RunParametersDialog"));
  SetTitle(TranslateString("Set Run Parameters"));
  SetSize(420, 228);
  auto f = Factory();
  f->Label()->Caption(TranslateString("Parameters"))->Left(20)->Top(16)->Control()->adjustSize();
  ParametersEdit = f->Edit()->Left(20)->Top(40)->Width(336)->Control();
  f->Label()->Caption(TranslateString("Directory"))->Left(20)->Top(64)->Control()->adjustSize();
  DirectoryEdit = f->Edit()->Left(20)->Top(88)->Width(336)->Control();
  OutputPanelBox = f->CheckBox()
                       ->Bounds(20, 118, 336, 21)
                       ->Caption(TranslateString("Run in the &Output panel (not in a terminal window)"))
                       ->Control();
  const TOkCancel buttons =
      AddOkCancelButtons(TranslateString("&Ok"), TranslateString("&Cancel"), 20, 100, 156);
  OkButton = buttons.Ok;
  CancelButton = buttons.Cancel;
}

bool TqvRunParametersDialog::Execute(QWidget *owner, TqvFreePascalProject &project) {
  TqvRunParametersDialog dialog(owner);
  // The stored text is kept apart from the edit so it can be compared with what comes back.
  const QString stored = project.Options()->Parameters;
  dialog.ParametersEdit->setText(stored);
  dialog.DirectoryEdit->setText(project.Options()->RunDirectory);
  dialog.OutputPanelBox->setChecked(project.Options()->InOutputPanel);
  // On Cancel or close nothing is written and the project is not saved.
  if (dialog.ShowModal() != mrOk) return false;
  QString parameters = dialog.ParametersEdit->text();
  // The edit holds only its maximum length: parameters longer than that are kept whole unless the
  // user edited them and agrees to the cut.
  const int room = dialog.ParametersEdit->maxLength();
  // With room for 10 characters and 14 stored, an untouched box returns the first 10, which equals
  // stored.left(10), so the 14 are kept without asking. An edited text asks, and No also keeps the
  // 14.
  if (stored.size() > room &&
      (parameters == stored.left(room) ||
       !Confirm(TranslateString("The run parameters are %1 characters long, more than the box holds. "
                                "Do you want to save the %2 characters shown in their place?")
                    .arg(stored.size())
                    .arg(parameters.size()))))
    parameters = stored;
  project.Options()->Parameters = parameters;
  project.Options()->RunDirectory = dialog.DirectoryEdit->text();
  project.Options()->InOutputPanel = dialog.OutputPanelBox->isChecked();
  // The save comes after all three options are set, so the saved project holds them together.
  project.Save();
  return true;
}
