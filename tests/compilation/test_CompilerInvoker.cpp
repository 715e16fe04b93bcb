/*
 * Runs bash scripts named fpc through TorlCompilerInvoker::Execute and checks how their output
 * comes back. Each line goes to a listener with a flag telling whether it is complete, in order
 * and while the program runs, and the exit code or ending signal is returned. The fixture keeps
 * complete lines apart and also logs every call, whole lines in brackets and unfinished ones in
 * angle brackets, so a test can see the order of partial and whole deliveries. Further cases cover
 * arguments passed without a shell, a legacy byte, a large burst and programs that cannot start.
 */
#include "FakeCompiler.h"
#include "compilation/orlCompilerInvoker.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
struct Recorded {
  QStringList complete;
  QStringList all; // "<text>" for unfinished, "[text]" for whole lines
};

class CompilerInvokerTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    listener = [this](const QString &line, bool complete) {
      if (complete) recorded.complete << line;
      recorded.all << (complete ? "[" + line + "]" : "<" + line + ">");
    };
  }

  // The fifth argument is the command text that error messages quote. Here it is the quoted script
  // path.
  int Run(const QString &body, const QStringList &arguments = {}, QString *error = nullptr) {
    const QString program = WriteFakeCompiler(dir.path(), "fpc", body);
    return TorlCompilerInvoker::Execute(program, arguments, dir.path(), "\"" + program + "\"", listener,
                                        error);
  }

  QTemporaryDir dir;
  Recorded recorded;
  TorlCompilerInvoker::TorlCompilerLineEvent listener;
};
} // namespace

TEST_F(CompilerInvokerTest, ThreeLinesAndExitCode) {
  EXPECT_EQ(Run("echo one; echo two >&2; echo three; exit 1"), 1);
  EXPECT_EQ(recorded.complete, QStringList({"one", "two", "three"}));
}

TEST_F(CompilerInvokerTest, LineEndsAcrossReadsAndNulBytes) {
  // The sleeps make the pieces arrive in separate reads.
  EXPECT_EQ(Run(R"(printf 'cr only\rcrlf split\r'; sleep 0.3; printf '\nnul\0bytes\n'; sleep 0.3;
                   printf 'unfin'; sleep 0.3; printf 'ished')"),
            0);
  // The last line has no line end: it is handed on whole once the compiler has ended.
  EXPECT_EQ(recorded.complete, QStringList({"cr only", "crlf split", "nulbytes", "unfinished"}));
  ASSERT_FALSE(recorded.all.isEmpty());
  // After the program ends, the last call hands over the unfinished line as complete.
  EXPECT_EQ(recorded.all.last(), "[unfinished]");
}

TEST_F(CompilerInvokerTest, LegacyBytesAtTheEndOfAReadKeepTheNextLine) {
  // A lone 0xE9 byte ends the first read. It must still be read as é, and the line after it must
  // stay intact.
  EXPECT_EQ(Run(R"(printf 'caf\xe9'; sleep 0.3; printf '\nhello.pp(3,1) Fatal: Syntax error\n'; exit 1)"), 1);
  EXPECT_EQ(recorded.complete, QStringList({"caf\u00e9", "hello.pp(3,1) Fatal: Syntax error"}));
}

TEST_F(CompilerInvokerTest, ASignalThatEndsTheCompilerIsToldApart) {
  int signal = -1;
  const QString program = WriteFakeCompiler(dir.path(), "fpc", "echo before; kill -SEGV $$");
  // The seventh argument receives the number of the signal that ended the program.
  const int code = TorlCompilerInvoker::Execute(program, {}, dir.path(), program, listener, nullptr, &signal);
  EXPECT_NE(code, 0);
  EXPECT_EQ(signal, 11);
  EXPECT_EQ(SignalDescription(11), "signal 11 (segmentation fault)");
  EXPECT_EQ(recorded.complete, QStringList{"before"});

  EXPECT_EQ(TorlCompilerInvoker::Execute(program.left(0) + WriteFakeCompiler(dir.path(), "ok", "exit 3"), {},
                                         dir.path(), "ok", listener, nullptr, &signal),
            3);
  // A normal exit resets the signal out-parameter to 0, even though an earlier call had set it to
  // 11.
  EXPECT_EQ(signal, 0) << "an ordinary exit is not a signal";
}

TEST_F(CompilerInvokerTest, LinesArriveWhileTheCompilerRuns) {
  const QString flag = dir.filePath("seen");
  listener = [this, flag](const QString &line, bool complete) {
    if (complete && line == "first") QFile(flag).open(QIODevice::WriteOnly);
    if (complete) recorded.complete << line;
  };
  // The script only goes on once the listener has seen its first line, so it can end only when lines
  // are handed over while it runs.
  Run(QString("echo first; until [ -e '%1' ]; do sleep 0.05; done; echo seen").arg(flag));
  EXPECT_EQ(recorded.complete, QStringList({"first", "seen"}));
}

TEST_F(CompilerInvokerTest, ArgumentsAndWorkingFolderWithoutShell) {
  const QStringList arguments = {"-Fu$(touch injected)", "a b;c", "\"quoted\""};
  EXPECT_EQ(Run("pwd; for a in \"$@\"; do echo \"$a\"; done", arguments), 0);
  // pwd prints the resolved folder, so the expected value is the canonical path, which may differ
  // from the temporary path through symlinks.
  EXPECT_EQ(recorded.complete, QStringList{QDir(dir.path()).canonicalPath()} + arguments);
  EXPECT_FALSE(QFile::exists(dir.filePath("injected")));
}

TEST_F(CompilerInvokerTest, HugeBurstKeepsEveryLineInOrder) {
  // Two hundred thousand lines in one burst must all arrive, and in sequence.
  ASSERT_EQ(Run("seq 1 200000"), 0);
  ASSERT_EQ(recorded.complete.size(), 200000);
  for (int i = 0; i < recorded.complete.size(); ++i)
    ASSERT_EQ(recorded.complete[i], QString::number(i + 1));
}

TEST_F(CompilerInvokerTest, ProgramThatCannotStart) {
  QString error;
  const QString missing = dir.filePath("no-such-fpc");
  const int code =
      TorlCompilerInvoker::Execute(missing, {}, dir.path(), "\"" + missing + "\" x", listener, &error);
  EXPECT_NE(code, 0);
  // The message quotes the command text given to Execute, not only the program path.
  EXPECT_EQ(error, "\"" + missing + "\" x doesn't exist.");
  EXPECT_TRUE(recorded.all.isEmpty());

  // A file that is there but does not start says so, and why, instead of "doesn't exist".
  const QString plain = dir.filePath("plain");
  // This creates an empty file with no execute permission.
  QFile(plain).open(QIODevice::WriteOnly);
  const QString garbage = dir.filePath("garbage");
  {
    QFile file(garbage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is marked executable but holds content the system cannot start as a program.
    file.write(QByteArray(64, '\x7f'));
    file.close();
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
  }
  struct Case {
    QString program;
    QString expected;
  };
  const Case cases[] = {
      {plain, "\"" + plain + "\" exists but cannot be executed: it is not marked as executable."},
      {dir.path(), "\"" + dir.path() + "\" is a folder, not a program."},
      {garbage, "\"" + garbage + "\" exists but cannot be executed: "},
  };
  for (const Case &c : cases) {
    error.clear();
    EXPECT_NE(TorlCompilerInvoker::Execute(c.program, {}, dir.path(), c.program + " x", listener, &error), 0);
    EXPECT_TRUE(error.startsWith(c.expected)) << error.toStdString();
    EXPECT_FALSE(error.contains("doesn't exist")) << error.toStdString();
  }
}
