/*
 * Tests how a program is started after a compile: the quoting rules of SplitShellWords, the
 * APPTYPE check that tells GUI from console sources, and TorlProgramRunner::Run with fake programs
 * and a fake terminal chosen through environment variables. Run returns a status text and the
 * process id of a detached process, so the tests poll /proc until it ends and then read the files
 * it wrote. Other cases check the refusals for a missing program, a missing folder or an open
 * quote. They also run the wait wrapper script directly under /bin/sh to check that folder and
 * arguments pass through as positional parameters.
 */
#include "FakeCompiler.h"
#include "run/orlProgramRunner.h"
#include "run/orlShellWords.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Quotes group and are removed, single quotes keep backslashes, double quotes keep a backslash
// before an ordinary letter, a backslash-newline disappears and a trailing backslash stays; $, `,
// ;, * and | stay plain text.
TEST(ShellWords, SplitsAsAShellWouldWithoutExpanding) {
  struct Case {
    QString Text;
    QStringList Words;
  } cases[] = {
      {"", {}},
      {"  \t ", {}},
      {"one  two\tthree", {"one", "two", "three"}},
      {"\"two three\" 'it''s'", {"two three", "its"}},
      {R"("a\"b" "c\d" 'e\f')", {"a\"b", "c\\d", "e\\f"}},
      {R"(a\ b \$HOME)", {"a b", "$HOME"}},
      {"$HOME ;rm -rf * `x` $(y) | >out", {"$HOME", ";rm", "-rf", "*", "`x`", "$(y)", "|", ">out"}},
      {"\"\" ''", {"", ""}},
      {"pre\"mid dle\"post", {"premid dlepost"}},
      {"line\\\ncontinued", {"linecontinued"}},
      {"end\\", {"end\\"}},
  };
  for (const Case &c : cases) {
    // A successful split replaces the list's old contents.
    QStringList words{"stale"};
    ASSERT_TRUE(SplitShellWords(c.Text, words)) << c.Text.toStdString();
    EXPECT_EQ(words, c.Words) << c.Text.toStdString();
  }
  // Unclosed single and double quotes, and a double quote whose closing quote is escaped, fail
  // with an error text and leave the list as it was.
  for (const QString bad : {"'open", "\"open", "a \"b\\\""}) {
    QStringList words{"kept"};
    QString error;
    EXPECT_FALSE(SplitShellWords(bad, words, &error)) << bad.toStdString();
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(words, QStringList{"kept"});
  }
}

// Matching is case-insensitive and allows spaces, the last directive wins, and directives inside
// // comments, brace comments or strings do not count; "{$APPTYPEGUI}" needs a space to count.
TEST(ProgramRunner, TellsGuiProgramsByTheirApptypeDirective) {
  struct Case {
    const char *Source;
    bool Gui;
  } cases[] = {
      {"program a; begin end.", false},
      {"{$APPTYPE GUI}\nprogram a;", true},
      {"{$apptype   gui }program a;", true},
      {"(*$AppType GUI*) program a;", true},
      {"{$APPTYPE CONSOLE}", false},
      {"{$APPTYPE GUI}{$APPTYPE CONSOLE}", false},
      {"// {$APPTYPE GUI}\nprogram a;", false},
      {"{ {$APPTYPE GUI} }", false},
      {"writeln('{$APPTYPE GUI}');", false},
      {"{$APPTYPE GUI", true}, // an unclosed directive still says it
      {"{$APPTYPEGUI}", false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(TorlProgramRunner::IsGuiProgramSource(c.Source), c.Gui) << c.Source;
  EXPECT_FALSE(TorlProgramRunner::IsGuiProgramFile("/nonexistent/main.qpr"));
}

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnvironment {
public:
  // Whether the variable was set is kept apart from its value, so an unset variable is unset again
  // rather than left empty.
  ScopedEnvironment(const char *name, const QByteArray &value)
      : FName(name), FWasSet(qEnvironmentVariableIsSet(name)), FOld(qgetenv(name)) {
    qputenv(name, value);
  }
  ~ScopedEnvironment() {
    if (FWasSet)
      qputenv(FName, FOld);
    else
      qunsetenv(FName);
  }

private:
  const char *FName;
  bool FWasSet;
  QByteArray FOld;
};

// Same /proc check as in the stop tests: a zombie or dead process counts as ended.
bool ProcessRuns(qint64 pid) {
  QFile stat(QString("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return false;
  const QByteArray text = stat.readAll();
  const qsizetype close = text.lastIndexOf(')');
  return close > 0 && text.mid(close + 2, 1) != "Z" && text.mid(close + 2, 1) != "X";
}

// Waits until the detached process has ended (it runs without a parent that could tell us).
void WaitUntilEnded(qint64 pid) {
  // Polls every 10 ms with no time limit; a program that never ends hangs the test.
  while (ProcessRuns(pid))
    QThread::msleep(10);
}

class ProgramRunnerTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The space in the folder name checks that the run folder survives quoting.
    RunFolder = Dir.filePath("run here");
    QDir().mkpath(RunFolder);
    // The program writes its arguments, one per line, and its folder into out.txt of its folder.
    Program =
        WriteFakeCompiler(Dir.path(), "hello prog", "printf '%s\\n' \"$@\" > out.txt\npwd >> out.txt\n");
    // The terminal records how it was called, then runs the command after "-e" with no input.
    Terminal = WriteFakeCompiler(Dir.path(), "fake-term",
                                 "printf '%s\\n' \"$@\" > \"" + Dir.path() +
                                     "/terminal.txt\"\n[ \"$1\" = -e ] || exit 3\n"
                                     "shift\nexec \"$@\" </dev/null\n");
  }
  QTemporaryDir Dir;
  QString RunFolder, Program, Terminal;
};

TEST_F(ProgramRunnerTest, AConsoleProgramRunsInTheTerminalWithItsParametersVerbatim) {
  ScopedEnvironment terminal("TERMINAL", Terminal.toLocal8Bit());
  TorlRunRequest request;
  request.Program = Program;
  // Every word carries shell syntax that would change if it were expanded; out.txt must list them
  // exactly as split.
  request.Parameters = R"(one "two three" '$HOME;rm -rf x' "a\"b" `id`)";
  request.RunFolder = RunFolder;
  const TorlRunResult result = TorlProgramRunner::Run(request);
  ASSERT_TRUE(result.Started) << result.StatusText.toStdString();
  EXPECT_EQ(result.StatusText, "hello prog runs in fake-term.");
  WaitUntilEnded(result.ProcessId);
  EXPECT_EQ(QString(ReadTestFile(RunFolder + "/out.txt")),
            "one\ntwo three\n$HOME;rm -rf x\na\"b\n`id`\n" + RunFolder + "\n");
  const QStringList terminalArgs = QString(ReadTestFile(Dir.filePath("terminal.txt"))).split('\n');
  EXPECT_EQ(terminalArgs.value(0), "-e");
  // The terminal receives -e followed by /bin/sh, so the program runs through a shell that the
  // terminal starts.
  EXPECT_EQ(terminalArgs.value(1), "/bin/sh");
}

TEST_F(ProgramRunnerTest, GuiProgramsAndHostsWithoutATerminalStartTheProgramItself) {
  QTemporaryDir emptyPath;
  // An empty PATH means no terminal can be found on the path.
  ScopedEnvironment path("PATH", emptyPath.path().toLocal8Bit());
  for (bool console : {false, true}) {
    // For the console pass TERMINAL names nothing, forcing the fallback; for the GUI pass it names
    // a working terminal, which must still be unused, as the terminal.txt check shows.
    ScopedEnvironment terminal("TERMINAL", console ? "no-such-terminal" : Terminal.toLocal8Bit());
    QFile::remove(RunFolder + "/out.txt");
    QFile::remove(Dir.filePath("terminal.txt"));
    TorlRunRequest request;
    request.Program = Program;
    request.Parameters = "x";
    // Both passes resolve to the same folder: the program lies in Dir, so "run here" relative to
    // the base folder or to the program's folder is RunFolder.
    request.RunFolder = "run here";                        // relative: from the base folder
    request.BaseFolder = console ? Dir.path() : QString(); // or, without one, the program's
    request.Console = console;
    const TorlRunResult result = TorlProgramRunner::Run(request);
    ASSERT_TRUE(result.Started) << result.StatusText.toStdString();
    EXPECT_EQ(result.StatusText, console
                                     ? "No terminal emulator found: hello prog runs without a console window."
                                     : "hello prog started.");
    WaitUntilEnded(result.ProcessId);
    EXPECT_EQ(QString(ReadTestFile(RunFolder + "/out.txt")), "x\n" + RunFolder + "\n");
    EXPECT_FALSE(QFile::exists(Dir.filePath("terminal.txt")));
  }
}

// The first message has a double space because the program name is empty.
TEST_F(ProgramRunnerTest, MissingProgramFolderOrAnOpenQuoteStartNothing) {
  struct Case {
    QString Program, Parameters, Folder, Error;
  } cases[] = {
      {"", "", "", "The program  does not exist."},
      {Program, "", "/nonexistent/folder", "The run folder /nonexistent/folder does not exist."},
      {Program, "'open", "", "The run parameters cannot be read: A single quote is not closed."},
  };
  for (const Case &c : cases) {
    TorlRunRequest request;
    request.Program = c.Program;
    request.Parameters = c.Parameters;
    request.RunFolder = c.Folder;
    const TorlRunResult result = TorlProgramRunner::Run(request);
    EXPECT_FALSE(result.Started);
    EXPECT_EQ(result.StatusText, c.Error);
  }
  // An empty run folder is the program's own.
  TorlRunCommand command;
  TorlRunRequest request;
  request.Program = Program;
  request.Console = false;
  // Prepare accepts a null error pointer; with no run folder the working folder is the folder
  // holding the program.
  ASSERT_TRUE(TorlProgramRunner::Prepare(request, command, nullptr));
  EXPECT_EQ(command.WorkingFolder, Dir.path());
}

// The script receives "quorvel-run" as $0, the folder as $1, the program as $2 and the remaining
// arguments after it.
TEST(ProgramRunner, TheWaitWrapperTakesEverythingAsPositionalParameters) {
  // Run the wrapper itself, without a terminal: a folder and arguments full of shell syntax arrive
  // unchanged, and the program's exit code comes back.
  QTemporaryDir dir;
  // The quote, $, ; and spaces in the folder name would break the script if it were pasted into
  // the command text.
  const QString folder = dir.filePath("it's a \"$folder\"; x");
  QDir().mkpath(folder);
  const QString program = WriteFakeCompiler(dir.path(), "p", "printf '%s\\n' \"$@\" > out.txt\nexit 7\n");
  QProcess sh;
  sh.setStandardInputFile(QProcess::nullDevice());
  sh.start("/bin/sh", {"-c", TorlProgramRunner::WaitWrapperScript(), "quorvel-run", folder, program,
                       "$(touch pwned)", "a b"});
  ASSERT_TRUE(sh.waitForFinished(-1));
  EXPECT_EQ(sh.exitCode(), 7);
  EXPECT_EQ(QString(ReadTestFile(folder + "/out.txt")), "$(touch pwned)\na b\n");
  // No pwned file means "$(touch pwned)" reached the program as text and was never run.
  EXPECT_FALSE(QFile::exists(folder + "/pwned"));
  // Besides passing 7 on as its own exit code, the wrapper prints it.
  EXPECT_TRUE(sh.readAllStandardOutput().contains("exit code 7"));
}

} // namespace
