#pragma once
// A process and everything it started, found through /proc by their parent links. A debugged
// program that forks leaves children gdb knows nothing of; ending the session ends them too.
// Linux only: elsewhere the tree is the process alone.

#include <QList>
#include <QtGlobal>

namespace orlProcessTree {

// The process and its descendants, parents before their children; empty when root is not running.
QList<qint64> Members(qint64 root);

// Kills the process and its descendants: all are stopped first, so none can start another while
// the others are killed, then killed with SIGKILL. Children that a process started between two
// looks are found by looking again until the tree holds no new process.
void Kill(qint64 root);

} // namespace orlProcessTree
