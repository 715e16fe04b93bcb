#include "core/orlMRUIni.h"

#include <QFile>

namespace {
const QString RecentsSection = QStringLiteral("Recents");

bool IsPosition(QStringView text) {
  if (text.isEmpty()) return false;
  for (const QChar c : text)
    if (c < u'0' || c > u'9') return false;
  return true;
}

// The entry a line of the section holds. A path may contain "=", so the key runs up to the last "="
// when a position number follows it; otherwise up to the first, as INI keys do. Empty: no entry.
QString EntryOf(const QString &line) {
  const qsizetype last = line.lastIndexOf(QLatin1Char('='));
  if (last > 0 && IsPosition(QStringView(line).mid(last + 1).trimmed())) return line.left(last).trimmed();
  const qsizetype first = line.indexOf(QLatin1Char('='));
  return first > 0 ? line.left(first).trimmed() : QString();
}

// The line that stores entry at position, or a null string when the line would not read back as
// the entry (blanks around it, a line break, a leading ";" or a line that reads as a section header).
QString LineOf(const QString &entry, qsizetype position) {
  const QString line = entry + QLatin1Char('=') + QString::number(position);
  if (entry.isEmpty() || entry.contains(QLatin1Char('\n')) || entry.contains(QLatin1Char('\r')) ||
      TorlIniFile::IsComment(line) || TorlIniFile::IsSectionHeader(line) || EntryOf(line) != entry)
    return QString();
  return line;
}

qsizetype IndexOf(const QStringList &list, const QString &entry) {
  for (qsizetype i = 0; i < list.size(); ++i)
    if (list.at(i).compare(entry, Qt::CaseInsensitive) == 0) return i;
  return -1;
}
} // namespace

TorlMRUIni::TorlMRUIni() = default;
TorlMRUIni::~TorlMRUIni() = default;

void TorlMRUIni::SetFileName(const QString &fileName) {
  FIniFile = std::make_unique<TorlIniFile>(fileName);
}

QString TorlMRUIni::FileName() const {
  return FIniFile ? FIniFile->FileName() : QString();
}

QStringList TorlMRUIni::List() const {
  QStringList list;
  if (!FIniFile) return list;
  for (const QString &line : FIniFile->ReadSectionLines(RecentsSection)) {
    const QString entry = EntryOf(line);
    if (!entry.isEmpty() && !list.contains(entry, Qt::CaseInsensitive)) list.append(entry);
  }
  return list;
}

void TorlMRUIni::GetList(QStringList *list) const {
  if (!list) return;
  *list = List();
}

void TorlMRUIni::SetList(const QStringList *list) {
  if (!list || !FIniFile) return;
  // A path that cannot be stored faithfully is left out rather than stored broken; the positions
  // count the entries stored.
  QStringList lines;
  for (const QString &entry : *list) {
    const QString line = LineOf(entry, lines.size());
    if (!line.isNull()) lines.append(line);
  }
  // One rewrite of the file instead of an erase and a write per entry.
  FIniFile->ReplaceSectionLines(RecentsSection, lines);
}

bool TorlMRUIni::Contains(const QString &entry) const {
  return List().contains(entry, Qt::CaseInsensitive);
}

void TorlMRUIni::Add(const QString &entry) {
  QStringList list = List();
  if (list.contains(entry, Qt::CaseInsensitive)) return;
  // A hand-edited file may hold more than MaxCount entries: drop the oldest until the new one fits.
  while (!list.isEmpty() && list.size() >= MaxCount)
    list.removeFirst();
  list.append(entry);
  SetList(&list);
}

void TorlMRUIni::MoveToLast(const QString &entry) {
  QStringList list = List();
  const qsizetype at = IndexOf(list, entry);
  if (at < 0) return;
  list.append(list.takeAt(at));
  SetList(&list);
}

void TorlMRUIni::Remove(const QString &entry) {
  QStringList list = List();
  const qsizetype at = IndexOf(list, entry);
  if (at < 0) return;
  list.removeAt(at);
  SetList(&list);
}

void TorlMRUIni::Rename(const QString &oldEntry, const QString &newEntry) {
  QStringList list = List();
  const qsizetype at = IndexOf(list, oldEntry);
  if (at < 0) return;
  list[at] = newEntry;
  // The new name may already be further down the list: keep one entry, at the renamed position.
  for (qsizetype i = list.size() - 1; i >= 0; --i)
    if (i != at && list.at(i).compare(newEntry, Qt::CaseInsensitive) == 0) list.removeAt(i);
  SetList(&list);
}

void TorlMRUIni::Clear() {
  if (FIniFile) QFile::remove(FIniFile->FileName());
}
