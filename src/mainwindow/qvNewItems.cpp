#include "mainwindow/qvNewItems.h"

#include "core/orlPaths.h"

#include <QFileInfo>

const std::array<TqvNewItem, 6> &NewItems() {
  static const std::array<TqvNewItem, 6> items{{
      {TqvNewItemKind::ConsoleProgram, QStringLiteral("actNewConsoleProgram"), QStringLiteral("&Console Program"),
       QStringLiteral("New Console Program"), QStringLiteral("Program Name"), QStringLiteral("Program Location"),
       QStringLiteral("NewProgram"), QStringLiteral(".qpr"),
       QStringLiteral("program %s;\n{$APPTYPE CONSOLE}\nbegin\n\nend.")},
      {TqvNewItemKind::GUIProgram, QStringLiteral("actNewGUIProgram"), QStringLiteral("&GUI Program"),
       QStringLiteral("New GUI Program"), QStringLiteral("Program Name"), QStringLiteral("Program Location"),
       QStringLiteral("NewProgram"), QStringLiteral(".qpr"),
       QStringLiteral("program %s;\n{$APPTYPE GUI}\nbegin\n\nend.")},
      {TqvNewItemKind::Library, QStringLiteral("actNewLibrary"), QStringLiteral("&Library"),
       QStringLiteral("New Library"), QStringLiteral("Library Name"), QStringLiteral("Library Location"),
       QStringLiteral("NewLibrary"), QStringLiteral(".qpr"), QStringLiteral("library %s;\nbegin\n\nend.")},
      {TqvNewItemKind::Unit, QStringLiteral("actNewUnit"), QStringLiteral("&Unit"), QStringLiteral("New Unit"),
       QStringLiteral("Unit Name"), QStringLiteral("Unit Location"), QStringLiteral("NewUnit"),
       QStringLiteral(".pas"), QStringLiteral("unit %s;\n\ninterface\n\nimplementation\n\nend.")},
      {TqvNewItemKind::Include, QStringLiteral("actNewInclude"), QStringLiteral("&Include"),
       QStringLiteral("New Include"), QStringLiteral("Include Name"), QStringLiteral("Include Location"),
       QStringLiteral("NewInclude"), QStringLiteral(".inc"), QString()},
      {TqvNewItemKind::Other, QStringLiteral("actNewOther"), QStringLiteral("&Other"), QStringLiteral("New File"),
       QStringLiteral("File Name"), QStringLiteral("File Location"), QStringLiteral("New"), QString(), QString()},
  }};
  return items;
}

const TqvNewItem &NewItem(TqvNewItemKind kind) { return NewItems()[static_cast<std::size_t>(kind)]; }

namespace {
bool HasFileExtension(const QString &name) {
  const QString fileName = QFileInfo(name).fileName();
  return fileName.lastIndexOf(QLatin1Char('.')) > 0 || fileName.startsWith(QLatin1Char('.'));
}

QString WithoutExtension(const QString &name) {
  const QString fileName = QFileInfo(name).fileName();
  const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? fileName : fileName.left(dot);
}
} // namespace

QString NewItemPath(const TqvNewItem &item, const QString &folder, const QString &name) {
  QString path = IncludeTrailingPathDelimiter(folder) + name;
  if (item.Kind != TqvNewItemKind::Other && !HasFileExtension(name)) path += item.DefaultExtension;
  return path;
}

QString NewItemContent(const TqvNewItem &item, const QString &name) {
  QString text = item.Template;
  return text.replace(QLatin1String("%s"), WithoutExtension(name));
}

QByteArray TextFileBytes(const QString &text) {
  if (text.isEmpty()) return {};
  QByteArray bytes;
  const QStringList lines = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
  for (const QString &line : lines) bytes += line.toUtf8() + "\r\n";
  return bytes;
}
