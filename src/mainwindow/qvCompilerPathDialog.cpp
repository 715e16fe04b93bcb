/*
 * Builds the Set Compiler Path dialog from the factory's controls. Its edit is filled from a file
 * chooser or from a search for an installed compiler. Execute runs it modally and hands back the
 * edit's text on OK.
 */
#include "mainwindow/qvCompilerPathDialog.h"

#include "freepascal/qvFreePascal.h"
#include "ui/zphHeadless.h"
#include "ui/zphMessages.h"
#include "ui/zphTranslate.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

TqvCompilerPathDialog::TqvCompilerPathDialog(QWidget *owner) : TZephrinDialog(owner) {
  setObjectName(QStringLiteral("CompilerPathDialog"));
  SetTitle(TranslateString("Set Compiler Path"));
  SetSize(420, 152);
  auto f = Factory();
  PathLabel = f->Label()->Caption(TranslateString("Path"))->Left(20)->Top(16)->Control();
  PathLabel->adjustSize();
  CompilerPathEdit = f->Edit()->Left(20)->Top(40)->Width(336)->Control();
  BrowseButton = f->Button()
                     ->Caption(QStringLiteral("..."))
                     ->Cursor(Qt::PointingHandCursor)
                     ->Bounds(360, 40, 28, 21)
                     ->OnClick([this](QObject *) { BrowseForCompiler(); })
                     ->Control();
  const TOkCancel buttons =
      AddOkCancelButtons(TranslateString("&Ok"), TranslateString("&Cancel"), 20, 100, 80);
  OkButton = buttons.Ok;
  CancelButton = buttons.Cancel;
  AutodetectButton = f->Button()
                         ->Caption(TranslateString("Autodetect"))
                         ->Cursor(Qt::PointingHandCursor)
                         ->Left(312)
                         ->Top(80)
                         ->OnClick([this](QObject *) { AutodetectCompiler(); })
                         ->Control();
  // Without a display the default chooser answers empty at once, as a cancel would, so the edit is
  // left as it was.
  ChooseFile = [this](const QString &title, const QString &folder, const QString &filter) {
    if (IsHeadless()) return QString();
    return QFileDialog::getOpenFileName(this, title, folder, filter);
  };
}

bool TqvCompilerPathDialog::Execute(QWidget *owner, QString &path) {
  TqvCompilerPathDialog dialog(owner);
  dialog.CompilerPathEdit->setText(path);
  // On Cancel, path keeps the caller's value.
  if (dialog.ShowModal() != mrOk) return false;
  path = dialog.CompilerPathEdit->text();
  return true;
}

QString TqvCompilerPathDialog::BrowseFilter() {
#ifdef Q_OS_WIN
  // Filters are separated by ";;", the form the Qt file dialog takes; the first one is the filter
  // the chooser starts with.
  return TranslateString("FreePascal Compiler (fpc.exe)") + QStringLiteral(";;") +
         TranslateString("Exe Files (*.exe)") + QStringLiteral(";;") + TranslateString("All Files (*.*)");
#else
  return TranslateString("FreePascal Compiler (fpc)") + QStringLiteral(";;") +
         TranslateString("All Files (*)");
#endif
}

void TqvCompilerPathDialog::BrowseForCompiler() {
  // A chooser set to empty makes the button do nothing.
  if (!ChooseFile) return;
  const QString current = CompilerPathEdit->text();
  // The chooser opens in the folder of the path already typed; with an empty edit the folder is
  // empty and the chooser picks its own.
  const QString folder = current.isEmpty() ? QString() : QFileInfo(current).absolutePath();
  const QString chosen = ChooseFile(TranslateString("Set Compiler Path"), folder, BrowseFilter());
  // The chooser returns forward slashes; they are turned into the platform's own before they reach
  // the edit.
  if (!chosen.isEmpty()) CompilerPathEdit->setText(QDir::toNativeSeparators(chosen));
}

void TqvCompilerPathDialog::AutodetectCompiler() {
  QString path;
  // The edit changes only when the search succeeds.
  if (FindFreePascalCompiler(path, FileSystemRoot))
    CompilerPathEdit->setText(QDir::toNativeSeparators(path));
  else
    ShowError(TranslateString("Sorry, could not find the compiler location."));
}
