#pragma once
// Helpers for tests whose fake programs start processes of their own.

#include <QString>
#include <utility>

// The process id a fake program wrote to file (as "echo $! > file" does); 0 when there is none yet.
qint64 ReadTestPid(const QString &file);
// Whether the process has ended (a zombie counts as ended: it runs no more).
bool TestProcessEnded(qint64 pid);
// Waits until the process has ended; false when it still runs after waitMs, in which case it is
// killed so that it cannot outlive the test. The limit only guards against a process that never ends.
bool WaitForTestProcessEnd(qint64 pid, int waitMs = 60000);

// Kills the process named by a pid file when it still runs, at the end of the scope: a fake program's
// child never outlives the test, also when the test fails half-way.
class TTestProcessReaper {
public:
  explicit TTestProcessReaper(QString pidFile) : FPidFile(std::move(pidFile)) {}
  ~TTestProcessReaper();
  TTestProcessReaper(const TTestProcessReaper &) = delete;
  TTestProcessReaper &operator=(const TTestProcessReaper &) = delete;

private:
  QString FPidFile;
};
