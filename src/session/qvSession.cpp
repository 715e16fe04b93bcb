/*
 * Converts a session to JSON and back: the open files with their caret, scroll place, folds,
 * bookmarks and lock, plus which of them is active. FromJson reads each value defensively: entries
 * without a file name are dropped, positions are clamped, and the active index is moved to match
 * the kept entries. WithoutMissingFiles filters out files no longer on disk and moves the active
 * index in the same way.
 */
#include "session/qvSession.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

namespace {
const QString KeyFiles = QStringLiteral("files");
const QString KeyActive = QStringLiteral("active");
const QString KeyFile = QStringLiteral("file");
const QString KeyLine = QStringLiteral("line");
const QString KeyColumn = QStringLiteral("column");
const QString KeyTop = QStringLiteral("top");
const QString KeyLeft = QStringLiteral("left");
const QString KeyFolds = QStringLiteral("folds");
const QString KeyBookmarks = QStringLiteral("bookmarks");
const QString KeyNumber = QStringLiteral("number");
const QString KeyLock = QStringLiteral("lock");

// Lines and columns beyond this are no real position (a text of that size is refused on load).
constexpr int MaxPosition = 1 << 30;

// A missing, non-numeric, negative or NaN value gives 0, and values at or above 2^30 are clamped,
// so int(value) cannot overflow. For example, 12.7 gives 12 and -3 gives 0.
int ReadPosition(const QJsonObject &object, const QString &key) {
  const double value = object.value(key).toDouble(0);
  if (!(value > 0)) return 0; // also NaN
  return value >= MaxPosition ? MaxPosition : int(value);
}
} // namespace

QJsonValue TqvSession::ToJson() const {
  QJsonArray files;
  for (const TqvSessionFile &file : Files) {
    QJsonObject entry{{KeyFile, file.FileName},
                      {KeyLine, file.CaretLine},
                      {KeyColumn, file.CaretColumn},
                      {KeyTop, file.FirstVisibleLine},
                      {KeyLeft, file.HorizontalOffset}};
    // Empty fold and bookmark lists, and an empty lock, are left out of the entry.
    if (!file.CollapsedFolds.isEmpty()) {
      QJsonArray folds;
      for (int line : file.CollapsedFolds)
        folds.append(line);
      entry.insert(KeyFolds, folds);
    }
    if (!file.Bookmarks.isEmpty()) {
      QJsonArray marks;
      for (const auto &[number, line] : file.Bookmarks)
        marks.append(QJsonObject{{KeyNumber, number}, {KeyLine, line}});
      entry.insert(KeyBookmarks, marks);
    }
    if (!file.Lock.isEmpty()) entry.insert(KeyLock, file.Lock);
    files.append(entry);
  }
  return QJsonObject{{KeyFiles, files}, {KeyActive, ActiveIndex}};
}

TqvSession TqvSession::FromJson(const QJsonValue &value) {
  TqvSession session;
  const QJsonObject object = value.toObject();
  const QJsonArray files = object.value(KeyFiles).toArray();
  // Without a numeric "active" value this is -1, which no array index equals.
  const int active = object.value(KeyActive).toInt(-1);
  for (qsizetype i = 0; i < files.size(); ++i) {
    const QJsonObject entry = files.at(i).toObject();
    TqvSessionFile file;
    file.FileName = entry.value(KeyFile).toString();
    if (file.FileName.isEmpty()) continue;
    // active is an index into the JSON array and is mapped to the file's place in Files. For
    // example, when entry 0 has no name and active is 2, ActiveIndex becomes 1. This must come
    // after the empty-name skip and before the append.
    if (i == active) session.ActiveIndex = int(session.Files.size());
    file.Lock = entry.value(KeyLock).toString();
    file.CaretLine = ReadPosition(entry, KeyLine);
    file.CaretColumn = ReadPosition(entry, KeyColumn);
    file.FirstVisibleLine = ReadPosition(entry, KeyTop);
    file.HorizontalOffset = ReadPosition(entry, KeyLeft);
    // Folds that are not numbers or are out of range are dropped, not read as 0.
    for (const QJsonValue fold : entry.value(KeyFolds).toArray())
      if (fold.isDouble() && fold.toDouble() >= 0 && fold.toDouble() < MaxPosition)
        file.CollapsedFolds.append(fold.toInt());
    for (const QJsonValue mark : entry.value(KeyBookmarks).toArray()) {
      const QJsonObject bookmark = mark.toObject();
      const int number = bookmark.value(KeyNumber).toInt(-1);
      // Only bookmarks numbered 0 to 9 that have a numeric line are kept; that line is then
      // clamped by ReadPosition.
      if (number < 0 || number > 9 || !bookmark.value(KeyLine).isDouble()) continue;
      file.Bookmarks.append({number, ReadPosition(bookmark, KeyLine)});
    }
    session.Files.append(file);
  }
  return session;
}

TqvSession TqvSession::WithoutMissingFiles(QStringList *missing) const {
  TqvSession kept;
  for (qsizetype i = 0; i < Files.size(); ++i) {
    // isFile is false for a folder as well as for a missing file, so both are left out.
    if (!QFileInfo(Files.at(i).FileName).isFile()) {
      if (missing) missing->append(Files.at(i).FileName);
      continue;
    }
    if (i == ActiveIndex) kept.ActiveIndex = int(kept.Files.size());
    kept.Files.append(Files.at(i));
  }
  // When no kept file was active, for instance because the active one is missing, the first kept
  // file becomes active.
  if (kept.ActiveIndex < 0 && !kept.Files.isEmpty()) kept.ActiveIndex = 0;
  return kept;
}
