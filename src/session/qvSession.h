#pragma once
// What a project's editors looked like when it was closed: the open files in tab order, the active
// tab, and for each file the caret, the scroll position, the collapsed folds and the bookmarks.
// Kept as the "session" section of the project's state file.

#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

struct TqvSessionFile {
  QString FileName;
  // 0-based line and column (tabs expanded), as the editor shows them.
  int CaretLine = 0;
  int CaretColumn = 0;
  int FirstVisibleLine = 0;
  int HorizontalOffset = 0;
  // Header lines of collapsed folds, 0-based.
  QList<int> CollapsedFolds;
  // (bookmark number 0-9, 0-based line)
  QList<QPair<int, int>> Bookmarks;
  // Why the editor was shown read-only, when the window locked it (a library source, a unit outside
  // the project); "" when it was not, or when the file itself is the reason (found again on load).
  QString Lock;

  bool operator==(const TqvSessionFile &) const = default;
};

struct TqvSession {
  QList<TqvSessionFile> Files;
  // Index into Files of the active tab; -1 when none was active.
  int ActiveIndex = -1;

  bool operator==(const TqvSession &) const = default;

  QJsonValue ToJson() const;
  // Reads what ToJson wrote. The file is outside input: entries without a file name are dropped,
  // numbers out of range are clamped and an unknown shape gives an empty session.
  static TqvSession FromJson(const QJsonValue &value);
  // The files that still exist; the names of the others go to missing. The active index follows
  // its file, or falls back to the first one.
  TqvSession WithoutMissingFiles(QStringList *missing) const;
};
