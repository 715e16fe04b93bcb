#include "mainwindow/qvMain.h"

#include "compilation/orlBackgroundCompilation.h"
#include "core/qvCore.h"
#include "freepascal/qvFreePascal.h"

TqvMainForm::TqvMainForm(QWidget *parent) : TZephrinMainForm(parent) {
  setObjectName(QStringLiteral("qvMainForm"));
  setWindowTitle(TqvCore::ApplicationTitle);
  resize(900, 640);
  InitCompilation();
}

// A running compile is waited for before anything goes: its worker posts lines through
// FCompilation, which must stay reachable until the worker has returned.
TqvMainForm::~TqvMainForm() {
  FCompilation->WaitForJob();
  FCompilation.reset();
}
