#include "compilation/orlProcessGroup.h"

#include "compilation/orlCompilerInvoker.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/types.h>
#include <unistd.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;

struct TStopState {
  std::mutex Lock;
  std::condition_variable Changed;
  qint64 Group = 0; // the registered group, 0 when none
  bool Requested = false;
  std::thread Killer; // ends the signalled group at the deadline
};

TStopState &State() {
  static TStopState state;
  return state;
}

// Runs on its own thread from the SIGTERM on: waits until the group is gone or the grace is over,
// then kills what is left.
void EndGroup(qint64 group, Clock::time_point deadline) {
#ifdef Q_OS_UNIX
  TStopState &s = State();
  std::unique_lock lock(s.Lock);
  bool killed = false;
  while (TorlRunningProcessGroup::GroupAlive(group)) {
    const auto now = Clock::now();
    if (!killed && now >= deadline) {
      ::kill(-pid_t(group), SIGKILL);
      // A kill takes effect a moment later; wait for it, but not for ever on a process the system
      // cannot end (one stuck in the kernel).
      killed = true;
      deadline = now + std::chrono::milliseconds(TorlCompilerInvoker::StopGracePeriodMs.load());
    } else if (killed && now >= deadline) {
      return;
    }
    s.Changed.wait_for(lock, std::chrono::milliseconds(killed ? 5 : 20));
  }
#else
  Q_UNUSED(group);
  Q_UNUSED(deadline);
#endif
}

// With the lock held: sends SIGTERM to the registered group and starts the killer once.
void SignalGroup(TStopState &s) {
#ifdef Q_OS_UNIX
  if (s.Group <= 0 || s.Killer.joinable()) return;
  ::kill(-pid_t(s.Group), SIGTERM);
  const auto deadline =
      Clock::now() + std::chrono::milliseconds(TorlCompilerInvoker::StopGracePeriodMs.load());
  s.Killer = std::thread(EndGroup, s.Group, deadline);
#else
  Q_UNUSED(s);
#endif
}

} // namespace

void PutInOwnProcessGroup(QProcess &process) {
#ifdef Q_OS_UNIX
  process.setChildProcessModifier([]() { ::setpgid(0, 0); });
#else
  Q_UNUSED(process);
#endif
}

TorlRunningProcessGroup::TorlRunningProcessGroup(qint64 leader) {
  TStopState &s = State();
  std::lock_guard lock(s.Lock);
  s.Group = leader;
  if (s.Requested) SignalGroup(s);
}

TorlRunningProcessGroup::~TorlRunningProcessGroup() {
  TStopState &s = State();
  std::thread killer;
  {
    std::lock_guard lock(s.Lock);
    s.Group = 0;
    killer.swap(s.Killer);
  }
  if (killer.joinable()) {
    s.Changed.notify_all();
    killer.join();
  }
}

void TorlRunningProcessGroup::Stop() {
  TStopState &s = State();
  std::lock_guard lock(s.Lock);
  s.Requested = true;
  SignalGroup(s);
}

void TorlRunningProcessGroup::ResetStop() {
  TStopState &s = State();
  std::lock_guard lock(s.Lock);
  s.Requested = false;
}

bool TorlRunningProcessGroup::StopRequested() {
  TStopState &s = State();
  std::lock_guard lock(s.Lock);
  return s.Requested;
}

bool TorlRunningProcessGroup::GroupAlive(qint64 group) {
#ifdef Q_OS_UNIX
  if (group <= 0 || ::kill(-pid_t(group), 0) != 0) return false;
#ifdef Q_OS_LINUX
  // kill() also reaches processes that have ended and wait to be collected (a parent that is gone
  // leaves them to a reaper that may be slow or missing): only a member that still runs counts.
  const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString &pid : pids) {
    bool numeric = false;
    pid.toLongLong(&numeric);
    if (!numeric) continue;
    QFile stat(QStringLiteral("/proc/") + pid + QStringLiteral("/stat"));
    if (!stat.open(QIODevice::ReadOnly)) continue;
    // "pid (comm) state ppid pgrp ...": the name may hold blanks and parentheses, so read after the
    // last closing parenthesis.
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0) continue;
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    if (fields.size() < 3) continue;
    if (fields[2].toLongLong() == group && fields[0] != "Z" && fields[0] != "X") return true;
  }
  return false;
#else
  return true;
#endif
#else
  Q_UNUSED(group);
  return false;
#endif
}
