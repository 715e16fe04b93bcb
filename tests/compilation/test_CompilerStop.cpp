/*
 * Exercises stopping a running compile from start to finish: a fake compiler script is started
 * through TorlBackgroundCompilation, whose job calls TorlCompilerInvoker::Execute and feeds each
 * complete output line back into the messages panel. The tests wait on the Qt event loop until a
 * given line or the job's end arrives, then check that Stop ends the compiler and any child it
 * left behind. They also check that the stop notice is the last panel line and that a later
 * compile runs normally. Finally they check that termination signals are turned into a stop while
 * a TorlTerminationSignals object lives.
 */
#include "FakeCompiler.h"
#include "compilation/orlBackgroundCompilation.h"
#include "compilation/orlCompilerInvoker.h"
#include "compilation/orlTerminationSignals.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

namespace {

struct Lines : IorlCompilerMessages {
  QStringList All;
  void AddLine(const QString &line) override { All.append(line); }
};

// Whether the process runs (one that has ended and waits to be collected does not).
bool ProcessRuns(const QByteArray &pid) {
  QFile stat("/proc/" + pid.trimmed() + "/stat");
  if (!stat.open(QIODevice::ReadOnly)) return false;
  const QByteArray text = stat.readAll();
  const qsizetype close = text.lastIndexOf(')');
  // In /proc/<pid>/stat the state letter follows the ") " that closes the command name; the last
  // ')' is searched because the name itself may contain one, and Z (zombie) or X (dead) count as
  // not running.
  return close > 0 && text.mid(close + 2, 1) != "Z" && text.mid(close + 2, 1) != "X";
}

class CompilerStopTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The value is static and shared by every test, so TearDown sets 2000 back; 300 keeps the case
    // where the compiler ignores SIGTERM short.
    TorlCompilerInvoker::StopGracePeriodMs = 300;
    Compilation.MessagesPanel = &Panel;
    Compilation.OnTerminated = [this]() { Ended = true; };
    // Only complete lines reach the panel, so a line reported first in part and then whole appears
    // once, which the exact list comparisons rely on.
    Listener = [this](const QString &line, bool complete) {
      if (complete) Compilation.PostLine(line);
    };
  }
  void TearDown() override { TorlCompilerInvoker::StopGracePeriodMs = 2000; }

  // Starts the fake compiler as a job.
  void StartCompiler(const QString &compiler) {
    Ended = false;
    Compilation.OnExecute = [this, compiler]() {
      // ExitCode is written by the job and read only after Ended is set.
      ExitCode = TorlCompilerInvoker::Execute(compiler, {}, Dir.path(), "fpc", Listener);
    };
    Compilation.Start();
  }
  // Processes events until the line has arrived or the job has ended.
  void WaitForLine(const QString &line) {
    // WaitForMoreEvents blocks until something arrives instead of spinning; checking Ended as well
    // stops the wait from hanging when the compiler ends without printing the line.
    while (!Panel.All.contains(line) && !Ended)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  void WaitForEnd() {
    while (!Ended)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }

  QTemporaryDir Dir;
  Lines Panel;
  TorlBackgroundCompilation Compilation;
  TorlCompilerInvoker::TorlCompilerLineEvent Listener;
  bool Ended = false;
  int ExitCode = 0;
};

TEST_F(CompilerStopTest, EndsTheCompilerAndTheChildItLeftRunning) {
  // The child ignores SIGTERM; in the second case the compiler does too and only SIGKILL ends it
  // (the job is then blocked waiting for its output).
  const char *compilerTraps[] = {"", "trap '' TERM\n"};
  for (const char *trap : compilerTraps) {
    Panel.All.clear();
    // Removing the old pid file keeps the second pass from reading the first pass's child pid.
    QFile::remove(Dir.filePath("child.pid"));
    // The subshell ignores TERM and execs sleep, so the child keeps that disposition; the compiler
    // then waits on it, so "never here" can only appear if the wait ends without a stop.
    const QString compiler = WriteFakeCompiler(Dir.path(), "fpc", QString(trap) + R"(
(trap '' TERM; exec sleep 1000) &
echo $! > child.pid
echo started
wait
echo "never here"
)");
    StartCompiler(compiler);
    WaitForLine("started");
    ASSERT_FALSE(Ended) << "the fake compiler ended by itself: " << Panel.All.join('|').toStdString();
    const QByteArray child = ReadTestFile(Dir.filePath("child.pid"));
    // Confirming the child runs before the stop makes the later ProcessRuns check meaningful.
    ASSERT_TRUE(ProcessRuns(child));
    Compilation.Stop();
    WaitForEnd();
    EXPECT_TRUE(Compilation.Stopped()) << trap;
    EXPECT_FALSE(ProcessRuns(child)) << trap;
    // The exact list also proves that "never here" was not printed after the stop.
    EXPECT_EQ(Panel.All, QStringList({"started", TorlBackgroundCompilation::StoppedText()})) << trap;
    EXPECT_NE(ExitCode, 0);
  }
  EXPECT_EQ(TorlBackgroundCompilation::StoppedText(), "Compilation stopped.");
}

TEST_F(CompilerStopTest, TheNextCompileRunsNormallyAndStopWithoutAJobDoesNothing) {
  // Stop with no job must not leave a pending stop that would end the quick compile below.
  Compilation.Stop(); // nothing runs: no effect on the next compile
  const QString stopped = WriteFakeCompiler(Dir.path(), "slow", "echo started\nsleep 1000\n");
  StartCompiler(stopped);
  WaitForLine("started");
  Compilation.Stop();
  WaitForEnd();
  ASSERT_TRUE(Compilation.Stopped());

  const QString quick = WriteFakeCompiler(Dir.path(), "quick", "echo done\nexit 0\n");
  Panel.All.clear();
  StartCompiler(quick);
  WaitForEnd();
  EXPECT_FALSE(Compilation.Stopped());
  // The invoker's stop flag is cleared after the stopped compile, so it cannot leak into this one.
  EXPECT_FALSE(TorlCompilerInvoker::StopRequested());
  EXPECT_EQ(Panel.All, QStringList({"done"}));
  EXPECT_EQ(ExitCode, 0);
}

TEST_F(CompilerStopTest, AStopBeforeTheCompilerStartsEndsItAsSoonAsItRuns) {
  // A stop requested before the process exists (the job has started, the compiler not yet) still
  // reaches it.
  TorlCompilerInvoker::ResetStop();
  // Execute runs synchronously here, so the stop is requested before the process exists; ResetStop
  // at both ends keeps this static state from reaching other tests.
  TorlCompilerInvoker::Stop();
  const QString compiler = WriteFakeCompiler(Dir.path(), "late", "sleep 1000\necho late\n");
  const int code = TorlCompilerInvoker::Execute(compiler, {}, Dir.path(), "late", Listener);
  EXPECT_NE(code, 0);
  TorlCompilerInvoker::ResetStop();
}

TEST_F(CompilerStopTest, TerminationSignalsStopTheCompileInsteadOfEndingTheProgram) {
  QList<int> received;
  {
    // The handler is active only while this object lives; leaving the block must restore the
    // previous handling, checked at the end.
    TorlTerminationSignals signals([this, &received](int signal) {
      received << signal;
      Compilation.Stop();
    });
    ASSERT_TRUE(signals.Installed());
    TorlTerminationSignals second([](int) {});
    // A second instance while the first is installed reports that it is not installed.
    EXPECT_FALSE(second.Installed()); // one at a time
    const QString compiler = WriteFakeCompiler(Dir.path(), "fpc", "echo started\nsleep 1000\n");
    StartCompiler(compiler);
    WaitForLine("started");
    std::raise(SIGTERM);
    WaitForEnd();
    // After the compile has ended, SIGINT still goes to the handler rather than ending the test
    // program.
    std::raise(SIGINT);
    // received grows only while events are processed, so the loop keeps the event loop running
    // until both signals have been handled.
    while (received.size() < 2)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  EXPECT_EQ(received, QList<int>({SIGTERM, SIGINT}));
  EXPECT_TRUE(Compilation.Stopped());
  EXPECT_EQ(Panel.All.last(), TorlBackgroundCompilation::StoppedText());
  struct sigaction now {};
  sigaction(SIGTERM, nullptr, &now);
  // SIGTERM is back to SIG_DFL once the object is gone.
  EXPECT_EQ(now.sa_handler, SIG_DFL); // the program's own handling is back
}

} // namespace
