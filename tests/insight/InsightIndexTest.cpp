// The background index and its cache: symbols of the whole project are found, a second start reads
// nothing again, a changed file alone is read again, and a damaged cache is rebuilt.

#include "InsightTestSupport.h"

#include "support/TestFiles.h"

#include <QDirIterator>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Polls every 5 ms with no time limit, so an index that never finishes hangs the test.
void WaitForIndex(TorlInsightEngine &engine) {
  while (engine.IsIndexing())
    QThread::msleep(5);
}

QStringList Names(const std::vector<TorlInsightSymbol> &symbols) {
  QStringList names;
  for (const auto &s : symbols)
    names << s.Name;
  return names;
}

} // namespace

// Twelve units plus prog.lpr make 13 files read; parts.inc is not counted on its own but is read
// through prog.lpr's {$I}.
TEST(InsightIndexTest, IndexesTheProjectAndReadsOnlyWhatChanged) {
  TInsightProject project;
  for (int i = 0; i < 12; ++i)
    project.Write(
        QStringLiteral("units/u%1.pas").arg(i),
        QStringLiteral(
            "unit u%1;\ninterface\ntype TWidget%1 = class\n  procedure Paint%1;\nend;\n"
            "implementation\nprocedure TWidget%1.Paint%1;\nvar Hidden%1: Integer;\nbegin\nend;\nend.\n")
            .arg(i));
  project.Write("prog.lpr", "program prog;\n{$I parts.inc}\nbegin\nend.\n");
  project.Write("parts.inc", "var FromInclude: Integer;\n");
  TorlInsightOptions options = project.Options();
  // A library folder that does not exist keeps the FreePascal sources out, so the counts cover the
  // project files only.
  options.FpcSourceFolder = project.Path("no-library"); // the project alone
  {
    TorlInsightEngine engine(options);
    engine.StartIndexing();
    WaitForIndex(engine);
    EXPECT_EQ(engine.IndexStats().Read, 13);
    const auto found = engine.WorkspaceSymbols(QStringLiteral("widget1"), NoCancel);
    // The query matches names case-insensitively by containment, so "widget1" finds TWidget1,
    // TWidget10 and TWidget11 but not TWidget2.
    EXPECT_EQ(Names(found), (QStringList{"TWidget1", "TWidget10", "TWidget11"}));
    EXPECT_EQ(found.front().Range.File, project.Path("units/u1.pas"));
    // Lines are counted from zero: the type declaration is the third line of the unit, index 2.
    EXPECT_EQ(found.front().Range.StartLine, 2);
    EXPECT_EQ(found.front().ContainerName, QStringLiteral("u1"));
    EXPECT_EQ(Names(engine.WorkspaceSymbols(QStringLiteral("Paint7"), NoCancel)), QStringList{"Paint7"});
    EXPECT_TRUE(
        engine.WorkspaceSymbols(QStringLiteral("Hidden"), NoCancel).empty()); // locals are not indexed
    const auto included = engine.WorkspaceSymbols(QStringLiteral("FromInclude"), NoCancel);
    ASSERT_EQ(included.size(), 1u);
    EXPECT_EQ(included[0].Range.File, project.Path("parts.inc"));
  }
  {
    // A new engine with the same options and unchanged files reads nothing and takes all 13
    // entries from the cache.
    TorlInsightEngine engine(options);
    engine.StartIndexing();
    WaitForIndex(engine);
    EXPECT_EQ(engine.IndexStats().Read, 0);
    EXPECT_EQ(engine.IndexStats().Files, 13);
  }
  // A changed unit and a changed include file: only their readers are read again.
  project.Write("units/u3.pas", "unit u3;\ninterface\ntype TRenamed = class\nend;\nimplementation\nend.\n");
  project.Write("parts.inc", "var FromIncludeToo: Integer;\n");
  QFile::remove(project.Path("units/u4.pas"));
  {
    TorlInsightEngine engine(options);
    engine.StartIndexing();
    WaitForIndex(engine);
    EXPECT_EQ(engine.IndexStats().Read, 2);
    EXPECT_EQ(engine.IndexStats().Files, 12);
    EXPECT_EQ(Names(engine.WorkspaceSymbols(QStringLiteral("TRenamed"), NoCancel)), QStringList{"TRenamed"});
    EXPECT_TRUE(engine.WorkspaceSymbols(QStringLiteral("TWidget4"), NoCancel).empty());
    EXPECT_EQ(engine.WorkspaceSymbols(QStringLiteral("FromIncludeToo"), NoCancel).size(), 1u);
  }
  // A damaged cache is read again from the sources, not trusted.
  QDirIterator caches(project.Path(".cache"), {QStringLiteral("index.dat")}, QDir::Files,
                      QDirIterator::Subdirectories);
  ASSERT_TRUE(caches.hasNext());
  const QString cache = caches.next();
  QByteArray bytes = ReadTestFile(cache);
  WriteTestFile(cache, bytes.left(bytes.size() / 2));
  {
    TorlInsightEngine engine(options);
    engine.StartIndexing();
    WaitForIndex(engine);
    EXPECT_EQ(engine.IndexStats().Read, 12);
    EXPECT_EQ(Names(engine.WorkspaceSymbols(QStringLiteral("TRenamed"), NoCancel)), QStringList{"TRenamed"});
  }
}

TEST(InsightIndexTest, DocumentSymbolsNestMembersAndFoldingCoversBlocks) {
  TInsightProject project;
  project.Write(
      "u.pas",
      "unit u;\ninterface\nuses\n  A,\n  B;\ntype\n  TFoo = class\n    X: Integer;\n    procedure Run;\n  "
      "end;\n"
      "{$region 'helpers'}\nprocedure Help;\n{$endregion}\nimplementation\n(* a comment\n   on two lines *)\n"
      "procedure TFoo.Run;\nvar Local: Integer;\nbegin\nend;\nprocedure Help;\nbegin\nend;\nend.\n");
  auto engine = project.Engine();
  const auto symbols = engine->DocumentSymbols(project.Path("u.pas"), NoCancel);
  QStringList top;
  for (const auto &s : symbols)
    top << s.Name;
  // The class's fields and methods become its two children, while Help appears twice, once as
  // declared and once as implemented.
  EXPECT_EQ(top, (QStringList{"u", "TFoo", "Help", "TFoo.Run", "Help"}));
  ASSERT_EQ(symbols[1].Children.size(), 2u);
  EXPECT_EQ(symbols[1].Children[1].Name, QStringLiteral("Run"));
  EXPECT_EQ(symbols[1].Range.StartLine, 6);
  EXPECT_EQ(symbols[1].Range.EndLine, 9);
  EXPECT_EQ(symbols[1].SelectionRange.StartColumn, 2);
  EXPECT_TRUE(symbols[3].Children.empty()); // locals are not outlined
  std::vector<std::tuple<int, int, QString>> folds;
  for (const auto &f : engine->FoldingRanges(project.Path("u.pas"), NoCancel))
    folds.emplace_back(f.StartLine, f.EndLine, f.Kind);
  // Folds cover the uses list, the class, the region, the two-line comment and both procedure
  // bodies; only the uses list, the region and the comment carry a kind.
  const std::vector<std::tuple<int, int, QString>> expected = {
      {2, 4, "imports"}, {6, 9, ""}, {10, 12, "region"}, {14, 15, "comment"}, {16, 19, ""}, {20, 22, ""}};
  EXPECT_EQ(folds, expected);
}
