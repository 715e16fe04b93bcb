#include "debugger/orlProcessTree.h"

#include <QDir>
#include <QFile>
#include <QMultiHash>
#include <QSet>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/types.h>
#endif

namespace {

// The parent of every process, from the fourth field of /proc/PID/stat (after the name in
// parentheses, which may itself hold spaces and parentheses).
QMultiHash<qint64, qint64> ChildrenByParent() {
  QMultiHash<qint64, qint64> children;
  const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString &entry : entries) {
    bool ok = false;
    const qint64 pid = entry.toLongLong(&ok);
    if (!ok) continue;
    QFile stat(QStringLiteral("/proc/") + entry + QStringLiteral("/stat"));
    if (!stat.open(QIODevice::ReadOnly)) continue;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    if (close < 0) continue;
    const QList<QByteArray> fields = text.mid(close + 2).split(' ');
    if (fields.size() < 2) continue;
    children.insert(fields[1].toLongLong(), pid);
  }
  return children;
}

} // namespace

QList<qint64> orlProcessTree::Members(qint64 root) {
  if (root <= 0 || !QFile::exists(QStringLiteral("/proc/%1").arg(root))) return {};
  const QMultiHash<qint64, qint64> children = ChildrenByParent();
  QList<qint64> members{root};
  for (qsizetype i = 0; i < members.size(); ++i)
    for (const qint64 child : children.values(members[i]))
      if (!members.contains(child)) members.append(child);
  return members;
}

void orlProcessTree::Kill(qint64 root) {
#ifdef Q_OS_UNIX
  if (root <= 0) return;
  // A stopped process stays the parent of its children, so the tree can be read again.
  QSet<qint64> stopped;
  QList<qint64> members = Members(root);
  for (int round = 0; round < 10; ++round) {
    bool found = false;
    for (const qint64 pid : members)
      if (!stopped.contains(pid)) {
        ::kill(pid_t(pid), SIGSTOP);
        stopped.insert(pid);
        found = true;
      }
    if (!found) break;
    members = Members(root);
  }
  for (const qint64 pid : stopped)
    ::kill(pid_t(pid), SIGKILL);
  // The root may have been gone already while its children live on: it is killed by number still.
  ::kill(pid_t(root), SIGKILL);
#else
  Q_UNUSED(root);
#endif
}
