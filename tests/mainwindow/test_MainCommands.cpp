// The window's build commands beyond the compile routine: the compiler path asked for on the first
// compile, the Mode menu, jumping to a message's line and column, walking the errors with F6, Stop.

#include "../compilation/FakeCompiler.h"
#include "../ui/ModalHelper.h"
#include "MainFormFixture.h"
#include "compilation/orlBuildSession.h"
#include "compilation/orlCompilerMessagesPanel.h"
#include "editing/orlSynEdit.h"
#include "editing/qvCodeEditorFrame.h"
#include "freepascal/qvFreePascal.h"
#include "mainwindow/qvMainFrame.h"
#include "support/TestFiles.h"
#include "support/TestProcesses.h"
#include "ui/zphActionList.h"
#include "ui/zphHeadless.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {
class MainCommandsTest : public ::testing::Test {
protected:
  // Every test writes its files into this temporary folder, so a folder that could not be made
  // stops the test before anything runs.
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }
  // Each handler queued with WhenModal is used up by a dialog that shows; a count above zero means
  // a box the test prepared an answer for was never shown.
  void TearDown() override { EXPECT_EQ(ForgetPendingModals(), 0) << "a box the test answered never came"; }

  // Returns the full path, so the caller can open the file or compare an editor's file name with
  // it.
  QString Write(const QString &name, const QByteArray &text) {
    WriteTestFile(dir.filePath(name), text);
    return dir.filePath(name);
  }
  // The connection is made before IsCompiling is read, so a compile that ends between the two
  // still quits the loop; if it has already ended, exec is skipped and the call returns at once.
  void WaitForCompile() {
    QEventLoop loop;
    QObject::connect(&form, &TqvMainForm::CompileStateChanged, &loop, [this, &loop]() {
      if (!form.IsCompiling) loop.quit();
    });
    if (form.IsCompiling) loop.exec();
  }

  // Members are built in this order, so services exist before form takes their context, and form
  // is destroyed before them.
  QTemporaryDir dir;
  MainFormServices services;
  TqvMainForm form{services.Context()};
};

const QByteArray Program = "program hello;\nbegin\nend.\n";
} // namespace

TEST_F(MainCommandsTest, CompileWithoutACompilerFoundAsksForItAndCancelCompilesNothing) {
  form.OpenFile(Write("hello.qpr", Program));
  form.CompilerPath.clear();
  // The box only shows with headless mode off; the handler records its title and rejects it, which
  // is the Cancel path.
  SetHeadless(false);
  QString title;
  WhenModal([&title](QDialog *dialog) {
    title = dialog->windowTitle();
    dialog->reject();
  });
  // Asked only when autodetection finds no compiler.
  const QByteArray path = qgetenv("PATH");
  // PATH points at a folder that is never created, so autodetection can find no compiler; the old
  // PATH is put back right after the trigger, before any check.
  qputenv("PATH", dir.filePath("empty").toUtf8());
  form.actCompile->trigger();
  qputenv("PATH", path);
  SetHeadless(true);
  EXPECT_EQ(title, "Set Compiler Path");
  EXPECT_FALSE(form.IsCompiling);
  EXPECT_EQ(form.StatusText()->text(), "Nothing was compiled: the compiler path is not set.");
  EXPECT_EQ(services.settings->ReadString("Compiler", "Path", "<none>"), "<none>");
}

TEST_F(MainCommandsTest, ModeMenuWritesTheConfigurationAtOnceAndMovesTheCheck) {
  // The fp.cfg blocks are expected in menu order, RELEASE then DEBUG, and fp.ini marks RELEASE as
  // the current mode.
  Write("fp.cfg", "#IFDEF RELEASE\n -O2\n#ENDIF\n#IFDEF DEBUG\n -g\n#ENDIF\n");
  Write("fp.ini", "[Compile]\nCompileMode=RELEASE\n");
  form.OpenFile(Write("hello.qpr", Program));
  QStringList captions;
  for (QAction *action : form.al_actMode->Actions())
    captions << action->text();
  // The modes come first, then a separator whose text is "-", then the Edit item.
  EXPECT_EQ(captions, QStringList({"RELEASE", "DEBUG", "-", "&Edit..."}));
  EXPECT_TRUE(form.al_actMode->Action(0)->isChecked());
  EXPECT_EQ(form.actManageCompileModes->shortcut(), QKeySequence("Ctrl+Shift+F11"));

  form.al_actMode->Action(1)->trigger();
  // Lets queued handling of the trigger run before fp.ini is read.
  QApplication::processEvents();
  EXPECT_TRUE(ReadTestFile(dir.filePath("fp.ini")).contains("CompileMode=DEBUG"));
  EXPECT_FALSE(form.al_actMode->Action(0)->isChecked());
  EXPECT_TRUE(form.al_actMode->Action(1)->isChecked());
  // The DEBUG block's line comes back as written, leading space included.
  EXPECT_EQ(form.Project->GetCompileModeSwitches(form.Project->Options()->CompileMode), " -g");
}

TEST_F(MainCommandsTest, MessageLineOpensItsFileAtLineAndColumn) {
  form.OpenFile(Write("hello.qpr", Program));
  const QString unit =
      Write("units/tools.pas", "unit tools;\ninterface\nimplementation\nbegin\n  x := 1;\nend.\n");
  // The unit is found through the mode's -Fu switch, relative to the project folder.
  form.Project->CompileModes()->Current()->append(" -Fuunits");
  form.JumpToMessage("tools.pas(5,3) Error: Identifier not found \"x\"");
  auto *editor = form.ActiveCodeEditor();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->FileName(), unit);
  int column = 0, line = 0;
  editor->GetCaretPosition(column, line);
  EXPECT_EQ(line, 5);
  EXPECT_EQ(column, 3);

  // A line that names nothing that exists does nothing.
  form.JumpToMessage("gone.pas(1,1) Error: x");
  // Neither a file that does not exist nor a line without a position changes the active editor.
  form.JumpToMessage("Compiling hello.qpr");
  EXPECT_EQ(form.ActiveCodeEditor(), editor);
}

TEST_F(MainCommandsTest, F6WalksTheErrorsAndWarnings) {
  form.OpenFile(Write("hello.qpr", "program hello;\nbegin\n  a;\n  b;\nend.\n"));
  // The rows are 0 Compiling, 1 Error, 2 Note, 3 Warning, 4 Linking.
  for (const char *line :
       {"Compiling hello.qpr", "hello.qpr(3,3) Error: first", "hello.qpr(3,4) Note: skipped",
        "hello.qpr(4,3) Warning: second", "Linking nothing"})
    form.MessagesPanel()->AddLine(line);
  // The panel takes the added lines in here, before F6 walks them.
  form.MessagesPanel()->FlushLines();
  int column = 0, line = 0;
  form.actNextMessage->trigger();
  form.ActiveCodeEditor()->GetCaretPosition(column, line);
  EXPECT_EQ(line, 3);
  form.actNextMessage->trigger();
  form.ActiveCodeEditor()->GetCaretPosition(column, line);
  EXPECT_EQ(line, 4);
  EXPECT_EQ(form.MessagesPanel()->MessageList()->currentIndex().row(), 3);
  form.actPreviousMessage->trigger();
  form.ActiveCodeEditor()->GetCaretPosition(column, line);
  EXPECT_EQ(line, 3);
  // Walking the messages leaves the panel shown.
  EXPECT_FALSE(form.MessagesPanel()->isHidden());
}

TEST_F(MainCommandsTest, StopEndsTheCompilerAndItsChildWithoutAFailureBox) {
  form.OpenFile(Write("hello.qpr", Program));
  const QString childPid = dir.filePath("child.pid");
  const TTestProcessReaper reaper(childPid);
  // The compiler starts a child that outlives it unless the whole group is ended.
  form.CompilerPath =
      WriteFakeCompiler(dir.filePath("bin"), "fpc",
                        "(while true; do sleep 0.1; done) &\necho $! > '" + childPid +
                            "'\n"
                            "echo 'hello.qpr(2,1) Error: one'\necho 'hello.qpr(2,1) Warning: two'\n"
                            "sleep 60");
  // While compiling, Stop is enabled and Compile is not.
  ASSERT_TRUE(form.StartCompile(false));
  EXPECT_TRUE(form.actStop->isEnabled());
  EXPECT_FALSE(form.actCompile->isEnabled());
  // Stop once the compiler has written its lines.
  // The busy indicator shows the counts so far.
  while (form.IsCompiling && !form.StatusRightText()->text().contains("1 error, 1 warning"))
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  // The loop above polls every 20 ms until the counts show or the compile ends by itself; if the
  // counts never came, this check prints the status text.
  EXPECT_TRUE(form.StatusRightText()->text().contains("1 error, 1 warning"))
      << form.StatusRightText()->text().toStdString();
  form.actStop->trigger();
  WaitForCompile();
  EXPECT_FALSE(form.IsCompiling);
  EXPECT_TRUE(form.actCompile->isEnabled());
  EXPECT_FALSE(form.actStop->isEnabled());
  // The panel ends with the stopped text, not a failure report.
  EXPECT_EQ(form.MessagesPanel()->Lines().last(), TorlBackgroundCompilation::StoppedText());
  EXPECT_TRUE(form.BuildSession()->Stopped());
  // The child is gone with the compiler.
  const qint64 child = ReadTestPid(childPid);
  // A pid above zero shows the script had started its child before the stop.
  ASSERT_GT(child, 0);
  EXPECT_TRUE(WaitForTestProcessEnd(child)) << "the compiler's child outlived the stop";
}

TEST_F(MainCommandsTest, FormatSourceCodeTakesTheSelectionOrTheWholeTextAsOneUndoStep) {
  SetHeadless(false);
  form.OpenFile(
      Write("u.pas", "unit u;\ninterface\nimplementation\nprocedure p;\nbegin\nif a then b;\nend;\nend.\n"));
  TorlSynEdit *text = form.ActiveCodeEditor()->Editor;
  const QString before = text->text();
  // Queues one click on the button whose caption, with its & removed, matches; headless mode is
  // off so the box really shows.
  const auto answer = [](const char *button) {
    WhenModal([button](QDialog *box) {
      for (QPushButton *b : box->findChildren<QPushButton *>())
        if (b->text().remove('&') == button) b->click();
    });
  };
  // A selection of one line: only that line changes.
  text->setSelection(5, 0, 5, 12);
  // The selection above is row 5, "if a then b;", from column 0 to its end at 12; rows count from
  // 0.
  answer("Yes");
  form.actFormatSourceCode->trigger();
  // The five rows above the selection are unchanged.
  EXPECT_TRUE(text->text().startsWith("unit u;\ninterface\nimplementation\nprocedure p;\nbegin\n"));
  EXPECT_NE(text->text(), before);
  const QString partly = text->text();
  // No selection: the whole text; a single undo brings the previous text back.
  text->setCursorPosition(0, 0);
  // Moving the cursor dropped the selection, so the whole text is formatted this time.
  answer("Yes");
  form.actFormatSourceCode->trigger();
  EXPECT_TRUE(text->text().contains("  if a then\n")) << text->text().toStdString();
  // One undo gives back the text from before the whole-text format, so that format was one undo
  // step.
  text->undo();
  EXPECT_EQ(text->text(), partly);
  // Text the formatter cannot follow is left alone; No asks and does nothing.
  text->setText("unit u; { never closed\n");
  // Each call still shows the box, since TearDown fails if a queued answer is left unused.
  answer("Yes");
  form.actFormatSourceCode->trigger();
  EXPECT_EQ(text->text(), "unit u; { never closed\n");
  answer("No");
  form.actFormatSourceCode->trigger();
  EXPECT_EQ(text->text(), "unit u; { never closed\n");
  SetHeadless(true);
}
