// The window's logic that needs no window: new-item files, the unit search, the recent slots.

#include "mainwindow/qvNewItems.h"
#include "mainwindow/qvRecentProjects.h"
#include "mainwindow/qvUnitSearch.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(NewItems, PathsAndContents) {
  struct Case {
    TqvNewItemKind kind;
    QString typed;
    QString path;
    QByteArray bytes;
  };
  // "my.lib.x" keeps the typed name as the file, but the library name in the text drops the last
  // extension, giving "my.lib". Likewise "Tools.pp" gives "unit Tools".
  const Case cases[] = {
      {TqvNewItemKind::ConsoleProgram, "Hello", "/w/Hello.qpr",
       "program Hello;\r\n{$APPTYPE CONSOLE}\r\nbegin\r\n\r\nend.\r\n"},
      {TqvNewItemKind::Unit, "Tools.pp", "/w/Tools.pp",
       "unit Tools;\r\n\r\ninterface\r\n\r\nimplementation\r\n\r\nend.\r\n"},
      {TqvNewItemKind::Library, "my.lib.x", "/w/my.lib.x", "library my.lib;\r\nbegin\r\n\r\nend.\r\n"},
      {TqvNewItemKind::Include, "defs", "/w/defs.inc", ""},
      {TqvNewItemKind::Other, "notes", "/w/notes", ""},
  };
  // Each kind is checked with both "/w" and "/w/" as the folder, and its content is checked after
  // TextFileBytes.
  for (const Case &c : cases) {
    const TqvNewItem &item = NewItem(c.kind);
    EXPECT_EQ(NewItemPath(item, "/w", c.typed), c.path) << c.typed.toStdString();
    EXPECT_EQ(NewItemPath(item, "/w/", c.typed), c.path) << "a trailing separator is not doubled";
    EXPECT_EQ(TextFileBytes(NewItemContent(item, c.typed)), c.bytes) << c.typed.toStdString();
  }
  EXPECT_EQ(NewItem(TqvNewItemKind::GUIProgram).Title, "New GUI Program");
  EXPECT_EQ(NewItem(TqvNewItemKind::Other).Title, "New File");
  // TextFileBytes adds a final CRLF: "a\r\nb" becomes "a\r\nb\r\n".
  EXPECT_EQ(TextFileBytes("a\r\nb"), "a\r\nb\r\n");
}

TEST(UnitSearch, LaterFolderWinsAndNamesIgnoreCase) {
  QTemporaryDir dir;
  const QString project = dir.filePath("project"), lib = dir.filePath("lib folder"),
                other = dir.filePath("other");
  WriteTestFile(project + "/Tools.pas", "");
  WriteTestFile(other + "/tools.pas", "");
  WriteTestFile(other + "/Tools.txt", ""); // not a Pascal file
  WriteTestFile(lib + "/Strings.inc", "");

  // Empty entries between semicolons are dropped. The blank in "lib folder" stays part of the
  // path.
  const QStringList path = SplitSearchPath(lib + ";" + other + ";;");
  EXPECT_EQ(path, QStringList({lib, other})) << "split at ; only; a blank belongs to the name";
  // Both the project and other hold a Tools file. The later folder, other, wins, and its
  // lower-case file matches "Tools". Tools.txt is not counted.
  EXPECT_EQ(FindUnitFile("Tools", QStringList{project} + path), other + "/tools.pas");
  EXPECT_EQ(FindUnitFile("Tools", {project}), project + "/Tools.pas");
  // "strings" finds Strings.inc regardless of case, so include files count as well.
  EXPECT_EQ(FindUnitFile("strings", QStringList{project} + path), lib + "/Strings.inc");
  EXPECT_EQ(FindUnitFile("Missing", QStringList{project} + path), "");
  EXPECT_EQ(FindUnitFile("", {project}), "");
  // "*" finds nothing, so names are not used as wildcards.
  EXPECT_EQ(FindUnitFile("*", {project}), "");
  EXPECT_EQ(FindUnitFile("Tools", {dir.filePath("nowhere")}), "");
}

TEST(RecentProjects, SlotsAndLines) {
  const QStringList three{"/a/1.qpr", "/a/2.qpr", "/a/3.qpr"};
  // There are always nine slots. With three paths, the first six are hidden, and slots 6 to 8 run
  // from the list's last entry back to its first.
  const auto slots = ReopenSlots(three);
  ASSERT_EQ(slots.size(), 9u);
  for (int i = 0; i < 6; ++i)
    EXPECT_FALSE(slots[i].Visible) << i;
  EXPECT_EQ(slots[6].Caption, "/a/3.qpr");
  EXPECT_EQ(slots[8].Caption, "/a/1.qpr");

  QStringList eleven;
  for (int i = 0; i < 11; ++i)
    eleven << QString::number(i);
  // For eleven entries, the slots hold the last nine, "10" down to "2".
  const auto full = ReopenSlots(eleven);
  EXPECT_EQ(full.front().Caption, "10");
  EXPECT_EQ(full.back().Caption, "2") << "a hand-edited longer list shows its newest nine";

  EXPECT_EQ(FolderLine("/a/b/c.qpr"), "/a/b/");
  EXPECT_EQ(NameLine("/a/b/c.qpr"), "c.qpr");
  EXPECT_EQ(FolderLine("c.qpr"), "");
  // Backslash separators split the folder too, and the trailing separator is kept.
  EXPECT_EQ(FolderLine("C:\\x\\c.qpr"), "C:\\x\\");
}
