// Unsaved edits through closing and switching: a save that fails keeps the tab and its text, Cancel
// keeps the old project whole, and the messages belong to the project they came from.

#include "../compilation/FakeCompiler.h"
#include "../ui/ModalHelper.h"
#include "MainFormFixture.h"
#include "compilation/orlCompilerMessagesPanel.h"
#include "core/orlException.h"
#include "core/orlSettings.h"
#include "core/qvSettingKeys.h"
#include "editing/orlSynEdit.h"
#include "editing/qvCodeEditorFrame.h"
#include "freepascal/qvFreePascal.h"
#include "mainwindow/qvMainFrame.h"
#include "support/TestFiles.h"
#include "ui/zphHeadless.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QTableView>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

class MainSavingTest : public ::testing::Test {
protected:
  // Boxes only show with headless mode off; TearDown turns it back on and checks that each queued
  // answer met its box.
  void SetUp() override {
    SetHeadless(false);
    ASSERT_TRUE(dir.isValid());
  }
  void TearDown() override {
    SetHeadless(true);
    EXPECT_EQ(ForgetPendingModals(), 0) << "a box the test answered never came";
  }
  QString Write(const QString &name, const QByteArray &text) {
    WriteTestFile(dir.filePath(name), text);
    return dir.filePath(name);
  }
  // The index follows the tab order, and the project file, opened first, is 0.
  TqvCodeEditorFrame *Editor(int index) {
    return qobject_cast<TqvCodeEditorFrame *>(form.MainFrame()->EditorAt(index));
  }

  QTemporaryDir dir;
  MainFormServices services;
  TqvMainForm form{services.Context()};
};
} // namespace

TEST_F(MainSavingTest, AFailedSaveWhileClosingKeepsTheTabAndItsEdits) {
  const QString project = Write("old/old.qpr", "program old;\nbegin\nend.\n");
  const QString other = Write("new/new.qpr", "program new;\nbegin\nend.\n");
  // Each route is a different way to close the edited tab or replace the project, and the same
  // checks run for each.
  struct Route {
    const char *name;
    std::function<void()> close;
  };
  // The window route expects close() to refuse while the save fails.
  const Route routes[] = {
      {"window", [this]() { EXPECT_FALSE(form.close()); }},
      {"Close File", [this]() { form.actCloseFile->trigger(); }},
      {"Close All Files", [this]() { form.actCloseAllFiles->trigger(); }},
      {"Close Project", [this]() { form.actCloseProject->trigger(); }},
      {"Open another project", [this, &other]() { form.OpenFile(other); }},
  };
  for (const Route &route : routes) {
    SCOPED_TRACE(route.name);
    // The project is opened again on each pass, since the pass before ends by closing it.
    form.OpenFile(project);
    // The file's folder is gone by the time it is saved.
    const QString unit = Write("gone/unit1.pas", "unit unit1;\n");
    form.OpenFile(unit);
    TqvCodeEditorFrame *editor = form.ActiveCodeEditor();
    ASSERT_NE(editor, nullptr);
    editor->Editor->insert("{edited} ");
    // The folder goes after the edit, so the save asked for on closing fails.
    ASSERT_TRUE(QDir(dir.filePath("gone")).removeRecursively());

    QStringList seen;
    // The first box asks about unit1.pas and gets Yes; the second reports the failed save and gets
    // OK; seen collects their texts in that order.
    AnswerBox("Yes", &seen);
    AnswerBox("OK", &seen);
    route.close();
    ASSERT_EQ(seen.size(), 2);
    EXPECT_TRUE(seen.at(0).contains("unit1.pas")) << seen.at(0).toStdString();
    EXPECT_TRUE(seen.at(1).startsWith("Error: ")) << seen.at(1).toStdString();
    // After the failure the close or switch stops: the tab, its edit, its modified mark and the
    // old project remain, and the other project is not opened.
    ASSERT_EQ(form.MainFrame()->FindEditor(unit), editor) << "the tab is still open";
    EXPECT_EQ(editor->Editor->text(), "{edited} unit unit1;\n");
    EXPECT_TRUE(editor->Modified());
    ASSERT_TRUE(form.Project);
    EXPECT_EQ(form.Project->FileName, project) << "the project stays";
    EXPECT_EQ(form.MainFrame()->FindEditor(other), nullptr);

    // Put back where it can be written, the edit is saved and everything closes.
    WriteTestFile(unit, "unit unit1;\n");
    // Writing the file above made its folder again, so this save succeeds, and Close Project
    // leaves no editor and no project for the next pass.
    editor->Save();
    form.actCloseProject->trigger();
    EXPECT_EQ(ReadTestFile(unit), "{edited} unit unit1;\n");
    EXPECT_EQ(form.MainFrame()->EditorCount(), 0);
    EXPECT_FALSE(form.Project);
  }
}

TEST_F(MainSavingTest, CancelWhileSwitchingProjectKeepsTheOldProjectWhole) {
  const QString project = Write("old/old.qpr", "program old;\nbegin\nend.\n");
  const QString a = Write("old/a.pas", "unit a;\n"), b = Write("old/b.pas", "unit b;\n");
  form.OpenFile(project);
  form.OpenFile(a);
  form.OpenFile(b);
  // Editors 1 and 2 are a.pas and b.pas; index 0 is the project file.
  Editor(1)->Editor->insert("{a} ");
  Editor(2)->Editor->insert("{b} ");
  QStringList seen;
  // No leaves b.pas unsaved, then Cancel on a.pas ends the whole switch.
  AnswerBox("No", &seen); // b.pas, the right-most tab, is asked about first
  AnswerBox("Cancel", &seen);
  form.OpenFile(Write("new/new.qpr", "program new;\nbegin\nend.\n"));
  ASSERT_EQ(seen.size(), 2);
  EXPECT_TRUE(seen.at(0).contains("b.pas")) << seen.at(0).toStdString();
  EXPECT_TRUE(seen.at(1).contains("a.pas")) << seen.at(1).toStdString();
  ASSERT_TRUE(form.Project);
  EXPECT_EQ(form.Project->FileName, project);
  // The project and its three tabs are as before; b.pas keeps its edit and its modified mark
  // although No was given, and its file on disk is unchanged.
  ASSERT_EQ(form.MainFrame()->EditorCount(), 3);
  EXPECT_EQ(Editor(1)->Editor->text(), "{a} unit a;\n");
  EXPECT_EQ(Editor(2)->Editor->text(), "{b} unit b;\n");
  EXPECT_TRUE(Editor(2)->Modified());
  EXPECT_EQ(ReadTestFile(b), "unit b;\n");
  // No fp.cfg appears in the new project's folder, which shows the new project was not opened.
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("new/fp.cfg"))) << "nothing of the new project was opened";
}

TEST_F(MainSavingTest, TheMessagesAndTheirCountsGoWithTheProject) {
  form.OpenFile(Write("one/one.qpr", "program one;\nbegin\nend.\n"));
  form.CompilerPath =
      WriteFakeCompiler(dir.filePath("bin"), "fpc",
                        "echo 'one.qpr(2,1) Error: first'\necho 'one.qpr(3,1) Warning: second'\nexit 1");
  // The fake compiler prints one error and one warning and exits with 1, so a failure box comes
  // up; OK is queued for it below.
  QEventLoop loop;
  // Connected before the compile starts, so its end cannot be missed.
  QObject::connect(&form, &TqvMainForm::CompileStateChanged, &loop, [this, &loop]() {
    if (!form.IsCompiling) loop.quit();
  });
  QStringList seen;
  AnswerBox("OK", &seen); // the failure box
  ASSERT_TRUE(form.StartCompile(false));
  loop.exec();
  ASSERT_EQ(form.ErrorCount(), 1);
  ASSERT_FALSE(form.MessagesPanel()->Lines().isEmpty());

  // Opening a second project empties the messages, both counts, the right status text and the rows
  // of the message list.
  form.OpenFile(Write("two/two.qpr", "program two;\nbegin\nend.\n"));
  EXPECT_TRUE(form.MessagesPanel()->Lines().isEmpty());
  EXPECT_EQ(form.ErrorCount(), 0);
  EXPECT_EQ(form.WarningCount(), 0);
  EXPECT_EQ(form.StatusRightText()->text().trimmed(), "");
  EXPECT_EQ(form.MessagesPanel()->MessageList()->model()->rowCount(), 0);
}

TEST_F(MainSavingTest, UnsavedChangesShowOnTheTabAndInTheTitleUntilUndoReachesTheSavedText) {
  const QString a = Write("a.pas", "unit a;\n");
  form.OpenFile(a);
  TqvCodeEditorFrame *editor = form.ActiveCodeEditor();
  // Returns the tab's icon as a 16x16 image, so icons can be compared pixel for pixel.
  const auto tabIcon = [this, editor]() {
    const QTabWidget *tabs = form.MainFrame()->TabControl;
    return tabs->tabIcon(tabs->indexOf(editor)).pixmap(16, 16).toImage();
  };
  const QImage saved = tabIcon();
  EXPECT_FALSE(saved.isNull());
  // A leading * marks unsaved changes in the active tab.
  EXPECT_EQ(form.windowTitle(), "Quorvel 3.1 - a.pas");

  editor->Editor->insert("x");
  editor->Editor->insert("y");
  EXPECT_TRUE(editor->Modified());
  // TabImage is 2 for an edited tab and 1 for a saved one.
  EXPECT_EQ(editor->TabImage(), 2);
  EXPECT_NE(tabIcon(), saved);
  EXPECT_EQ(form.windowTitle(), "*Quorvel 3.1 - a.pas");
  // The title speaks of the active tab.
  form.MainFrame()->ShowWelcomePage();
  // With the welcome page active there is no file name and no *, although a.pas is still edited.
  EXPECT_EQ(form.windowTitle(), "Quorvel 3.1 ");
  editor->Activate();
  EXPECT_EQ(form.windowTitle(), "*Quorvel 3.1 - a.pas");

  // Undoing back to the text on disk is no change; redoing is one again.
  while (editor->Editor->isUndoAvailable())
    editor->Undo();
  // Undo was repeated until none was left, which took the text back to what is on disk.
  EXPECT_FALSE(editor->Modified());
  EXPECT_EQ(editor->TabImage(), 1);
  EXPECT_EQ(tabIcon(), saved);
  EXPECT_EQ(form.windowTitle(), "Quorvel 3.1 - a.pas");
  editor->Redo();
  EXPECT_TRUE(editor->Modified());
  // After a save, the saved text is the one undo must come back to.
  editor->Save();
  // The save made the current text the one to return to, so undoing from it is a change again.
  EXPECT_FALSE(editor->Modified());
  editor->Undo();
  EXPECT_TRUE(editor->Modified());
  EXPECT_EQ(form.windowTitle(), "*Quorvel 3.1 - a.pas");
}

TEST_F(MainSavingTest, TheSaveBeforeACompileWritesTheProjectsFilesAndNeverALockedOne) {
  const QString project = Write("one/one.qpr", "program one;\nbegin\nend.\n");
  const QString inProject = Write("one/a.pas", "unit a;\n");
  const QString inSearchPath = Write("lib/u.pas", "unit u;\n");
  const QString outside = Write("other/x.pas", "unit x;\n");
  const QString locked = Write("other/locked.pas", "unit locked;\n");
  // The lib folder is set as the search path, so u.pas belongs to the build.
  form.Settings()->Write(QvSetting::SearchPath, dir.filePath("lib"));
  form.OpenFile(project);
  for (const QString &file : {inProject, inSearchPath, outside, locked})
    form.OpenFile(file);
  // Tabs 0 to 3 are the project, a.pas, u.pas and x.pas; locked.pas, tab 4, is edited only after
  // it is locked.
  for (int i = 0; i < 4; ++i)
    Editor(i)->Editor->insert("{edited} ");
  TqvCodeEditorFrame *lockedEditor = Editor(4);
  form.ShowOutsideUnitReadOnly(lockedEditor);
  // A locked editor takes no typing, but a change made by the program itself goes in: even then
  // neither Save, Ctrl+S, Save All nor the compile writes it.
  lockedEditor->Editor->insert("{edited} ");
  // The insert above is a call on the editor, not typing, so the locked tab does become modified.
  ASSERT_TRUE(lockedEditor->Modified());
  // Save on a locked editor throws EFileError; the Save command shows the reason in the status bar
  // instead.
  EXPECT_THROW(lockedEditor->Save(), EFileError);
  form.actSaveFile->trigger();
  EXPECT_TRUE(form.StatusText()->text().startsWith("Not saved: This unit lies outside the project"))
      << form.StatusText()->text().toStdString();

  // The fake compiler writes each argument it gets on its own line in args.txt.
  form.CompilerPath =
      WriteFakeCompiler(dir.filePath("bin"), "fpc",
                        QStringLiteral("printf '%s\\n' \"$@\" >'%1'").arg(dir.filePath("args.txt")));
  QEventLoop loop;
  QObject::connect(&form, &TqvMainForm::CompileStateChanged, &loop, [this, &loop]() {
    if (!form.IsCompiling) loop.quit();
  });
  ASSERT_TRUE(form.StartCompile(false));
  if (form.IsCompiling) loop.exec();
  // The compile saves the project, the file beside it and the one on the search path; x.pas,
  // outside them, keeps its edit unsaved, and the locked file is not written.
  EXPECT_EQ(ReadTestFile(project), "{edited} program one;\nbegin\nend.\n");
  EXPECT_EQ(ReadTestFile(inProject), "{edited} unit a;\n");
  EXPECT_EQ(ReadTestFile(inSearchPath), "{edited} unit u;\n");
  EXPECT_EQ(ReadTestFile(outside), "unit x;\n");
  EXPECT_TRUE(Editor(3)->Modified()) << "the outside file keeps its edit, unsaved";
  EXPECT_EQ(ReadTestFile(locked), "unit locked;\n");
  // Save All writes what is not locked, wherever it lies.
  form.actSaveAllFiles->trigger();
  // Save All writes x.pas too, but still not the locked file.
  EXPECT_EQ(ReadTestFile(outside), "{edited} unit x;\n");
  EXPECT_EQ(ReadTestFile(locked), "unit locked;\n");
  // The search path reaches the compiler after the mode's own switches.
  const QStringList arguments = QString::fromUtf8(ReadTestFile(dir.filePath("args.txt"))).split(u'\n');
  // The expected switches use the cleaned lib path, so -Fu and -Fi are found by exact match.
  const QString lib = QDir::cleanPath(dir.filePath("lib"));
  const qsizetype unitSwitch = arguments.indexOf("-Fu" + lib);
  EXPECT_GE(unitSwitch, 0) << arguments.join(' ').toStdString();
  EXPECT_TRUE(arguments.contains("-Fi" + lib));
  const QString mode = form.Project->GetCompileModeSwitches(form.Project->Options()->CompileMode);
  // Each word of the mode's switches must come before the -Fu switch of the search path.
  for (const QString &word : QProcess::splitCommand(mode))
    EXPECT_LT(arguments.indexOf(word), unitSwitch) << word.toStdString();
}
