// The main window's compile routine with the real FreePascal compiler (and a fake one where the real
// one cannot produce the case).

#include "../compilation/FakeCompiler.h"
#include "compilation/orlBuildSession.h"
#include "compilation/orlCompilerMessagesPanel.h"
#include "freepascal/qvFreePascal.h"
#include "mainwindow/qvMain.h"
#include "MainFormFixture.h"
#include "editing/orlCompileMarks.h"
#include "editing/orlEditorMarkers.h"
#include "editing/orlSynEdit.h"
#include "editing/qvCodeEditorFrame.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Drives TqvMainForm's compile commands in process, in a temporary folder, with the fpc found on
// PATH or with fake compiler scripts where fpc cannot produce the needed output. SetUp fails when
// there is no fpc and sets it as the form's compiler. Open gives the form a project for a main
// file. Compile starts a compile, checks that a second start is refused, and runs an event loop
// until CompileStateChanged comes with IsCompiling false; it then returns the messages panel's
// lines. The tests check command lines, linked files, failure texts, error counts, jumps from
// message lines to source lines, and marks in open editors.
class MainBuildTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // findExecutable searches PATH; the path it returns is what the command lines and the stored
    // setting are compared with.
    fpc = QStandardPaths::findExecutable("fpc");
    ASSERT_FALSE(fpc.isEmpty()) << "the FreePascal compiler is needed";
    // With a compiler path set, StartCompile neither autodetects a compiler nor asks for one;
    // WithoutCompilerPathAutodetectionDecidesBeforeTheUserIsAsked clears it to test that path.
    form.CompilerPath = fpc;
  }

  QString Write(const QString &name, const QByteArray &text) {
    WriteTestFile(dir.filePath(name), text);
    return dir.filePath(name);
  }

  // Replaces and destroys any earlier project; ConsoleProgramCompilesLinksAndRuns shows that
  // fp.cfg and fp.ini exist in the main file's folder right after this call.
  void Open(const QString &mainFile) { form.Project = std::make_unique<TqvFreePascalProject>(mainFile); }

  // Starts a compile and waits for its end; the panel's lines.
  QStringList Compile(bool buildAll) {
    QEventLoop loop;
    // CompileStateChanged also fires when a compile starts, so the loop quits only once
    // IsCompiling is false.
    QObject::connect(&form, &TqvMainForm::CompileStateChanged, &loop, [this, &loop]() {
      if (!form.IsCompiling) loop.quit();
    });
    EXPECT_TRUE(form.StartCompile(buildAll));
    EXPECT_FALSE(form.CompileCommandsEnabled());
    // Must fail while the first compile runs, and must not disturb it.
    EXPECT_FALSE(form.StartCompile(buildAll)) << "a second compile while one runs";
    // A compile that has already ended inside StartCompile would leave exec waiting for a signal
    // that never comes, hence this check.
    if (form.IsCompiling) loop.exec();
    return form.MessagesPanel()->Lines();
  }

  // No escaping: the paths the tests use contain no double quote.
  QString Quoted(const QString &s) { return "\"" + s + "\""; }

  QTemporaryDir dir;
  QString fpc;
  MainFormServices services;
  // services is declared above form, so it is built first and its Context is ready when form is
  // constructed.
  TqvMainForm form{services.Context()};
};

const QByteArray HelloProgram = "program hello;\nbegin\n  writeln('Hello from a test');\nend.\n";
} // namespace

TEST_F(MainBuildTest, ConsoleProgramCompilesLinksAndRuns) {
  const QString main = Write("hello.pas", HelloProgram);
  Open(main);
  EXPECT_TRUE(QFileInfo::exists(dir.filePath("fp.cfg")));
  EXPECT_TRUE(QFileInfo::exists(dir.filePath("fp.ini")));

  const QStringList lines = Compile(false);
  ASSERT_FALSE(lines.isEmpty());
  // With the fp.cfg that Open created, the switches are DefaultReleaseSwitches joined, between the
  // quoted compiler and the quoted main file.
  EXPECT_EQ(lines.first(), Quoted(fpc) + " " + JoinSwitches(DefaultReleaseSwitches()) + " " + Quoted(main));
  const QString executable = dir.filePath("hello");
  EXPECT_TRUE(lines.contains("Linking " + executable)) << lines.join('\n').toStdString();
  // The byte count is the size of the linked file on disk, read after the compile.
  EXPECT_EQ(lines.last(), "Size = " + QString::number(QFileInfo(executable).size()) + " bytes");
  EXPECT_TRUE(form.LastFailureText().isEmpty());
  EXPECT_TRUE(form.ProgramLinked());
  EXPECT_TRUE(form.CompileCommandsEnabled());
  EXPECT_EQ(form.LinkedFilePath(), executable);
  EXPECT_EQ(form.StatusText()->text(), main);
  EXPECT_TRUE(form.MessagesPanel()->isVisibleTo(&form));

  QProcess run;
  run.start(form.LinkedFilePath(), {});
  ASSERT_TRUE(run.waitForFinished(-1));
  EXPECT_EQ(run.readAllStandardOutput().trimmed(), "Hello from a test");
}

TEST_F(MainBuildTest, CommandLineForCompileAndBuild) {
  const QString main = Write("hello.pas", HelloProgram);
  // The PLAIN section has no switches and OPT has two; CompileMode picks the section. An empty
  // section still leaves the spaces on both sides, so the PLAIN line has two spaces: quoted fpc, "
  // ", "", " ", quoted main.
  Write("fp.cfg", "#IFDEF PLAIN\r\n#ENDIF\r\n\r\n#IFDEF OPT\r\n -O2\r\n -Xs\r\n#ENDIF\r\n");
  Write("fp.ini", "[Compile]\r\nCompileMode=PLAIN\r\n");
  Open(main);
  struct Case {
    const char *mode;
    bool build;
    QString expected;
  };
  const Case cases[] = {
      {"PLAIN", false, Quoted(fpc) + "  " + Quoted(main)},
      {"PLAIN", true, Quoted(fpc) + "  -B " + Quoted(main)},
      {"OPT", false, Quoted(fpc) + "  -O2 -Xs " + Quoted(main)},
      {"OPT", true, Quoted(fpc) + "  -O2 -Xs -B " + Quoted(main)},
  };
  for (const Case &c : cases) {
    // The mode is changed between compiles without reopening the project, so each compile must
    // read the current options.
    form.Project->Options()->CompileMode = c.mode;
    const QStringList lines = Compile(c.build);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), c.expected);
    EXPECT_TRUE(form.LastFailureText().isEmpty()) << lines.join('\n').toStdString();
    // BuildAll holds the kind of compile last requested.
    EXPECT_EQ(form.BuildAll, c.build);
  }
}

TEST_F(MainBuildTest, FailingProgramGivesTheFailureTextAndNoRun) {
  Open(Write("bad.pas", "program bad;\nbegin\n  x := 1;\nend.\n"));
  const QStringList lines = Compile(true);
  EXPECT_EQ(form.LastFailureText(), "fpc exited with code 1");
  EXPECT_FALSE(form.ProgramLinked());
  // Exactly one such line: each compiler line is added to the panel only once.
  EXPECT_TRUE(lines.filter("bad.pas(3,3) Error:").size() == 1) << lines.join('\n').toStdString();
  EXPECT_TRUE(lines.filter("Size = ").isEmpty());
}

TEST_F(MainBuildTest, LibraryIsNotOfferedToRun) {
  Open(Write("mylib.pas",
             "library mylib;\nfunction Add(a, b: longint): longint; cdecl;\nbegin\n  Add := a + b;\n"
             "end;\nexports Add;\nbegin\nend.\n"));
  const QStringList lines = Compile(false);
  EXPECT_TRUE(form.LastFailureText().isEmpty()) << lines.join('\n').toStdString();
  // A library links to lib<name>.so in the project folder and its size is reported, but
  // ProgramLinked stays false, so it is not run.
  EXPECT_EQ(form.LinkedFilePath(), dir.filePath("libmylib.so"));
  EXPECT_TRUE(lines.last().startsWith("Size = "));
  EXPECT_FALSE(form.ProgramLinked());
}

TEST_F(MainBuildTest, ErrorInAUnitOfASubfolderPointsToThatUnit) {
  const QString unit =
      Write("sub/unit1.pas", "unit unit1;\ninterface\nfunction Foo: integer;\nimplementation\n"
                             "function Foo: integer;\nbegin\n  Foo := 1 + y;\nend;\nend.\n");
  const QString main = Write("main.pas", "program main;\nuses unit1;\nbegin\n  writeln(Foo);\nend.\n");
  // "-Fusub" lets fpc find unit1 in the subfolder; the error line that results names unit1.pas,
  // and MessageTarget must resolve it to the file in sub.
  Write("fp.cfg", "#IFDEF UNITS\r\n -Fusub\r\n#ENDIF\r\n");
  Write("fp.ini", "[Compile]\r\nCompileMode=UNITS\r\n");
  Open(main);
  const QStringList lines = Compile(false);
  EXPECT_EQ(form.LastFailureText(), "fpc exited with code 1");
  const QStringList errors = lines.filter("unit1.pas(7,");
  ASSERT_EQ(errors.size(), 1) << lines.join('\n').toStdString();

  QSignalSpy spy(&form, &TqvMainForm::MessageTargetActivated);
  form.JumpToMessage(errors.first());
  ASSERT_EQ(spy.size(), 1);
  EXPECT_EQ(spy.at(0).at(0).toString(), unit);
  // The signal's arguments are the file path and the line; here the line is 7, the "Foo := 1 + y"
  // line.
  EXPECT_EQ(spy.at(0).at(1).toInt(), 7);

  // The lenient reading and the project folder, and lines that lead nowhere.
  struct Case {
    QString text;
    QString file; // empty: no target
    int line;
  };
  const Case cases[] = {
      {"main.pas(4,3) Warning: w", main, 4},
      {"main.pas(2) Fatal: f", main, 2},
      {"main.pas(x) something", main, 0},
      {main + "(3,1) Error: absolute", main, 3},
      {"sub/unit1.pas(5,1) Hint: h", unit, 5},
      {"nosuch.pas(1,1) Error: e", "", 0},
      {"Compiling main.pas", "", 0},
      {"Copyright (c) 1993-2021 by Florian Klaempfl and others", "", 0},
  };
  for (const Case &c : cases) {
    QString file;
    // Starts at -1, so the expected 0 in the "(x)" case must have been written by MessageTarget.
    int line = -1;
    const bool found = form.MessageTarget(c.text, &file, &line);
    EXPECT_EQ(found, !c.file.isEmpty()) << c.text.toStdString();
    if (found) {
      EXPECT_EQ(file, c.file) << c.text.toStdString();
      EXPECT_EQ(line, c.line) << c.text.toStdString();
    }
  }
}

TEST_F(MainBuildTest, FakeCompilerRelativeLinkedNameAndUnfinishedLastLine) {
  Open(Write("hello.pas", HelloProgram));
  // Names the linked file relative to its working folder after a time stamp (as -va does), ends
  // lines with CR alone, and ends its last line without a line end: it is shown once the compiler ended.
  form.CompilerPath = WriteFakeCompiler(dir.path() + "/bin", "fpc",
                                        "printf 'Compiling hello.pas\\r'; printf '12345' > Hello; "
                                        "printf '[0.172] Linking Hello\\r\\n'; printf 'unfinished'");
  const QStringList lines = Compile(false);
  // mid(1) skips the command line. CR alone ends a line, and "unfinished" appears before the size
  // line; "Size = 5 bytes" is the five bytes the script wrote into Hello.
  EXPECT_EQ(lines.mid(1),
            QStringList({"Compiling hello.pas", "[0.172] Linking Hello", "unfinished", "Size = 5 bytes"}));
  // "Hello" came relative and after a time stamp; it is resolved against the project folder.
  EXPECT_EQ(form.LinkedFilePath(), dir.filePath("Hello"));
  EXPECT_TRUE(form.ProgramLinked());
}

TEST_F(MainBuildTest, CompilerThatCannotStart) {
  Open(Write("hello.pas", HelloProgram));
  form.CompilerPath = dir.filePath("missing/fpc");
  const QStringList lines = Compile(false);
  ASSERT_EQ(lines.size(), 2);
  // The failure text is the first line followed by " doesn't exist.", and it is also the panel's
  // second line.
  EXPECT_EQ(form.LastFailureText(), lines.first() + " doesn't exist.");
  EXPECT_EQ(lines.last(), form.LastFailureText());
  EXPECT_FALSE(form.ProgramLinked());
  // No process ever ran, so the form is not left in the compiling state.
  EXPECT_FALSE(form.IsCompiling);
}

TEST_F(MainBuildTest, WithoutCompilerPathAutodetectionDecidesBeforeTheUserIsAsked) {
  Open(Write("hello.pas", HelloProgram));
  form.CompilerPath.clear();
  form.MessagesPanel()->AddLine("earlier output");
  int asked = 0;
  // Counts each time the form wants a compiler path and answers false, so no path is given.
  form.OnCompilerPathWanted = [&asked]() {
    ++asked;
    return false;
  };
  // No compiler to be found: the user is asked, and without an answer nothing compiles.
  const QByteArray path = qgetenv("PATH");
  // A PATH folder that does not exist leaves autodetection nothing to find; the real PATH is
  // restored right after.
  qputenv("PATH", dir.filePath("empty").toUtf8());
  EXPECT_FALSE(form.StartCompile(true));
  qputenv("PATH", path);
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(form.IsCompiling);
  // A compile that never starts leaves earlier output in the panel untouched.
  EXPECT_EQ(form.MessagesPanel()->Lines(), QStringList({"earlier output"}));

  // The compiler on PATH is taken without a question and kept.
  Compile(false);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(form.CompilerPath, fpc);
  // The detected path is also stored in the settings under Compiler/Path.
  EXPECT_EQ(services.settings->ReadString("Compiler", "Path", QString()), fpc);
  EXPECT_TRUE(form.ProgramLinked());

  // Without a project nothing happens at all.
  form.Project.reset();
  // The compiler is set again, so only the missing project makes StartCompile refuse.
  form.CompilerPath = fpc;
  EXPECT_FALSE(form.StartCompile(false));
}

TEST_F(MainBuildTest, BuildProjectDropsOutputAndAnswersTheVerdict) {
  const QString good = Write("good/hello.pas", HelloProgram);
  const QString bad = Write("bad/bad.pas", "program bad;\nbegin\n  x := 1;\nend.\n");
  // BuildProject returns only when the build is over: the executable exists as soon as it answers
  // true.
  EXPECT_TRUE(form.BuildProject(good));
  EXPECT_TRUE(QFileInfo(dir.filePath("good/hello")).isExecutable());
  EXPECT_FALSE(form.BuildProject(bad));
  EXPECT_EQ(form.LastFailureText(), "fpc exited with code 1");
  EXPECT_FALSE(form.BuildProject(dir.filePath("none.pas")));
  // After three calls, including the failed one and the missing file, the panel holds no lines.
  EXPECT_TRUE(form.MessagesPanel()->Lines().isEmpty());
  // The panel takes the lines of the next compile from the window again.
  EXPECT_TRUE(form.BuildSession()->KeepMessages());
}

TEST_F(MainBuildTest, WindowDestroyedWhileACompileRunsWaitsForIt) {
  Open(Write("hello.pas", HelloProgram));
  const QString flag = dir.filePath("done");
  auto window = std::make_unique<TqvMainForm>(services.Context());
  // The fixture form is left without a project; only the new window can compile.
  window->Project = std::move(form.Project);
  // Still writing when the window goes: its last lines come after the destruction has begun.
  window->CompilerPath =
      WriteFakeCompiler(dir.path() + "/bin", "fpc", "echo first; sleep 0.5; echo last; touch '" + flag + "'");
  ASSERT_TRUE(window->StartCompile(false));
  // The fake compiler is still sleeping at this point; the flag existing right afterward shows
  // that destruction waited for the compiler to end.
  window.reset();
  EXPECT_TRUE(QFileInfo::exists(flag)) << "the compiler ran to its end before the window was gone";
}

TEST_F(MainBuildTest, CompileAndRunTakeWhatTheEditorsShowAndRunCompilesFirst) {
  const QString main = Write("hello.qpr", "program hello;\nbegin\n  writeln('old');\nend.\n");
  form.OpenFile(main);
  EXPECT_TRUE(form.actRun->isEnabled()) << "a project is open: Run compiles first";
  // The terminal Run opens a console program in: runs it and keeps its output.
  const QString output = dir.filePath("run-output.txt"), ended = dir.filePath("run-ended");
  // The fake terminal drops a leading -e, runs the rest with empty input, saves its output, and
  // touches the "ended" flag; TERMINAL makes Run use it.
  const QString terminal = WriteFakeCompiler(dir.filePath("term"), "terminal",
                                             "[ \"$1\" = -e ] && shift\necho | \"$@\" > '" + output +
                                                 "' 2>&1\ntouch '" + ended + "'");
  qputenv("TERMINAL", terminal.toUtf8());

  // Unsaved text: Run saves it, compiles it and runs the program it makes.
  form.ActiveCodeEditor()->Editor->setText("program hello;\nbegin\n  writeln('new');\nend.\n");
  QEventLoop loop;
  QObject::connect(&form, &TqvMainForm::CompileStateChanged, &loop, [this, &loop]() {
    if (!form.IsCompiling) loop.quit();
  });
  form.actRun->trigger();
  // IsCompiling true right after the trigger shows that Run saved the file and started an
  // asynchronous compile.
  ASSERT_TRUE(form.IsCompiling);
  loop.exec();
  EXPECT_EQ(ReadTestFile(main), "program hello;\nbegin\n  writeln('new');\nend.\n");
  EXPECT_FALSE(form.ActiveCodeEditor()->Modified());
  ASSERT_TRUE(form.StatusText()->text().contains("runs in terminal"))
      << form.StatusText()->text().toStdString();
  // No timeout: if the terminal script never runs, the test waits for ever.
  while (!QFileInfo::exists(ended))
    QTest::qWait(50);
  EXPECT_TRUE(ReadTestFile(output).startsWith("new")) << ReadTestFile(output).toStdString();

  // A file that cannot be saved stops the compile before it starts.
  const QString unit = Write("gone/tools.pas", "unit tools;\n");
  form.OpenFile(unit);
  form.ActiveCodeEditor()->Editor->insert("{x}");
  // The file's folder is removed after the edit, so saving the modified editor must fail.
  ASSERT_TRUE(QDir(dir.filePath("gone")).removeRecursively());
  form.MessagesPanel()->Clear();
  EXPECT_FALSE(form.StartCompile(false));
  EXPECT_FALSE(form.IsCompiling);
  EXPECT_TRUE(form.MessagesPanel()->Lines().isEmpty());
  // Nothing reaches the panel: the save failure is reported only in the status bar, and the editor
  // stays modified.
  EXPECT_EQ(form.StatusText()->text(), "Nothing was compiled: a file could not be saved.");
  EXPECT_TRUE(form.ActiveCodeEditor()->Modified());
  qunsetenv("TERMINAL");
}

TEST_F(MainBuildTest, TheCountsTakeFatalErrorsButNotTheClosingLines) {
  Open(Write("hello.pas", HelloProgram));
  struct Case {
    const char *output;
    int errors;
  };
  // Case 1 counts its Error and its syntax Fatal but none of the three closing lines, giving 2.
  // Case 2 counts only the "Can't open" Fatal. Case 3 has only closing lines and still gives 1.
  // Case 4 counts the linking Error but not the Warning.
  const Case cases[] = {
      {"hello.pas(3,3) Error: first\nhello.pas(4,1) Fatal: Syntax error, \";\" expected\n"
       "hello.pas(5) Fatal: There were 1 errors compiling module, stopping\nFatal: Compilation aborted\n"
       "Error: /usr/bin/ppcx64 returned an error exitcode\n",
       2},
      {"Fatal: Can't open file \"hello.pas\"\nFatal: Compilation aborted\n", 1},
      {"hello.pas(5) Fatal: There were 1 errors compiling module, stopping\nFatal: Compilation aborted\n", 1},
      {"hello.pas(2,1) Warning: w\nError: Error while linking\n", 1},
  };
  for (const Case &c : cases) {
    form.CompilerPath = WriteFakeCompiler(
        dir.filePath("bin"), "fpc", "printf '%s' '" + QString(c.output).replace("'", "'\\''") + "'\nexit 1");
    Compile(false);
    EXPECT_EQ(form.ErrorCount(), c.errors) << c.output;
    // The count starts the right-hand status text, in the singular for exactly one error.
    EXPECT_TRUE(form.StatusRightText()->text().startsWith(QString::number(c.errors) +
                                                          (c.errors == 1 ? " error," : " errors,")))
        << form.StatusRightText()->text().toStdString();
  }
}

TEST_F(MainBuildTest, MessagesMarkTheirLinesInTheOpenEditorUntilEditedOrCompiledAgain) {
  const QString main = Write("marks.pas", "program marks;\n"
                                          "procedure P;\n"
                                          "var a: integer;\n"
                                          "begin\n"
                                          "end;\n"
                                          "var w: integer;\n"
                                          "begin\n"
                                          "  writeln(w);\n"
                                          "  x := 1;\n"
                                          "end.\n");
  form.OpenFile(main);
  // OpenFile gives the file an editor; Open then sets the project the compile uses.
  Open(main);
  TorlSynEdit *editor = form.ActiveCodeEditor()->Editor;
  TorlCompileMarks *marks = TorlCompileMarks::Of(editor);
  Compile(false);
  // The note on line 3, the warning on 8, the error on 9 and the compiler's closing fatal error at
  // the end: a picture each, in the order of the output.
  EXPECT_EQ(marks->MarkLines(), QList<int>({3, 8, 9, 11}))
      << form.MessagesPanel()->Lines().join('\n').toStdString();
  EXPECT_EQ(editor->markersAtLine(2), 1 << orlEditorMarkers::NoteMarker);
  EXPECT_EQ(editor->markersAtLine(7), 1 << orlEditorMarkers::WarningMarker);
  EXPECT_EQ(editor->markersAtLine(8), 1 << orlEditorMarkers::ErrorMarker);
  EXPECT_TRUE(marks->ToolTipAtLine(9).contains("Error: Identifier not found"))
      << marks->ToolTipAtLine(9).toStdString();
  // The squiggle lies under "x" at column 3 and nowhere else on the line.
  const int lineStart = int(editor->positionFromLineIndex(8, 0));
  EXPECT_FALSE(marks->Underlined(lineStart + 1));
  EXPECT_TRUE(marks->Underlined(lineStart + 2));
  EXPECT_FALSE(marks->Underlined(lineStart + 3));

  // A line inserted above moves the marks; an edit on the warning's line takes its mark away.
  editor->insertAt("// moved\n", 0, 0);
  // One line inserted at the top moves every mark down by one.
  EXPECT_EQ(marks->MarkLines(), QList<int>({4, 9, 10, 12}));
  editor->insertAt(" ", 8, 0);
  EXPECT_EQ(marks->MarkLines(), QList<int>({4, 10, 12}));
  EXPECT_EQ(editor->markersAtLine(8), 0);
  EXPECT_TRUE(marks->ToolTipAtLine(9).isEmpty());

  // The next compile starts without them; the fixed program has none.
  editor->setText("program marks;\nbegin\nend.\n");
  Compile(false);
  // The marks are cleared when the new compile starts, and the program without errors adds none.
  EXPECT_TRUE(marks->MarkLines().isEmpty());
  EXPECT_EQ(editor->markersAtLine(2), 0);
}
