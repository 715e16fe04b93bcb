#include "mainwindow/qvNewItems.h"

#include "core/orlPaths.h"

#include <QFileInfo>

// The dialog texts are translated where they are shown, in the main window's context; here they are
// only marked for the catalogue.
#define T(text) QString::fromUtf8(QT_TRANSLATE_NOOP("TqvMainForm", text))

const std::array<TqvNewItem, 6> &NewItems() {
  static const std::array<TqvNewItem, 6> items{{
      {TqvNewItemKind::ConsoleProgram, QStringLiteral("actNewConsoleProgram"), T("&Console Program"),
       T("New Console Program"), T("Program Name"), T("Program Location"),
       QStringLiteral("NewProgram"), QStringLiteral(".qpr"),
       QStringLiteral("program %s;\n{$APPTYPE CONSOLE}\nbegin\n\nend.")},
      {TqvNewItemKind::GUIProgram, QStringLiteral("actNewGUIProgram"), T("&GUI Program"),
       T("New GUI Program"), T("Program Name"), T("Program Location"),
       QStringLiteral("NewProgram"), QStringLiteral(".qpr"),
       QStringLiteral("program %s;\n{$APPTYPE GUI}\nbegin\n\nend.")},
      {TqvNewItemKind::Library, QStringLiteral("actNewLibrary"), T("&Library"),
       T("New Library"), T("Library Name"), T("Library Location"),
       QStringLiteral("NewLibrary"), QStringLiteral(".qpr"), QStringLiteral("library %s;\nbegin\n\nend.")},
      {TqvNewItemKind::Unit, QStringLiteral("actNewUnit"), T("&Unit"), T("New Unit"),
       T("Unit Name"), T("Unit Location"), QStringLiteral("NewUnit"),
       QStringLiteral(".pas"), QStringLiteral("unit %s;\n\ninterface\n\nimplementation\n\nend.")},
      {TqvNewItemKind::Include, QStringLiteral("actNewInclude"), T("&Include"),
       T("New Include"), T("Include Name"), T("Include Location"),
       QStringLiteral("NewInclude"), QStringLiteral(".inc"), QString()},
      {TqvNewItemKind::Other, QStringLiteral("actNewOther"), T("&Other"), T("New File"),
       T("File Name"), T("File Location"), QStringLiteral("New"), QString(), QString()},
  }};
  return items;
}

#undef T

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
