#include "core/orlMRUIni.h"

#include <QFile>

namespace {
const QString RecentsSection = QStringLiteral("Recents");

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
  return FIniFile ? FIniFile->ReadSection(RecentsSection) : QStringList();
}

void TorlMRUIni::GetList(QStringList *list) const {
  if (!list) return;
  *list = List();
}

void TorlMRUIni::SetList(const QStringList *list) {
  if (!list || !FIniFile) return;
  TorlIniFile::TValues values;
  for (qsizetype i = 0; i < list->size(); ++i)
    values.append({list->at(i), QString::number(i)});
  // One rewrite of the file instead of an erase and a write per entry.
  FIniFile->ReplaceSection(RecentsSection, values);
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
