/*
 * Lets tests watch and clean up processes that fake programs start. A pid is read from a file,
 * probed with signal 0 and then /proc, and polled until it ends; it is killed when the wait runs
 * out or when a reaper leaves its scope.
 */
#include "support/TestProcesses.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <csignal>
#include <sys/types.h>

qint64 ReadTestPid(const QString &file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return 0;
  return f.readAll().trimmed().toLongLong();
}

bool TestProcessEnded(qint64 pid) {
  if (pid <= 0) return true;
  // Signal 0 only probes the process; a failed probe counts as ended.
  if (::kill(pid_t(pid), 0) != 0) return true;
  // A zombie waits for its parent to collect it; it runs no more.
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return true;
  const QByteArray line = stat.readAll();
  // The name in parentheses may itself hold ")", so the state letter is read two characters after
  // the last one.
  const qsizetype paren = line.lastIndexOf(')');
  return paren >= 0 && paren + 2 < line.size() && line.at(paren + 2) == 'Z';
}

bool WaitForTestProcessEnd(qint64 pid, int waitMs) {
  const QDeadlineTimer deadline(waitMs);
  while (!TestProcessEnded(pid)) {
    if (deadline.hasExpired()) {
      ::kill(pid_t(pid), SIGKILL);
      return false;
    }
    QThread::msleep(10);
  }
  return true;
}

TTestProcessReaper::~TTestProcessReaper() {
  const qint64 pid = ReadTestPid(FPidFile);
  if (pid > 0 && !TestProcessEnded(pid)) ::kill(pid_t(pid), SIGKILL);
}
