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

// The background compilation goes first: it waits for a running compile, whose lines still
// address the messages panel.
TqvMainForm::~TqvMainForm() {
  FCompilation.reset();
}
