/*
 * Finds the source file of a unit name by scanning the folders of the search path, which is split
 * at ";" with empty parts dropped.
 */
#include "mainwindow/qvUnitSearch.h"

#include "core/orlPaths.h"
#include "freepascal/qvFreePascal.h"

#include <QDir>

QStringList SplitSearchPath(const QString &searchPath) {
  QStringList folders;
  // "a;;b c;" gives the two folders "a" and "b c".
  for (const QString &part : searchPath.split(QLatin1Char(';')))
    if (!part.isEmpty()) folders << part;
  return folders;
}

QString FindUnitFile(const QString &word, const QStringList &folders) {
  QString result;
  // A word with wildcard or path characters names no unit.
  if (word.isEmpty() || word.contains(QLatin1Char('/')) || word.contains(QLatin1Char('*')) ||
      word.contains(QLatin1Char('?')) || word.contains(QLatin1Char('[')))
    return result;
  // The loop does not stop at a folder's match: if folders A and B both hold "Foo.pas", the path
  // in B is returned.
  for (const QString &folder : folders) {
    if (folder.isEmpty()) continue;
    const QDir dir(folder);
    const QStringList names = dir.entryList({word + QStringLiteral(".*")}, QDir::Files | QDir::Hidden,
                                            QDir::Name | QDir::IgnoreCase);
    for (const QString &name : names) {
      // The pattern "word.*" also matches other extensions, so each name is checked as Pascal
      // source before it is taken.
      if (IsPascalSourceFile(name)) {
        result = IncludeTrailingPathDelimiter(folder) + name;
        break;
      }
    }
  }
  return result;
}
