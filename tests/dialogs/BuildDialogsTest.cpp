/*
 * Drives the compiler-path and run-parameters dialogs through their widgets and through their
 * static Execute calls, which open them modally. Each modal step is answered by a callback that
 * WhenModal queues before the call that opens the dialog, so the callback runs inside that
 * dialog's event loop. The fixture shows the boxes instead of running headless. The tests check
 * fixed layout geometry and the ChooseFile and FileSystemRoot hooks, which stand in for the file
 * browser and the searched root. They also check that project options change only when Ok is
 * chosen, which a fresh project read from the same main file confirms.
 */
#include "DialogTestSupport.h"
#include "freepascal/qvFreePascal.h"
#include "mainwindow/qvCompilerPathDialog.h"
#include "mainwindow/qvRunParametersDialog.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using BuildDialogsTest = ShownBoxesTest;

// The geometry values are exact pixel positions, so any change to the dialog's layout must be
// matched here.
TEST_F(BuildDialogsTest, CompilerPathLayoutBrowseAndOk) {
  TqvCompilerPathDialog dialog;
  EXPECT_EQ(dialog.windowTitle(), "Set Compiler Path");
  EXPECT_EQ(dialog.size(), QSize(420, 152));
  EXPECT_EQ(dialog.CompilerPathEdit->geometry(), QRect(20, 40, 336, dialog.CompilerPathEdit->height()));
  EXPECT_EQ(dialog.BrowseButton->geometry(), QRect(360, 40, 28, 21));
  EXPECT_EQ(dialog.OkButton->pos(), QPoint(20, 80));
  EXPECT_EQ(dialog.CancelButton->pos(), QPoint(100, 80));
  EXPECT_EQ(dialog.AutodetectButton->pos(), QPoint(312, 80));
  EXPECT_TRUE(dialog.OkButton->isDefault());
#ifndef Q_OS_WIN
  // The exact filter text is checked only on non-Windows builds. The Browse click below compares
  // against whatever BrowseFilter returns on every platform.
  EXPECT_EQ(TqvCompilerPathDialog::BrowseFilter(), "FreePascal Compiler (fpc);;All Files (*)");
#endif

  QString filter;
  // ChooseFile stands in for the file browser. The lambda records the filter it receives as its
  // third argument and returns a fixed path as if the user had picked it.
  dialog.ChooseFile = [&filter](const QString &, const QString &, const QString &f) {
    filter = f;
    return QString("/opt/fpc/bin/fpc");
  };
  dialog.BrowseButton->click();
  EXPECT_EQ(filter, TqvCompilerPathDialog::BrowseFilter());
  // The chosen path reaches the edit with native separators, so the expectation is converted in
  // the same way.
  EXPECT_EQ(dialog.CompilerPathEdit->text(), QDir::toNativeSeparators("/opt/fpc/bin/fpc"));
  // An empty return is treated as a cancelled browser, and BrowseForCompiler then leaves the edit
  // as it was.
  dialog.ChooseFile = [](const QString &, const QString &, const QString &) { return QString(); };
  dialog.BrowseForCompiler(); // cancelled: the text stays
  EXPECT_EQ(dialog.CompilerPathEdit->text(), QDir::toNativeSeparators("/opt/fpc/bin/fpc"));

  QString path = "old";
  // WhenModal must be queued before Execute, because Execute blocks in the dialog's event loop.
  // This callback types a new path and then cancels.
  WhenModal([](QDialog *d) {
    d->findChild<TSpTBXEdit *>()->setText("/usr/local/bin/fpc");
    ButtonCaptioned(d, "&Cancel")->click();
  });
  // Cancel makes Execute return false and leaves the in/out path argument untouched.
  EXPECT_FALSE(TqvCompilerPathDialog::Execute(nullptr, path));
  EXPECT_EQ(path, "old");
  WhenModal([](QDialog *d) {
    // Execute fills the edit with the path passed in, which is still "old" here.
    EXPECT_EQ(d->findChild<TSpTBXEdit *>()->text(), "old");
    d->findChild<TSpTBXEdit *>()->setText("/usr/local/bin/fpc");
    ButtonCaptioned(d, "&Ok")->click();
  });
  EXPECT_TRUE(TqvCompilerPathDialog::Execute(nullptr, path));
  EXPECT_EQ(path, "/usr/local/bin/fpc");
}

// Autodetection is pointed at a temporary root through FileSystemRoot. A fake compiler is placed
// there under fpc/2.6.4/ plus the target bin folder and the compiler file name.
TEST_F(BuildDialogsTest, AutodetectFindsAnInstalledCompilerOrSaysItCannot) {
  QTemporaryDir root;
  const QString fpc =
      root.filePath("fpc/2.6.4/" + FreePascalTargetBinFolder() + FreePascalCompilerFileName());
  WriteTestFile(fpc, "#!/bin/sh\n");
  // Owner-execute is added to the file's existing permissions instead of replacing them.
  QFile::setPermissions(fpc, QFile::permissions(fpc) | QFile::ExeOwner);
  TqvCompilerPathDialog dialog;
  dialog.FileSystemRoot = root.path();
  dialog.AutodetectButton->click();
  // The edit shows native separators, so its text is converted back before it is compared with the
  // absolute path.
  EXPECT_EQ(QDir::fromNativeSeparators(dialog.CompilerPathEdit->text()), QFileInfo(fpc).absoluteFilePath());

  // Nothing under the root and nothing on PATH: the error box, and the edit keeps its text.
  QTemporaryDir empty;
  // PATH is saved and pointed at an empty folder so that no compiler installed elsewhere can be
  // found. It is restored right after AutodetectCompiler, so later tests see the original value.
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", empty.path().toLocal8Bit());
  dialog.FileSystemRoot = empty.path();
  dialog.CompilerPathEdit->setText("typed");
  QString text;
  // The text of every label in the error box is concatenated, so the message is found whichever
  // label holds it.
  WhenModal([&text](QDialog *box) {
    for (QLabel *label : box->findChildren<QLabel *>())
      text += label->text();
    ButtonCaptioned(box, "&OK")->click();
  });
  dialog.AutodetectCompiler();
  qputenv("PATH", path);
  EXPECT_TRUE(text.contains("Sorry, could not find the compiler location.")) << text.toStdString();
  EXPECT_EQ(dialog.CompilerPathEdit->text(), "typed");
}

// A cancelled edit must leave Parameters at -a. An Ok with quoted parameters, a directory
// containing a space and the Output panel box checked must be written, so that a new project
// object read from hello.qpr sees them.
TEST_F(BuildDialogsTest, RunParametersAreSavedToFpIniOnOkOnly) {
  QTemporaryDir dir;
  const QString main = dir.filePath("hello.qpr");
  WriteTestFile(main, "program hello; begin end.\n");
  TqvFreePascalProject project(main);
  project.Options()->Parameters = "-a";
  WhenModal([](QDialog *d) {
    const auto edits = d->findChildren<TSpTBXEdit *>();
    EXPECT_EQ(edits.value(0)->text(), "-a");
    edits.value(0)->setText("changed");
    ButtonCaptioned(d, "&Cancel")->click();
  });
  EXPECT_FALSE(TqvRunParametersDialog::Execute(nullptr, project));
  EXPECT_EQ(project.Options()->Parameters, "-a");

  WhenModal([](QDialog *d) {
    // A row taller than it was, for the Output panel's box.
    EXPECT_EQ(d->size(), QSize(420, 228));
    // The dialog passed to the callback is the TqvRunParametersDialog itself, so the cast reaches
    // its named controls.
    auto *dialog = static_cast<TqvRunParametersDialog *>(d);
    EXPECT_EQ(dialog->DirectoryEdit->pos(), QPoint(20, 88));
    EXPECT_FALSE(dialog->OutputPanelBox->isChecked());
    dialog->ParametersEdit->setText("one \"two three\"");
    dialog->DirectoryEdit->setText("/tmp/run here");
    dialog->OutputPanelBox->setChecked(true);
    dialog->OkButton->click();
  });
  EXPECT_TRUE(TqvRunParametersDialog::Execute(nullptr, project));
  // A second project object reads the options afresh, which shows they were saved and not only
  // held in memory.
  TqvFreePascalProject reread(main);
  EXPECT_EQ(reread.Options()->Parameters, "one \"two three\"");
  EXPECT_EQ(reread.Options()->RunDirectory, "/tmp/run here");
  EXPECT_TRUE(reread.Options()->InOutputPanel);
}

// Parameters longer than the edit holds are never cut behind the user's back: untouched they stay
// whole, and an edit of the cut text is saved only after a Yes.
TEST_F(BuildDialogsTest, RunParametersLongerThanTheEditHoldsAreNotCutSilently) {
  QTemporaryDir dir;
  const QString main = dir.filePath("hello.qpr");
  WriteTestFile(main, "program hello; begin end.\n");
  TqvFreePascalProject project(main);
  // Two million characters is more than the edit holds. That count appears again in the
  // confirmation text checked below.
  const QString huge(2000000, QLatin1Char('x'));
  project.Options()->Parameters = huge;
  const auto clickOk = [](QDialog *d) { static_cast<TqvRunParametersDialog *>(d)->OkButton->click(); };
  // Pressing Ok without touching the edit must keep the full string, not the edit's shortened
  // copy.
  WhenModal(clickOk);
  EXPECT_TRUE(TqvRunParametersDialog::Execute(nullptr, project));
  EXPECT_EQ(project.Options()->Parameters.size(), huge.size());

  // The first pass answers the question with No, the second with Yes.
  for (const bool yes : {false, true}) {
    QString asked;
    WhenModal([yes, &asked](QDialog *d) {
      auto *dialog = static_cast<TqvRunParametersDialog *>(d);
      // chopped(1) drops the last character the edit shows and y replaces it, so the text differs
      // from the shown one and counts as an edit.
      dialog->ParametersEdit->setText(dialog->ParametersEdit->text().chopped(1) + "y");
      AnswerConfirm(yes, &asked); // the question comes once the dialog has closed
      dialog->OkButton->click();
    });
    // Execute returns true after either answer; only the stored Parameters differ between the two
    // passes.
    EXPECT_TRUE(TqvRunParametersDialog::Execute(nullptr, project));
    EXPECT_TRUE(asked.contains("2000000 characters")) << asked.toStdString();
    // With Yes, the edited text, ending in an x followed by y, is stored. With No, the original
    // two million x characters stay.
    if (yes)
      EXPECT_TRUE(project.Options()->Parameters.endsWith("xy"));
    else
      EXPECT_EQ(project.Options()->Parameters, huge);
  }
}

} // namespace
