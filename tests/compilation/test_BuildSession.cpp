// The build session without widgets: the real compiler for what it really writes, scripts standing in
// for it where it cannot produce the case.

#include "FakeCompiler.h"
#include "compilation/orlBuildSession.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Drives a build session with no widgets around it. LinesArrived is collected into arrived and
// Finished is counted, so Run can wait on the count and tests can compare announced lines with the
// model.
class BuildSessionTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    QObject::connect(&session, &TorlBuildSession::LinesArrived, &session,
                     [this](const QStringList &lines) { arrived += lines; });
    QObject::connect(&session, &TorlBuildSession::Finished, &session, [this]() { ++finished; });
  }

  // Creates subfolders as the name needs and returns the full path, so the path can be passed on
  // as the main file.
  QString Write(const QString &name, const QByteArray &text) {
    WriteTestFile(dir.filePath(name), text);
    return dir.filePath(name);
  }

  TorlBuildCommand Command(const QString &program, const QString &mainFile) {
    TorlBuildCommand command;
    command.Program = program;
    command.MainFile = mainFile;
    // The working folder ends in a slash; the session must accept a folder given this way.
    command.WorkingFolder = dir.path() + "/";
    return command;
  }

  // Starts the command and processes events until the session has finished.
  void Run(const TorlBuildCommand &command) {
    // The count is taken before starting, so Run also waits correctly on a session that has
    // already finished earlier builds.
    const int before = finished;
    ASSERT_TRUE(session.Start(command));
    // While a build runs, a second Start is refused.
    EXPECT_FALSE(session.Start(command)) << "a second compile while one runs";
    // WaitForMoreEvents sleeps until an event arrives, so the loop does not spin while the
    // compiler works.
    while (finished == before)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_EQ(finished, before + 1);
    EXPECT_FALSE(session.IsRunning());
  }

  // Reads the display text of every row the model currently shows. Lines not yet flushed are
  // absent.
  QStringList ModelLines() {
    QStringList lines;
    TorlCompilerMessageModel *model = session.Messages();
    for (int row = 0; row < model->rowCount(); ++row)
      lines << model->index(row).data().toString();
    return lines;
  }

  QTemporaryDir dir;
  TorlBuildSession session;
  QStringList arrived;
  int finished = 0;
};
} // namespace

TEST_F(BuildSessionTest, RealCompilerMessagesAreParsedOnceIntoTheModel) {
  const QString fpc = QStandardPaths::findExecutable("fpc");
  // This test needs fpc on the PATH; without it the test fails rather than being skipped.
  ASSERT_FALSE(fpc.isEmpty()) << "the FreePascal compiler is needed";
  Write("lib/tools.pas", "unit tools;\ninterface\nfunction Twice(a: integer): integer;\nimplementation\n"
                         "function Twice(a: integer): integer;\nvar unused: integer;\nbegin\n"
                         "  Twice := a * 2 + y;\nend;\nend.\n");
  const QString main = Write("prog.pas", "program prog;\nuses tools;\nbegin\n  writeln(Twice(2));\nend.\n");
  TorlBuildCommand command = Command(fpc, main);
  // Switches holds the arguments, while SwitchesText is what the shown command line prints.
  command.Switches = {"-Fulib"};
  command.SwitchesText = "-Fulib";
  Run(command);

  EXPECT_FALSE(session.Succeeded());
  EXPECT_TRUE(session.Answered());
  EXPECT_EQ(session.FailureText(), "fpc exited with code 1");
  EXPECT_EQ(session.ErrorCount(), 1) << arrived.join('\n').toStdString();
  EXPECT_TRUE(session.LinkedFilePath().isEmpty());
  // The unit is looked up with a name cased differently from the file, and the answer is the
  // cleaned full path under lib.
  EXPECT_EQ(session.CompiledFile("TOOLS.pas"), QDir::cleanPath(dir.filePath("lib/tools.pas")));
  // The first announced line is the command itself: the program quoted, the switches text, then
  // the quoted main file.
  EXPECT_EQ(arrived.first(), "\"" + fpc + "\" -Fulib \"" + main + "\"");
  EXPECT_EQ(ModelLines(), session.Messages()->Lines()) << "every line is shown by the end";

  // The error names the unit's file without its folder, with line and column; the model has them
  // under their roles.
  TorlCompilerMessageModel *model = session.Messages();
  // The scan runs from the last row up and keeps overwriting, so errorRow ends on the earliest
  // error row.
  int errorRow = -1;
  for (int row = model->rowCount() - 1; row >= 0; --row)
    if (model->index(row).data(TorlCompilerMessageModel::KindRole).toInt() ==
        int(TorlCompilerMessageKind::Error))
      errorRow = row;
  ASSERT_GE(errorRow, 0) << ModelLines().join('\n').toStdString();
  const QModelIndex error = model->index(errorRow);
  EXPECT_EQ(error.data(TorlCompilerMessageModel::FileRole).toString(), "tools.pas");
  EXPECT_EQ(error.data(TorlCompilerMessageModel::LineRole).toInt(), 8);
  EXPECT_EQ(error.data(TorlCompilerMessageModel::ColumnRole).toInt(), 20);
  EXPECT_TRUE(error.data(TorlCompilerMessageModel::TextRole).toString().startsWith("Identifier not found"))
      << error.data(TorlCompilerMessageModel::TextRole).toString().toStdString();

  // Fixed, the same session links the program and reports its size last.
  Write("lib/tools.pas", "unit tools;\ninterface\nfunction Twice(a: integer): integer;\nimplementation\n"
                         "function Twice(a: integer): integer;\nbegin\n  Twice := a * 2;\nend;\nend.\n");
  // The same session is reused, so only this run's lines are compared.
  arrived.clear();
  Run(command);
  EXPECT_TRUE(session.Succeeded());
  EXPECT_TRUE(session.FailureText().isEmpty());
  EXPECT_EQ(session.ErrorCount(), 0);
  EXPECT_EQ(session.LinkedFilePath(), dir.filePath("prog"));
  // The size line is the last one announced, and it must match the linked file's byte count on
  // disk.
  EXPECT_EQ(arrived.last(), "Size = " + QString::number(QFileInfo(dir.filePath("prog")).size()) + " bytes");
  // The model is cleared on a new start, so its first line is again the command line.
  EXPECT_EQ(session.Messages()->Lines().first(), arrived.first()) << "the model starts afresh";
}

TEST_F(BuildSessionTest, CommandLineTakesExtraSwitchesAndAnOutputFolderWithoutAShell) {
  // This script prints each argument it receives in brackets, one per line, which exposes how the
  // session split the command.
  const QString compiler =
      WriteFakeCompiler(dir.filePath("bin"), "fpc", "for a in \"$@\"; do echo \"[$a]\"; done");
  TorlBuildCommand command = Command(compiler, dir.filePath("my prog.pas"));
  // The $(touch injected) text must reach the program as plain characters. If a shell expanded it,
  // a file named injected would appear.
  command.Switches = {"-O2", "-Fu$(touch injected)"};
  command.SwitchesText = "-O2 -Fu$(touch injected)";
  command.ExtraSwitches = {"-g", "-gl"};
  command.OutputFolder = dir.filePath("debug out");
  command.BuildAll = true;
  // Text is built in this order: the quoted program, the switches text, the extras, -FE with the
  // quoted output folder, -B for build all, then the quoted main file.
  EXPECT_EQ(command.Text(), "\"" + compiler + "\" -O2 -Fu$(touch injected) -g -gl -FE\"" +
                                dir.filePath("debug out") + "\" -B \"" + dir.filePath("my prog.pas") + "\"");
  Run(command);
  EXPECT_TRUE(session.Succeeded());
  // mid(1) skips the announced command line. -FE and the folder with its space arrive as one
  // argument, without quotes.
  EXPECT_EQ(arrived.mid(1), QStringList({"[-O2]", "[-Fu$(touch injected)]", "[-g]", "[-gl]",
                                         "[-FE" + dir.filePath("debug out") + "]", "[-B]",
                                         "[" + dir.filePath("my prog.pas") + "]"}));
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("injected")));

  // Without extras the line is the mode's own.
  TorlBuildCommand plain = Command("fpc", "/p/m.pas");
  // With no switches the text keeps both separating spaces, which gives two spaces between program
  // and file.
  EXPECT_EQ(plain.Text(), "\"fpc\"  \"/p/m.pas\"");
  EXPECT_EQ(plain.Arguments(), QStringList({"/p/m.pas"}));
}

TEST_F(BuildSessionTest, WithoutKeptMessagesLinesAreAnnouncedCountedButNotStored) {
  // One earlier line is flushed into the model first, to show that a run without kept messages
  // leaves the model as it was.
  session.Messages()->AppendLine("earlier output");
  session.Messages()->Flush();
  session.SetKeepMessages(false);
  const QString compiler =
      WriteFakeCompiler(dir.filePath("bin"), "fpc",
                        "echo one; echo; printf 'w.pas(2,1) Warning: w\\nlast without end'; exit 2");
  Run(Command(compiler, dir.filePath("w.pas")));
  // The empty line and the unfinished last line are still announced.
  EXPECT_EQ(arrived.mid(1), QStringList({"one", "", "w.pas(2,1) Warning: w", "last without end"}));
  EXPECT_EQ(ModelLines(), QStringList({"earlier output"}));
  // The warning is counted even though its line is not stored.
  EXPECT_EQ(session.WarningCount(), 1);
  EXPECT_EQ(session.FailureText(), "fpc exited with code 2");
}

TEST_F(BuildSessionTest, StopEndsTheCompilerAndTheOutputSaysSo) {
  // exec replaces the script with sleep, so stopping must end the program that is actually
  // running.
  const QString compiler = WriteFakeCompiler(dir.filePath("bin"), "fpc", "echo started; exec sleep 1000");
  ASSERT_TRUE(session.Start(Command(compiler, dir.filePath("x.pas"))));
  // The loop waits until the compiler has written its first line, or has ended early, before
  // stopping it.
  while (!arrived.contains("started") && session.IsRunning())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  session.Stop();
  while (finished == 0)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  EXPECT_TRUE(session.Stopped());
  // After a stop, the session announces and stores StoppedText as the last line.
  EXPECT_EQ(arrived.last(), TorlBuildSession::StoppedText());
  EXPECT_EQ(session.Messages()->Lines().last(), TorlBuildSession::StoppedText());
  EXPECT_FALSE(session.FailureText().contains("was ended by")) << "a stop is no crash to report";
}

TEST(CompilerMessageModel, RowsReachTheViewInBlocksAndLinesWithoutKindKeepALenientTarget) {
  TorlCompilerMessageModel model;
  int insertions = 0;
  QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&insertions]() { ++insertions; });
  // A line with a time stamp, trailing spaces and a carriage return; a position with a non-numeric
  // column; plain text; and an empty line.
  for (const char *line :
       {"a.pas(3,7) Error: e", "[0.5] b.pas(4) Note: n  \r", "c.pas(9,x) odd", "plain", ""})
    model.AppendLine(line);
  EXPECT_EQ(model.Count(), 4) << "an empty line adds nothing";
  // Appended lines reach the view only at Flush, and then in one rowsInserted block.
  EXPECT_EQ(model.rowCount(), 0) << "not shown before the block";
  model.Flush();
  ASSERT_EQ(model.rowCount(), 4);
  EXPECT_EQ(insertions, 1);

  struct Expected {
    QString line;
    TorlCompilerMessageKind kind;
    QString file;
    int lineNumber, column;
  };
  const Expected expected[] = {
      {"a.pas(3,7) Error: e", TorlCompilerMessageKind::Error, "a.pas", 3, 7},
      {"[0.5] b.pas(4) Note: n", TorlCompilerMessageKind::Note, "b.pas", 4, 0},
      {"c.pas(9,x) odd", TorlCompilerMessageKind::None, "c.pas", 9, 0},
      {"plain", TorlCompilerMessageKind::None, "", 0, 0},
  };
  for (int row = 0; row < 4; ++row) {
    const QModelIndex index = model.index(row);
    SCOPED_TRACE(row);
    EXPECT_EQ(index.data().toString(), expected[row].line);
    EXPECT_EQ(index.data(TorlCompilerMessageModel::KindRole).toInt(), int(expected[row].kind));
    EXPECT_EQ(index.data(TorlCompilerMessageModel::FileRole).toString(), expected[row].file);
    EXPECT_EQ(index.data(TorlCompilerMessageModel::LineRole).toInt(), expected[row].lineNumber);
    EXPECT_EQ(index.data(TorlCompilerMessageModel::ColumnRole).toInt(), expected[row].column);
  }
  // A row past the end gives an invalid value, not a crash or an empty string.
  EXPECT_FALSE(model.index(4).data().isValid());

  model.Clear();
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_EQ(model.Count(), 0);
}
