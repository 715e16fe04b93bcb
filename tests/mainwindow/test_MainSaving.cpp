// Unsaved edits through closing and switching: a save that fails keeps the tab and its text, Cancel
// keeps the old project whole, and the messages belong to the project they came from.

#include "../compilation/FakeCompiler.h"
#include "../ui/ModalHelper.h"
#include "MainFormFixture.h"
#include "compilation/orlCompilerMessagesPanel.h"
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
#include <QTableView>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {
// The texts of a box, then a click on its button captioned caption (without "&").
void Answer(const QString &caption, QStringList *seen) {
  WhenModal([caption, seen](QDialog *box) {
    QStringList texts;
    for (QLabel *label : box->findChildren<QLabel *>())
      texts << label->text();
    *seen << box->windowTitle() + ": " + texts.join(QLatin1Char(' '));
    for (QPushButton *button : box->findChildren<QPushButton *>())
      if (button->text().remove(QLatin1Char('&')).compare(caption, Qt::CaseInsensitive) == 0) {
        button->click();
        return;
      }
    ADD_FAILURE() << "no button " << caption.toStdString() << " in " << box->windowTitle().toStdString();
    box->reject();
  });
}

class MainSavingTest : public ::testing::Test {
protected:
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
  struct Route {
    const char *name;
    std::function<void()> close;
  };
  const Route routes[] = {
      {"window", [this]() { EXPECT_FALSE(form.close()); }},
      {"Close File", [this]() { form.actCloseFile->trigger(); }},
      {"Close All Files", [this]() { form.actCloseAllFiles->trigger(); }},
      {"Close Project", [this]() { form.actCloseProject->trigger(); }},
      {"Open another project", [this, &other]() { form.OpenFile(other); }},
  };
  for (const Route &route : routes) {
    SCOPED_TRACE(route.name);
    form.OpenFile(project);
    // The file's folder is gone by the time it is saved.
    const QString unit = Write("gone/unit1.pas", "unit unit1;\n");
    form.OpenFile(unit);
    TqvCodeEditorFrame *editor = form.ActiveCodeEditor();
    ASSERT_NE(editor, nullptr);
    editor->Editor->insert("{edited} ");
    ASSERT_TRUE(QDir(dir.filePath("gone")).removeRecursively());

    QStringList seen;
    Answer("Yes", &seen);
    Answer("OK", &seen);
    route.close();
    ASSERT_EQ(seen.size(), 2);
    EXPECT_TRUE(seen.at(0).contains("unit1.pas")) << seen.at(0).toStdString();
    EXPECT_TRUE(seen.at(1).startsWith("Error: ")) << seen.at(1).toStdString();
    ASSERT_EQ(form.MainFrame()->FindEditor(unit), editor) << "the tab is still open";
    EXPECT_EQ(editor->Editor->text(), "{edited} unit unit1;\n");
    EXPECT_TRUE(editor->Modified());
    ASSERT_TRUE(form.Project);
    EXPECT_EQ(form.Project->FileName, project) << "the project stays";
    EXPECT_EQ(form.MainFrame()->FindEditor(other), nullptr);

    // Put back where it can be written, the edit is saved and everything closes.
    WriteTestFile(unit, "unit unit1;\n");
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
  Editor(1)->Editor->insert("{a} ");
  Editor(2)->Editor->insert("{b} ");
  QStringList seen;
  Answer("No", &seen); // b.pas, the right-most tab, is asked about first
  Answer("Cancel", &seen);
  form.OpenFile(Write("new/new.qpr", "program new;\nbegin\nend.\n"));
  ASSERT_EQ(seen.size(), 2);
  EXPECT_TRUE(seen.at(0).contains("b.pas")) << seen.at(0).toStdString();
  EXPECT_TRUE(seen.at(1).contains("a.pas")) << seen.at(1).toStdString();
  ASSERT_TRUE(form.Project);
  EXPECT_EQ(form.Project->FileName, project);
  ASSERT_EQ(form.MainFrame()->EditorCount(), 3);
  EXPECT_EQ(Editor(1)->Editor->text(), "{a} unit a;\n");
  EXPECT_EQ(Editor(2)->Editor->text(), "{b} unit b;\n");
  EXPECT_TRUE(Editor(2)->Modified());
  EXPECT_EQ(ReadTestFile(b), "unit b;\n");
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("new/fp.cfg"))) << "nothing of the new project was opened";
}

TEST_F(MainSavingTest, TheMessagesAndTheirCountsGoWithTheProject) {
  form.OpenFile(Write("one/one.qpr", "program one;\nbegin\nend.\n"));
  form.CompilerPath =
      WriteFakeCompiler(dir.filePath("bin"), "fpc",
                        "echo 'one.qpr(2,1) Error: first'\necho 'one.qpr(3,1) Warning: second'\nexit 1");
  QEventLoop loop;
  QObject::connect(&form, &TqvMainForm::CompileStateChanged, &loop, [this, &loop]() {
    if (!form.IsCompiling) loop.quit();
  });
  QStringList seen;
  Answer("OK", &seen); // the failure box
  ASSERT_TRUE(form.StartCompile(false));
  loop.exec();
  ASSERT_EQ(form.ErrorCount(), 1);
  ASSERT_FALSE(form.MessagesPanel()->Lines().isEmpty());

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
  const auto tabIcon = [this, editor]() {
    const QTabWidget *tabs = form.MainFrame()->TabControl;
    return tabs->tabIcon(tabs->indexOf(editor)).pixmap(16, 16).toImage();
  };
  const QImage saved = tabIcon();
  EXPECT_FALSE(saved.isNull());
  EXPECT_EQ(form.windowTitle(), "Quorvel 3.1 ");

  editor->Editor->insert("x");
  editor->Editor->insert("y");
  EXPECT_TRUE(editor->Modified());
  EXPECT_EQ(editor->TabImage(), 2);
  EXPECT_NE(tabIcon(), saved);
  EXPECT_EQ(form.windowTitle(), "*Quorvel 3.1 ");
  // The title speaks of the active tab.
  form.MainFrame()->ShowWelcomePage();
  EXPECT_EQ(form.windowTitle(), "Quorvel 3.1 ");
  editor->Activate();
  EXPECT_EQ(form.windowTitle(), "*Quorvel 3.1 ");

  // Undoing back to the text on disk is no change; redoing is one again.
  while (editor->Editor->isUndoAvailable())
    editor->Undo();
  EXPECT_FALSE(editor->Modified());
  EXPECT_EQ(editor->TabImage(), 1);
  EXPECT_EQ(tabIcon(), saved);
  EXPECT_EQ(form.windowTitle(), "Quorvel 3.1 ");
  editor->Redo();
  EXPECT_TRUE(editor->Modified());
  // After a save, the saved text is the one undo must come back to.
  editor->Save();
  EXPECT_FALSE(editor->Modified());
  editor->Undo();
  EXPECT_TRUE(editor->Modified());
  EXPECT_EQ(form.windowTitle(), "*Quorvel 3.1 ");
}
