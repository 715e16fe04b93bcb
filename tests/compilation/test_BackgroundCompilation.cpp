/*
 * Checks that a background compilation runs its job on a worker thread named BackgroundBuild, and
 * that it hands each posted line to its messages panel on the main thread, in posting order,
 * before the termination callback fires. The fixture wires a recording panel and a termination
 * callback that snapshots the panel's lines and quits a local event loop, so RunJob blocks until
 * the job has ended. Further cases cover posting while idle, a missing panel, a throwing job, and
 * lines posted from both threads.
 */
#include "compilation/orlBackgroundCompilation.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSemaphore>
#include <QThread>
#include <gtest/gtest.h>

namespace {
struct RecordingPanel : IorlCompilerMessages {
  void AddLine(const QString &line) override {
    lines << line;
    // Once a single line arrives off the main thread this stays false, so one stray call fails the
    // whole test.
    onMainThread = onMainThread && QThread::currentThread() == QCoreApplication::instance()->thread();
  }
  void FlushLines() override { ++flushes; }
  QStringList lines;
  bool onMainThread = true;
  int flushes = 0;
};

class BackgroundCompilationTest : public ::testing::Test {
protected:
  BackgroundCompilationTest() {
    compilation.MessagesPanel = &panel;
    compilation.OnTerminated = [this]() {
      ++terminations;
      // The lines are copied here rather than at the test's end, so the checks prove they were
      // added before the termination callback ran.
      linesAtEnd = panel.lines;
      loop.quit();
    };
  }
  void RunJob(std::function<void()> job) {
    compilation.OnExecute = std::move(job);
    compilation.Start();
    loop.exec();
  }
  RecordingPanel panel;
  TorlBackgroundCompilation compilation;
  QEventLoop loop;
  int terminations = 0;
  QStringList linesAtEnd;
};
} // namespace

TEST_F(BackgroundCompilationTest, JobLinesArriveInOrderOnTheMainThreadBeforeTheEnd) {
  bool onWorker = false;
  QString workerName;
  RunJob([this, &onWorker, &workerName]() {
    onWorker = QThread::currentThread() != QCoreApplication::instance()->thread();
    workerName = QThread::currentThread()->objectName();
    for (int i = 0; i < 5000; ++i)
      compilation.PostLine(QString::number(i));
  });
  EXPECT_TRUE(onWorker);
  EXPECT_EQ(workerName, "BackgroundBuild");
  ASSERT_EQ(linesAtEnd.size(), 5000);
  for (int i = 0; i < 5000; ++i)
    ASSERT_EQ(linesAtEnd[i], QString::number(i));
  EXPECT_TRUE(panel.onMainThread);
  EXPECT_EQ(terminations, 1);
  EXPECT_GE(panel.flushes, 1);
  EXPECT_FALSE(compilation.IsRunning());
}

TEST_F(BackgroundCompilationTest, LineWhileIdleIsAddedAtOnce) {
  compilation.PostLine("now");
  EXPECT_EQ(panel.lines, QStringList({"now"}));
}

TEST_F(BackgroundCompilationTest, WithoutPanelLinesAreDroppedAndTheEndStillComes) {
  compilation.MessagesPanel = nullptr;
  RunJob([this]() { compilation.PostLine("lost"); });
  EXPECT_EQ(terminations, 1);
  EXPECT_TRUE(panel.lines.isEmpty());
}

TEST_F(BackgroundCompilationTest, ReusedForTheNextJobAndAfterAFailedJob) {
  RunJob([this]() { compilation.PostLine("first"); });
  // A throwing job still brings exactly one termination and leaves the object ready for the third
  // run.
  RunJob([]() { throw std::runtime_error("job failed"); });
  RunJob([this]() { compilation.PostLine("third"); });
  EXPECT_EQ(terminations, 3);
  EXPECT_EQ(panel.lines, QStringList({"first", "third"}));
}

TEST_F(BackgroundCompilationTest, LinesFromBothThreadsKeepPostingOrder) {
  QSemaphore workerPosted, mainPosted;
  compilation.OnExecute = [&]() {
    compilation.PostLine("worker 1");
    workerPosted.release();
    // Holds the worker until the main thread has posted, which fixes "main" between the two worker
    // lines.
    mainPosted.acquire();
    compilation.PostLine("worker 2");
  };
  compilation.Start();
  workerPosted.acquire();
  compilation.PostLine("main"); // a job runs: queued behind "worker 1", not added ahead of it
  mainPosted.release();
  loop.exec();
  EXPECT_EQ(linesAtEnd, QStringList({"worker 1", "main", "worker 2"}));
}
