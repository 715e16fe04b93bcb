#pragma once
// The most recently opened files, oldest first, kept in the "Recents" section of an INI file: each
// entry is a key whose value is its position. Nothing is cached; every call works on the file.

#include "core/orlIniFile.h"

#include <QString>
#include <QStringList>
#include <memory>

class TorlMRUIni {
public:
  TorlMRUIni();
  ~TorlMRUIni();

  int MaxCount = 9;

  void SetFileName(const QString &fileName);
  QString FileName() const;

  void GetList(QStringList *list) const;
  void SetList(const QStringList *list);
  bool Contains(const QString &entry) const;
  void Add(const QString &entry);
  void MoveToLast(const QString &entry);
  void Remove(const QString &entry);
  void Rename(const QString &oldEntry, const QString &newEntry);
  void Clear();

private:
  QStringList List() const;
  std::unique_ptr<TorlIniFile> FIniFile;
};
