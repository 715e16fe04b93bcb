#include "mainwindow/qvRunParametersDialog.h"

#include "freepascal/qvFreePascalProject.h"
#include "ui/zphTranslate.h"

TqvRunParametersDialog::TqvRunParametersDialog(QWidget *owner) : TZephrinDialog(owner) {
  setObjectName(QStringLiteral("RunParametersDialog"));
  SetTitle(TranslateString("Set Run Parameters"));
  SetSize(420, 200);
  auto f = Factory();
  f->Label()->Caption(TranslateString("Parameters"))->Left(20)->Top(16)->Control()->adjustSize();
  ParametersEdit = f->Edit()->Left(20)->Top(40)->Width(336)->Control();
  f->Label()->Caption(TranslateString("Directory"))->Left(20)->Top(64)->Control()->adjustSize();
  DirectoryEdit = f->Edit()->Left(20)->Top(88)->Width(336)->Control();
  const TOkCancel buttons = AddOkCancelButtons(TranslateString("&Ok"), TranslateString("&Cancel"), 20, 100, 128);
  OkButton = buttons.Ok;
  CancelButton = buttons.Cancel;
}

bool TqvRunParametersDialog::Execute(QWidget *owner, TqvFreePascalProject &project) {
  TqvRunParametersDialog dialog(owner);
  dialog.ParametersEdit->setText(project.Options()->Parameters);
  dialog.DirectoryEdit->setText(project.Options()->RunDirectory);
  if (dialog.ShowModal() != mrOk) return false;
  project.Options()->Parameters = dialog.ParametersEdit->text();
  project.Options()->RunDirectory = dialog.DirectoryEdit->text();
  project.Save();
  return true;
}
