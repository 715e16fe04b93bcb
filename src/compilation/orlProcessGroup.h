#pragma once
// The process group of the one running compile, so that stopping it ends the compiler and every
// process it started: SIGTERM to the group, then SIGKILL to what is left after a short grace.

#include <QtGlobal>

class QProcess;

// Makes the process, when started, the leader of a new process group (POSIX; nothing elsewhere).
void PutInOwnProcessGroup(QProcess &process);

// Registers the group led by a started process for as long as it lives. When a stop is requested
// while it is registered (or was requested before), the group is signalled; the destructor then
// waits until the group is gone or has been killed.
class TorlRunningProcessGroup {
public:
  explicit TorlRunningProcessGroup(qint64 leader);
  ~TorlRunningProcessGroup();
  TorlRunningProcessGroup(const TorlRunningProcessGroup &) = delete;
  TorlRunningProcessGroup &operator=(const TorlRunningProcessGroup &) = delete;

  static void Stop();
  static void ResetStop();
  static bool StopRequested();
  // Whether any process of the group still runs (one that has ended but was not yet collected by
  // its parent does not count).
  static bool GroupAlive(qint64 group);
};
