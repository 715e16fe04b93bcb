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
  OkButton = f->Button()
                 ->Caption(TranslateString("&Ok"))
                 ->Cursor(Qt::PointingHandCursor)
                 ->ModalResult(mrOk)
                 ->Default(true)
                 ->Left(20)
                 ->Top(128)
                 ->Control();
  CancelButton = f->Button()
                     ->Caption(TranslateString("&Cancel"))
                     ->Cursor(Qt::PointingHandCursor)
                     ->ModalResult(mrCancel)
                     ->Cancel(true)
                     ->Left(100)
                     ->Top(128)
                     ->Control();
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
