/*
 * Checks how OrlLspNavigation turns language-server answers, given as QJsonValue, into file
 * locations, a tree of document symbols and a list of workspace symbols, and how SymbolPathAt
 * finds the innermost symbol around a position. Json and Loc build the inputs and the expected
 * values. Each table or assertion feeds one answer through a static parse function and compares it
 * with the whole expected list, so the order of results matters as well as their content. The last
 * test checks that parsing stops descending somewhere inside the bounds it asserts.
 */
#include "navigation/orlLspNavigation.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Parses the text as a JSON document. An array answer stays an array and anything else is read as
// an object, so invalid text or a top-level scalar becomes an empty object rather than null.
QJsonValue Json(const char *text) {
  const QJsonDocument document = QJsonDocument::fromJson(QByteArray(text));
  return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

// Builds a location from a local path and a range given as start line, start column, end line, end
// column, the order the range's brace initialiser takes.
TorlLspLocation Loc(const char *file, int l1, int c1, int l2, int c2) {
  return {QString::fromLatin1(file), {l1, c1, l2, c2}};
}

TEST(LspNavigationTest, LocationsInEveryShapeAServerMayAnswer) {
  struct Case {
    const char *What;
    QJsonValue Answer;
    QList<TorlLspLocation> Expected;
  };
  // Each case pairs a raw answer with the full expected list. The LocationLink case expects
  // targetSelectionRange, not targetRange. The last case expects every malformed entry dropped: a
  // non-file scheme, a missing range, a negative or string line, and non-object items. An end
  // before the start is collapsed onto the start, so 4:8 to 4:1 becomes 4:8 to 4:8.
  const Case cases[] = {
      {"null", QJsonValue::Null, {}},
      {"one Location",
       Json(R"({"uri":"file:///usr/share/fpcsrc/3.2.2/rtl/objpas/sysutils/sysstrh.inc",
                "range":{"start":{"line":101,"character":9},"end":{"line":101,"character":17}}})"),
       {Loc("/usr/share/fpcsrc/3.2.2/rtl/objpas/sysutils/sysstrh.inc", 101, 9, 101, 17)}},
      {"a list, percent-encoded path",
       Json(
           R"([{"uri":"file:///tmp/my%20dir/a.pas","range":{"start":{"line":0,"character":0},"end":{"line":0,"character":1}}},
                {"uri":"file:///tmp/b.pas","range":{"start":{"line":5,"character":2},"end":{"line":5,"character":3}}}])"),
       {Loc("/tmp/my dir/a.pas", 0, 0, 0, 1), Loc("/tmp/b.pas", 5, 2, 5, 3)}},
      {"a LocationLink goes to its name",
       Json(R"([{"targetUri":"file:///tmp/a.pas",
                 "targetRange":{"start":{"line":3,"character":0},"end":{"line":9,"character":4}},
                 "targetSelectionRange":{"start":{"line":3,"character":10},"end":{"line":3,"character":13}}}])"),
       {Loc("/tmp/a.pas", 3, 10, 3, 13)}},
      {"other schemes, missing or broken ranges are left out",
       Json(
           R"([{"uri":"http://example.invalid/a.pas","range":{"start":{"line":0,"character":0},"end":{"line":0,"character":0}}},
                {"uri":"file:///tmp/a.pas"},
                {"uri":"file:///tmp/a.pas","range":{"start":{"line":-1,"character":0},"end":{"line":0,"character":0}}},
                {"uri":"file:///tmp/a.pas","range":{"start":{"line":"2","character":0},"end":{"line":2,"character":0}}},
                7, "x", null,
                {"uri":"file:///tmp/a.pas","range":{"start":{"line":4,"character":8},"end":{"line":4,"character":1}}}])"),
       {Loc("/tmp/a.pas", 4, 8, 4, 8)}},
  };
  // The case name goes into the failure message so a mismatch tells which answer shape failed.
  for (const Case &c : cases)
    EXPECT_EQ(OrlLspNavigation::ParseLocations(c.Answer), c.Expected) << c.What;
}

// A program with a class whose method body follows, as the server describes it.
const char *const ProgramSymbols = R"([
  {"name":"Main","kind":2,"range":{"start":{"line":0,"character":0},"end":{"line":30,"character":4}},
   "selectionRange":{"start":{"line":0,"character":8},"end":{"line":0,"character":12}},
   "children":[
     {"name":"Run","kind":12,"detail":"procedure Run;",
      "range":{"start":{"line":20,"character":0},"end":{"line":25,"character":4}},
      "selectionRange":{"start":{"line":20,"character":10},"end":{"line":20,"character":13}}},
     {"name":"TGreeter","kind":5,"range":{"start":{"line":3,"character":2},"end":{"line":6,"character":6}},
      "selectionRange":{"start":{"line":3,"character":2},"end":{"line":3,"character":10}},
      "children":[
        {"name":"Greet","kind":6,"detail":"procedure Greet(const Name: string);",
         "range":{"start":{"line":5,"character":4},"end":{"line":5,"character":40}},
         "selectionRange":{"start":{"line":5,"character":14},"end":{"line":5,"character":19}}}]},
     {"name":"","kind":13,"range":{"start":{"line":8,"character":0},"end":{"line":8,"character":4}}},
     {"name":"Count","kind":13,"range":{"start":{"line":8,"character":4},"end":{"line":8,"character":18}}}
   ]}])";

TEST(LspNavigationTest, DocumentSymbolsKeepTheirTreeInFileOrder) {
  const std::vector<TorlDocumentSymbol> symbols =
      OrlLspNavigation::ParseDocumentSymbols(Json(ProgramSymbols));
  ASSERT_EQ(symbols.size(), 1u);
  const std::vector<TorlDocumentSymbol> &top = symbols[0].Children;
  // Sorted by start; the nameless one is left out; a missing selection range is the range.
  ASSERT_EQ(top.size(), 3u);
  EXPECT_EQ(top[0].Name, QStringLiteral("TGreeter"));
  EXPECT_EQ(top[1].Name, QStringLiteral("Count"));
  EXPECT_EQ(top[1].SelectionRange, top[1].Range);
  EXPECT_EQ(top[2].Name, QStringLiteral("Run"));
  EXPECT_EQ(top[2].Kind, 12);
  EXPECT_EQ(top[2].Detail, QStringLiteral("procedure Run;"));
  EXPECT_EQ(top[0].Children.at(0).SelectionRange, (TorlLspRange{5, 14, 5, 19}));

  // The innermost declaration around a position.
  EXPECT_EQ(OrlLspNavigation::SymbolPathAt(symbols, 5, 20), (QList<int>{0, 0, 0}));
  EXPECT_EQ(OrlLspNavigation::SymbolPathAt(symbols, 4, 0), (QList<int>{0, 0}));
  EXPECT_EQ(OrlLspNavigation::SymbolPathAt(symbols, 25, 4), (QList<int>{0, 2}));
  EXPECT_EQ(OrlLspNavigation::SymbolPathAt(symbols, 40, 0), QList<int>{});
}

TEST(LspNavigationTest, FlatSymbolInformationAndWorkspaceSymbols) {
  const QJsonValue flat = Json(R"([
    {"name":"IntToStr","kind":12,"containerName":"SysUtils",
     "location":{"uri":"file:///src/sysstrh.inc","range":{"start":{"line":7,"character":9},"end":{"line":7,"character":17}}}},
    {"name":"Broken","kind":99,"location":{"uri":"file:///src/a.pas"}},
    {"name":"Odd","kind":99,"location":{"uri":"file:///src/a.pas","range":{"start":{"line":1,"character":0},"end":{"line":1,"character":3}}}}])");
  const std::vector<TorlDocumentSymbol> symbols = OrlLspNavigation::ParseDocumentSymbols(flat);
  ASSERT_EQ(symbols.size(), 2u);
  EXPECT_EQ(symbols[0].Name, QStringLiteral("Odd"));
  EXPECT_EQ(symbols[0].Kind, 0); // unknown kinds are no kind

  // The same flat answer read as workspace symbols also drops Broken, and it keeps the container
  // name and the decoded file path.
  const QList<TorlWorkspaceSymbol> found = OrlLspNavigation::ParseWorkspaceSymbols(flat);
  ASSERT_EQ(found.size(), 2);
  EXPECT_EQ(found[0].Name, QStringLiteral("IntToStr"));
  EXPECT_EQ(found[0].ContainerName, QStringLiteral("SysUtils"));
  EXPECT_EQ(found[0].Location, Loc("/src/sysstrh.inc", 7, 9, 7, 17));
  // A lone object instead of an array yields no workspace symbols.
  EXPECT_TRUE(OrlLspNavigation::ParseWorkspaceSymbols(Json(R"({"name":"x"})")).isEmpty());
}

TEST(LspNavigationTest, DeepNestingIsCutInsteadOfExhaustingTheStack) {
  QJsonObject symbol;
  const QJsonObject range{{"start", QJsonObject{{"line", 0}, {"character", 0}}},
                          {"end", QJsonObject{{"line", 0}, {"character", 1}}}};
  // The chain is built inside out. Each pass wraps the previous symbol as the only child of a new
  // one, so the outermost of the 5000 levels is what gets parsed.
  for (int depth = 0; depth < 5000; ++depth) {
    QJsonObject outer{{"name", "n"}, {"kind", 12}, {"range", range}};
    if (depth > 0) outer.insert(QStringLiteral("children"), QJsonArray{symbol});
    symbol = outer;
  }
  std::vector<TorlDocumentSymbol> symbols = OrlLspNavigation::ParseDocumentSymbols(QJsonArray{symbol});
  int depth = 0;
  // Counts levels by following the first child until a level is empty.
  for (const std::vector<TorlDocumentSymbol> *level = &symbols; !level->empty();
       level = &(*level)[0].Children)
    ++depth;
  // The bounds only show that nesting is cut somewhere above 10 and below 100 levels, not at one
  // exact depth.
  EXPECT_GT(depth, 10);
  EXPECT_LT(depth, 100);
}

} // namespace
