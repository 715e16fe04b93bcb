// "-build" end to end: a copy of the real program, run without a display in a folder of its own, so
// its settings file never lands beside the build's executable.

#include "../compilation/FakeCompiler.h"
#include "support/TestFiles.h"
#include "support/TestProcesses.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>

namespace {
// Runs a copy of the program as a child process with "-build" and a main file, and checks its exit
// code, standard output and standard error. SetUp copies the executable named by
// QUORVEL_EXECUTABLE into an "app" folder of a temporary directory, so the settings file the
// program writes beside itself lands there. StoreCompilerPath writes that settings file in
// advance, naming a compiler, most often a fake script from WriteFakeCompiler. Run takes away
// every display variable, gives the program a private TMPDIR, can replace PATH, and waits for the
// end without a limit; RunResult carries what it read.
struct RunResult {
  // Stays -1 when the program was ended by a signal rather than exiting, so a test expecting 1
  // cannot pass on a crash.
  int exitCode = -1;
  QString out;
  QString err;
};

class BuildCommandLineTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    program = dir.filePath("app/quorvel");
    // Only the bytes are copied, so the next line adds ExeOwner before QProcess can start the
    // copy.
    WriteTestFile(program, ReadTestFile(QUORVEL_EXECUTABLE));
    QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
  }

  // The path goes into the Path attribute as it is, with no escaping, so it must not contain a
  // double quote.
  void StoreCompilerPath(const QString &path) {
    WriteTestFile(dir.filePath("app/quorvel.config.xml"),
                  ("<?xml version=\"1.0\" encoding=\"iso-8859-1\" standalone=\"no\"?>\r\n<Quorvel>\r\n"
                   "  <Compiler Path=\"" +
                   path + "\"/>\r\n</Quorvel>\r\n")
                      .toUtf8());
  }

  RunResult Run(const QStringList &arguments, const QString &path = QString()) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With no display variables and no platform override, the program has no display to reach, as
    // under a script or a build server.
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.remove("QT_QPA_PLATFORM");
    // Qt warns on standard error without a runtime folder; the program provides its own (in TMPDIR).
    environment.remove("XDG_RUNTIME_DIR");
    // Created before the start so the program's runtime folder can be made there; it goes away
    // with the QTemporaryDir.
    environment.insert("TMPDIR", dir.filePath("tmp"));
    QDir().mkpath(dir.filePath("tmp"));
    // A null path keeps the inherited PATH; any other value replaces it, as
    // NothingToBuildOrNoCompiler does with a folder that never exists.
    if (!path.isNull()) environment.insert("PATH", path);
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(dir.path());
    process.start(program, arguments);
    // -1 means no timeout: a program that hangs also hangs the test.
    EXPECT_TRUE(process.waitForFinished(-1));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
  }

  QTemporaryDir dir;
  QString program;
};
} // namespace

// The option is spelled "-Build" here and "-build" in the other tests, so both spellings must be
// accepted.
TEST_F(BuildCommandLineTest, BuildsAProjectFolderWithoutConfigurationFiles) {
  const QString main = dir.filePath("hello/hello.pas");
  WriteTestFile(main, "program hello;\nbegin\n  writeln('built');\nend.\n");
  // No compiler path is stored: the compiler is found on PATH.
  const RunResult result = Run({"-Build", main});
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  const QStringList lines = result.out.split('\n', Qt::SkipEmptyParts);
  ASSERT_FALSE(lines.isEmpty());
  // The first output line is the compiler's command line; "-B" before the quoted main file shows
  // that "-build" rebuilds everything.
  EXPECT_TRUE(lines.first().endsWith(" -B \"" + main + "\"")) << lines.first().toStdString();
  EXPECT_TRUE(lines.contains("Linking " + dir.filePath("hello/hello"))) << result.out.toStdString();
  EXPECT_TRUE(lines.last().startsWith("Size = "));
  EXPECT_TRUE(QFileInfo(dir.filePath("hello/hello")).isExecutable());
  // Neither fp.cfg nor fp.ini was written by the test, so the build must create both in the
  // project's folder.
  EXPECT_TRUE(QFileInfo::exists(dir.filePath("hello/fp.cfg")));
  EXPECT_TRUE(QFileInfo::exists(dir.filePath("hello/fp.ini")));
  EXPECT_TRUE(QFileInfo::exists(dir.filePath("app/quorvel.config.xml")));
  // Only the compiler's lines and the verdict: no warning of Qt's about a missing runtime folder.
  EXPECT_EQ(result.err, "");
}

TEST_F(BuildCommandLineTest, FailedBuildExitsNonZeroWithTheFailureOnStandardError) {
  const QString main = dir.filePath("bad/bad.pas");
  WriteTestFile(main, "program bad;\nbegin\n  x := 1;\nend.\n");
  const RunResult result = Run({"-build", main});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_TRUE(result.out.contains("bad.pas(3,3) Error:")) << result.out.toStdString();
  // The program's own exit code is 1 here, while the compiler's exit code appears only in the text
  // on standard error.
  EXPECT_TRUE(result.err.contains("fpc exited with code 1")) << result.err.toStdString();
}

TEST_F(BuildCommandLineTest, StoredCompilerPathIsUsed) {
  const QString main = dir.filePath("p/hello.pas");
  WriteTestFile(main, "program hello;\nbegin\nend.\n");
  // The fake compiler prints its arguments and exits with 3; the program still exits with 1, and
  // the 3 shows up only on standard error.
  StoreCompilerPath(WriteFakeCompiler(dir.filePath("fake"), "fpc", "echo \"fake compiler: $*\"; exit 3"));
  const RunResult result = Run({"-build", main});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_TRUE(result.out.contains("fake compiler:")) << result.out.toStdString();
  EXPECT_TRUE(result.err.contains("fpc exited with code 3")) << result.err.toStdString();
}

TEST_F(BuildCommandLineTest, CrashedCompilerAndItsLastLineWithoutLineEnd) {
  const QString main = dir.filePath("p/hello.pas");
  WriteTestFile(main, "program hello;\nbegin\nend.\n");
  // The fake compiler prints a message with no line end and then kills itself with SEGV. The
  // unfinished line must still appear, and the signal must be reported on both streams but never
  // as an exit code.
  StoreCompilerPath(
      WriteFakeCompiler(dir.filePath("fake"), "fpc",
                        "printf 'hello.pp(3,3) Fatal: Syntax error, \";\" expected'; kill -SEGV $$"));
  const RunResult result = Run({"-build", main});
  EXPECT_EQ(result.exitCode, 1);
  const QStringList lines = result.out.split('\n', Qt::SkipEmptyParts);
  EXPECT_TRUE(lines.contains("hello.pp(3,3) Fatal: Syntax error, \";\" expected"))
      << result.out.toStdString();
  EXPECT_TRUE(lines.contains("fpc was ended by signal 11 (segmentation fault)")) << result.out.toStdString();
  EXPECT_TRUE(result.err.contains("fpc was ended by signal 11 (segmentation fault)"))
      << result.err.toStdString();
  EXPECT_FALSE(result.err.contains("exited with code")) << result.err.toStdString();
}

TEST_F(BuildCommandLineTest, NothingToBuildOrNoCompiler) {
  const RunResult missing = Run({"-build", dir.filePath("none.pas")});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_TRUE(missing.err.contains("none.pas")) << missing.err.toStdString();

  const QString main = dir.filePath("p/hello.pas");
  WriteTestFile(main, "program hello;\nbegin\nend.\n");
  // The folder on PATH is never created and no compiler path is stored, so no compiler can be
  // found.
  const RunResult noCompiler = Run({"-build", main}, dir.filePath("empty-path"));
  EXPECT_EQ(noCompiler.exitCode, 1);
  EXPECT_TRUE(noCompiler.err.contains("no FreePascal compiler was found")) << noCompiler.err.toStdString();
}

TEST_F(BuildCommandLineTest, InterruptStopsTheCompilerAndItsChildrenAndFailsTheBuild) {
  const QString main = dir.filePath("p/hello.pas");
  WriteTestFile(main, "program hello;\nbegin\nend.\n");
  const QString running = dir.filePath("running"), childPid = dir.filePath("child.pid");
  const TTestProcessReaper reaper(childPid);
  // The compiler starts a child that would outlive it, says it runs, and waits.
  StoreCompilerPath(WriteFakeCompiler(dir.filePath("fake"), "fpc",
                                      "(while true; do sleep 0.1; done) &\necho $! > '" + childPid +
                                          "'\n"
                                          "touch '" +
                                          running + "'\nsleep 60"));
  // Run cannot be used here: it waits for the end, and this test needs the process id to send
  // SIGINT while the compiler runs.
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove("DISPLAY");
  environment.remove("WAYLAND_DISPLAY");
  process.setProcessEnvironment(environment);
  process.start(program, {"-build", main});
  ASSERT_TRUE(process.waitForStarted());
  // Until the compiler runs, or the program has ended without it.
  while (!QFileInfo::exists(running) && process.state() == QProcess::Running)
    process.waitForFinished(50);
  // If the loop ended because the program exited first, this fails and shows what the program
  // wrote to standard error.
  ASSERT_TRUE(QFileInfo::exists(running)) << process.readAllStandardError().toStdString();
  ::kill(pid_t(process.processId()), SIGINT);
  ASSERT_TRUE(process.waitForFinished(-1));
  // NormalExit shows that the program caught SIGINT and exited by itself rather than being ended
  // by the signal.
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  EXPECT_NE(process.exitCode(), 0);
  EXPECT_TRUE(process.readAllStandardOutput().contains("Compilation stopped."));
  // The reason goes to standard error, where a script looks for it.
  const QString err = QString::fromLocal8Bit(process.readAllStandardError());
  EXPECT_TRUE(err.contains("was interrupted by signal 2")) << err.toStdString();
  // The child is gone with the compiler.
  const qint64 child = ReadTestPid(childPid);
  // The pid comes from the background loop the fake compiler started; a value of zero or less
  // means the file was never written.
  ASSERT_GT(child, 0);
  // The loop never ends on its own, so it can only have ended because it was stopped along with
  // the compiler.
  EXPECT_TRUE(WaitForTestProcessEnd(child)) << "the compiler's child outlived the interrupt";
}
