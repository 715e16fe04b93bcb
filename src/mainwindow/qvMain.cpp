#include "mainwindow/qvMain.h"

#include "core/qvCore.h"

TqvMainForm::TqvMainForm(QWidget *parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("qvMainForm"));
  setWindowTitle(TqvCore::ApplicationTitle);
  resize(900, 640);
}

TqvMainForm::~TqvMainForm() = default;
