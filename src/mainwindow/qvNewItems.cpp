/*
 * Holds the table of New-command kinds and turns a chosen kind and a typed name into a file path,
 * a starting text and the bytes to write. The table has one entry per TqvNewItemKind, in the
 * enum's order, because NewItem finds an entry by the enum's value. NewItemPath, NewItemContent
 * and TextFileBytes each work only from their arguments and share no state.
 */
#include "mainwindow/qvNewItems.h"

#include "core/orlPaths.h"

#include <QFileInfo>

// The dialog texts are translated where they are shown, in the main window's context; here they are
// only marked for the catalogue. lupdate reads the source as written, so each text is marked where it
// stands rather than inside a macro's parameter.
#define T(marked) QString::fromUtf8(marked)

// A function-local static, built on the first call and returned by reference to every caller.
// Include and Other have an empty template, so their new files start with no text.
const std::array<TqvNewItem, 6> &NewItems() {
  static const std::array<TqvNewItem, 6> items{{
      {TqvNewItemKind::ConsoleProgram, QStringLiteral("actNewConsoleProgram"),
       T(QT_TRANSLATE_NOOP("TqvMainForm", "&Console Program")),
       T(QT_TRANSLATE_NOOP("TqvMainForm", "New Console Program")),
       T(QT_TRANSLATE_NOOP("TqvMainForm", "Program Name")),
       T(QT_TRANSLATE_NOOP("TqvMainForm", "Program Location")), QStringLiteral("NewProgram"),
       QStringLiteral(".qpr"), QStringLiteral("program %s;\n{$APPTYPE CONSOLE}\nbegin\n\nend.")},
      {TqvNewItemKind::GUIProgram, QStringLiteral("actNewGUIProgram"),
       T(QT_TRANSLATE_NOOP("TqvMainForm", "&GUI Program")),
       T(QT_TRANSLATE_NOOP("TqvMainForm", "New GUI Program")),
       T(QT_TRANSLATE_NOOP("TqvMainForm", "Program Name")),
       T(QT_TRANSLATE_NOOP("TqvMainForm", "Program Location")), QStringLiteral("NewProgram"),
       QStringLiteral(".qpr"), QStringLiteral("program %s;\n{$APPTYPE GUI}\nbegin\n\nend.")},
      {TqvNewItemKind::Library, QStringLiteral("actNewLibrary"),
       T(QT_TRANSLATE_NOOP("TqvMainForm", "&Library")), T(QT_TRANSLATE_NOOP("TqvMainForm", "New Library")),
       T(QT_TRANSLATE_NOOP("TqvMainForm", "Library Name")),
       T(QT_TRANSLATE_NOOP("TqvMainForm", "Library Location")), QStringLiteral("NewLibrary"),
       QStringLiteral(".qpr"), QStringLiteral("library %s;\nbegin\n\nend.")},
      {TqvNewItemKind::Unit, QStringLiteral("actNewUnit"), T(QT_TRANSLATE_NOOP("TqvMainForm", "&Unit")),
       T(QT_TRANSLATE_NOOP("TqvMainForm", "New Unit")), T(QT_TRANSLATE_NOOP("TqvMainForm", "Unit Name")),
       T(QT_TRANSLATE_NOOP("TqvMainForm", "Unit Location")), QStringLiteral("NewUnit"),
       QStringLiteral(".pas"), QStringLiteral("unit %s;\n\ninterface\n\nimplementation\n\nend.")},
      {TqvNewItemKind::Include, QStringLiteral("actNewInclude"),
       T(QT_TRANSLATE_NOOP("TqvMainForm", "&Include")), T(QT_TRANSLATE_NOOP("TqvMainForm", "New Include")),
       T(QT_TRANSLATE_NOOP("TqvMainForm", "Include Name")),
       T(QT_TRANSLATE_NOOP("TqvMainForm", "Include Location")), QStringLiteral("NewInclude"),
       QStringLiteral(".inc"), QString()},
      {TqvNewItemKind::Other, QStringLiteral("actNewOther"), T(QT_TRANSLATE_NOOP("TqvMainForm", "&Other")),
       T(QT_TRANSLATE_NOOP("TqvMainForm", "New File")), T(QT_TRANSLATE_NOOP("TqvMainForm", "File Name")),
       T(QT_TRANSLATE_NOOP("TqvMainForm", "File Location")), QStringLiteral("New"), QString(), QString()},
  }};
  return items;
}

#undef T

const TqvNewItem &NewItem(TqvNewItemKind kind) {
  // The enum's value is the position in the table: Unit, the fourth enumerator, gives index 3.
  return NewItems()[static_cast<std::size_t>(kind)];
}

namespace {
bool HasFileExtension(const QString &name) {
  // Only the file-name part is tested, so a dot in a folder name does not count. "Main.pas" and
  // "Main." have an extension, ".cfg" counts as one through the leading dot, and "Main" has none.
  const QString fileName = QFileInfo(name).fileName();
  return fileName.lastIndexOf(QLatin1Char('.')) > 0 || fileName.startsWith(QLatin1Char('.'));
}

QString WithoutExtension(const QString &name) {
  // The cut is at the last dot of the file-name part: "Src/a.b.pas" gives "a.b", "Main" stays as
  // it is, and ".cfg" gives an empty name.
  const QString fileName = QFileInfo(name).fileName();
  const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? fileName : fileName.left(dot);
}
} // namespace

QString NewItemPath(const TqvNewItem &item, const QString &folder, const QString &name) {
  QString path = IncludeTrailingPathDelimiter(folder) + name;
  // For a Unit named "Hello" the path ends in "Hello.pas", while "Hello.txt" stays as typed.
  if (item.Kind != TqvNewItemKind::Other && !HasFileExtension(name)) path += item.DefaultExtension;
  return path;
}

QString NewItemContent(const TqvNewItem &item, const QString &name) {
  QString text = item.Template;
  // Each "%s" is replaced, not only the first. The folder part is dropped too: a Unit named
  // "Src/Hello.pas" starts with "unit Hello;".
  return text.replace(QLatin1String("%s"), WithoutExtension(name));
}

QByteArray TextFileBytes(const QString &text) {
  // The early return matters: splitting an empty text gives one empty line, which would otherwise
  // produce a lone CR LF.
  if (text.isEmpty()) return {};
  QByteArray bytes;
  // CR LF is folded to LF first, so "a\r\nb" and "a\nb" both become "a\r\nb\r\n". A trailing LF
  // leaves an empty last line, so "a\n" gives "a\r\n\r\n". A lone CR stays inside its line.
  const QStringList lines =
      QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
  for (const QString &line : lines)
    bytes += line.toUtf8() + "\r\n";
  return bytes;
}
