// The window's debugger with the real fpc and gdb: F5 marks a line in the project file and the mark
// follows edits and comes back with the project; F8 starts at the first line with a debug build of
// its own, F9 continues to the breakpoint, Ctrl+F2 ends the session and the program; the keys that
// act by state follow the session.

#include "MainFormFixture.h"
#include "debugger/orlBreakpointList.h"
#include "debugger/orlDebugBuild.h"
#include "debugger/orlDebugController.h"
#include "editing/orlEditorMarkers.h"
#include "editing/orlSynEdit.h"
#include "editing/qvCodeEditorFrame.h"
#include "freepascal/qvFreePascalProject.h"
#include "mainwindow/qvMainFrame.h"
#include "run/orlOutputPanel.h"
#include "support/TestFiles.h"
#include "support/TestProcesses.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <functional>
#include <gtest/gtest.h>

using namespace orlEditorMarkers;

namespace {

// Each line of the main block leaves a file behind, so what exists says how far the program ran.
const QByteArray Program = "program steps;\n" // 1
                           "procedure Mark(const name: string);\n"
                           "var f: Text;\n"
                           "begin\n"
                           "  Assign(f, name); Rewrite(f); Close(f);\n" // 5
                           "end;\n"
                           "begin\n"
                           "  Mark('at8');\n" // 8
                           "  Mark('at9');\n"
                           "  Mark('at10');\n" // 10
                           "  Mark('at11');\n"
                           "end.\n";

class MainDebugTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(project.isValid() && data.isValid());
    fpc = QStandardPaths::findExecutable("fpc");
    ASSERT_FALSE(fpc.isEmpty()) << "the FreePascal compiler is needed";
    TqvMainFormContext context = services.Context();
    context.DataFolder = data.path();
    form = std::make_unique<TqvMainForm>(context);
    form->CompilerPath = fpc;
    main = project.filePath("steps.qpr");
    WriteTestFile(main, Program);
  }
  void TearDown() override {
    if (form && form->Debugger()->IsActive()) form->Debugger()->Stop();
    form.reset();
  }

  TqvCodeEditorFrame *Editor() const { return form->ActiveCodeEditor(); }
  void CaretTo(int line) { Editor()->Editor->setCursorPosition(line - 1, 0); }
  // Runs the event loop until done() holds or can no longer come true (the session and its build
  // are over).
  bool WaitFor(const std::function<bool()> &done) {
    while (!done()) {
      if (!form->IsDebugging() && !form->IsCompiling) return done();
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
  }
  bool WaitForPause() {
    return WaitFor([this]() { return form->DebugPaused(); });
  }
  int StoppedLine() const { return form->Debugger()->LastStop().Location.Line; }
  bool Ran(const char *mark) const { return QFileInfo::exists(project.filePath(mark)); }

  QTemporaryDir project, data;
  MainFormServices services;
  std::unique_ptr<TqvMainForm> form;
  QString fpc, main;
};

} // namespace

TEST_F(MainDebugTest, BreakpointMarkFollowsEditsAndComesBackWithTheProject) {
  form->OpenFile(main);
  ASSERT_NE(Editor(), nullptr);
  CaretTo(9);
  form->actToggleBreakpoint->trigger();
  ASSERT_NE(form->Breakpoints()->FindAt(main, 9), nullptr);
  TorlSynEdit *edit = Editor()->Editor;
  EXPECT_TRUE(edit->markersAtLine(8) & MarkerBit(BreakpointMarker));
  // The mark shows once, in the symbol margin; the line numbers' margin shows none.
  EXPECT_TRUE(edit->SendScintilla(QsciScintilla::SCI_GETMARGINMASKN, long(SymbolMargin)) &
              MarkerBit(BreakpointMarker));
  EXPECT_EQ(edit->SendScintilla(QsciScintilla::SCI_GETMARGINMASKN, long(LineNumberMargin)), 0);

  // Two lines typed above it: the breakpoint moves with its line.
  edit->setCursorPosition(7, 0);
  edit->insert("  Mark('a');\n  Mark('b');\n");
  EXPECT_EQ(form->Breakpoints()->Items().value(0).Line, 11);
  Editor()->Save();

  // Closed and opened again: kept in the settings folder, never in the project folder.
  form->actCloseProjectExecute();
  EXPECT_EQ(form->Breakpoints()->rowCount(), 0);
  EXPECT_EQ(QDir(project.path()).entryList({"*.json"}, QDir::Files | QDir::Hidden).size(), 0);
  form->OpenFile(main);
  ASSERT_NE(form->Breakpoints()->FindAt(main, 11), nullptr);
  ASSERT_NE(Editor(), nullptr);
  EXPECT_TRUE(Editor()->Editor->markersAtLine(10) & MarkerBit(BreakpointMarker));
}

TEST_F(MainDebugTest, StepContinueAndStopWithTheKeysThatActByState) {
  if (QStandardPaths::findExecutable("gdb").isEmpty()) GTEST_SKIP() << "gdb is not installed";
  form->OpenFile(main);
  CaretTo(10);
  form->actToggleBreakpoint->trigger();

  // No session: F8 and F7 start one, Shift+F8, Pause and Evaluate wait for one.
  EXPECT_TRUE(form->actStepOver->isEnabled());
  EXPECT_TRUE(form->actStepInto->isEnabled());
  EXPECT_FALSE(form->actStepOut->isEnabled());
  EXPECT_FALSE(form->actPause->isEnabled());
  EXPECT_FALSE(form->actEvaluateModify->isEnabled());
  EXPECT_EQ(form->actRun->text(), "&Run");

  form->actStepOver->trigger();
  ASSERT_TRUE(WaitForPause()) << form->StatusText()->text().toStdString();
  EXPECT_EQ(StoppedLine(), 8);
  EXPECT_FALSE(Ran("at8"));
  // The debug build has a folder of its own; the mode's program was not built.
  const QString debugFolder = project.filePath("debug/" + TorlDebugBuild::HostTarget());
  EXPECT_TRUE(QFileInfo(debugFolder + "/steps").isExecutable());
  EXPECT_FALSE(QFileInfo::exists(project.filePath("steps")));

  // Paused: F9 is Continue, Compile waits, Shift+F8 and Ctrl+F2 act.
  EXPECT_EQ(form->actRun->text(), "&Continue");
  EXPECT_TRUE(form->actRun->isEnabled());
  EXPECT_FALSE(form->actCompile->isEnabled());
  EXPECT_TRUE(form->actStepOut->isEnabled());
  EXPECT_TRUE(form->actStop->isEnabled());
  EXPECT_FALSE(form->actStartDebugging->isEnabled());

  form->actRun->trigger();
  ASSERT_TRUE(WaitFor([this]() { return form->DebugPaused() && StoppedLine() == 10; }));
  EXPECT_TRUE(Ran("at8") && Ran("at9"));
  EXPECT_FALSE(Ran("at10"));

  form->actStepOver->trigger();
  ASSERT_TRUE(WaitFor([this]() { return form->DebugPaused() && StoppedLine() == 11; }));
  EXPECT_TRUE(Ran("at10"));

  const qint64 gdbPid = form->Debugger()->Gdb()->GdbProcessId();
  const qint64 programPid = form->Debugger()->Gdb()->InferiorProcessId();
  ASSERT_GT(gdbPid, 0);
  ASSERT_GT(programPid, 0);
  form->actStop->trigger();
  EXPECT_TRUE(WaitFor([this]() { return !form->IsDebugging(); }));
  EXPECT_TRUE(WaitForTestProcessEnd(programPid));
  EXPECT_TRUE(WaitForTestProcessEnd(gdbPid));
  EXPECT_FALSE(Ran("at11"));
  EXPECT_EQ(form->actRun->text(), "&Run");
  EXPECT_TRUE(form->actCompile->isEnabled());
  EXPECT_FALSE(form->actStepOut->isEnabled());
}

TEST_F(MainDebugTest, RunDebugsToAnEnabledBreakpointAndRunsPlainWithoutOne) {
  if (QStandardPaths::findExecutable("gdb").isEmpty()) GTEST_SKIP() << "gdb is not installed";
  form->OpenFile(main);
  CaretTo(10);
  form->actToggleBreakpoint->trigger();

  // A breakpoint to stop at: F9 runs the program under the debugger to it, and says so.
  form->actRun->trigger();
  EXPECT_TRUE(form->IsDebugging());
  EXPECT_TRUE(form->StatusText()->text().contains("under the debugger"))
      << form->StatusText()->text().toStdString();
  ASSERT_TRUE(WaitForPause()) << form->StatusText()->text().toStdString();
  EXPECT_EQ(StoppedLine(), 10);
  EXPECT_TRUE(Ran("at9"));
  EXPECT_FALSE(Ran("at10"));
  form->actStop->trigger();
  ASSERT_TRUE(WaitFor([this]() { return !form->IsDebugging(); }));

  // Only a disabled one: F9 compiles the mode's program and runs it without the debugger.
  form->Breakpoints()->SetEnabled(form->Breakpoints()->Items().first().Id, false);
  form->actRun->trigger();
  EXPECT_FALSE(form->IsDebugging());
  EXPECT_TRUE(form->IsCompiling);
  ASSERT_TRUE(WaitFor([this]() { return !form->IsCompiling; }));
  EXPECT_TRUE(QFileInfo(project.filePath("steps")).isExecutable());
  EXPECT_TRUE(form->StatusText()->text().contains("without the debugger"))
      << form->StatusText()->text().toStdString();
}

// Without a terminal emulator (or when the run parameters ask for it) the debugged program's terminal
// is the Output panel: what it writes shows there and what is typed there answers its ReadLn.
TEST_F(MainDebugTest, TheOutputPanelIsTheDebuggedProgramsTerminal) {
  if (QStandardPaths::findExecutable("gdb").isEmpty()) GTEST_SKIP() << "gdb is not installed";
  WriteTestFile(main, "program steps;\n"
                      "var s: string; f: Text;\n"
                      "begin\n"
                      "  Write('name? ');\n"
                      "  ReadLn(s);\n"
                      "  WriteLn('hello ', s);\n"
                      "  Assign(f, s); Rewrite(f); Close(f);\n"
                      "end.\n");
  form->OpenFile(main);
  form->Project->Options()->InOutputPanel = true;
  form->actStartDebugging->trigger();
  ASSERT_TRUE(WaitFor([this]() { return form->OutputPanel()->Text().contains("name?"); }))
      << form->OutputPanel()->Text().toStdString();
  EXPECT_FALSE(form->OutputPanel()->isHidden());
  QTest::keyClicks(form->OutputPanel()->View(), "typed");
  QTest::keyClick(form->OutputPanel()->View(), Qt::Key_Return);
  ASSERT_TRUE(WaitFor([this]() { return Ran("typed"); }));
  EXPECT_TRUE(WaitFor([this]() { return form->OutputPanel()->Text().contains("hello typed"); }))
      << form->OutputPanel()->Text().toStdString();
  EXPECT_TRUE(WaitFor([this]() { return !form->IsDebugging(); }));
}

TEST_F(MainDebugTest, RestingTheMouseOnANameWhilePausedShowsItsValue) {
  if (QStandardPaths::findExecutable("gdb").isEmpty()) GTEST_SKIP() << "gdb is not installed";
  form->OpenFile(main);
  CaretTo(5);
  form->actToggleBreakpoint->trigger();
  form->actRun->trigger();
  ASSERT_TRUE(WaitForPause()) << form->StatusText()->text().toStdString();
  ASSERT_EQ(StoppedLine(), 5);
  TorlSynEdit *edit = Editor()->Editor;
  // Line 5 is "  Assign(f, name); ...": the mouse on "name", then on "Assign", a routine.
  const auto rest = [&](const char *word) {
    const int position = edit->positionFromLineIndex(4, int(edit->text(4).indexOf(QLatin1String(word))) + 1);
    Q_EMIT edit->SCN_DWELLSTART(position, 20, 20);
    // gdb answers in order: once this one is answered, so is the value under the mouse.
    bool answered = false;
    form->Debugger()->Evaluate("0", [&](bool, const TorlDebugValue &) { answered = true; });
    EXPECT_TRUE(WaitFor([&] { return answered; }));
  };
  rest("name");
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text(), "name = 'at8'");
  rest("Assign");
  EXPECT_FALSE(QToolTip::text().startsWith("Assign")) << QToolTip::text().toStdString();
}
