#pragma once
// What a project remembers beyond fp.cfg and fp.ini (its session, breakpoints, watches): one JSON
// file per project in the program's settings folder, never in the project folder, which may be
// read-only. Each feature keeps its own section.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

class TqvProjectState {
public:
  // The state file of a project: "<dataFolder>/Projects/<file name>-<hash of its full path>.json".
  static QString FileFor(const QString &dataFolder, const QString &projectFile);

  // Reads the file; a missing file is an empty state. A damaged one is also taken as empty, and
  // answers false so the caller can say so (it is replaced at the next save).
  bool Load(const QString &fileName);
  // Writes the file atomically, creating its folder; answers false when it cannot be written.
  bool Save() const;

  QString FileName() const { return FFileName; }
  QJsonValue Value(const QString &section) const { return FSections.value(section); }
  void SetValue(const QString &section, const QJsonValue &value);

private:
  QString FFileName;
  QJsonObject FSections;
};
