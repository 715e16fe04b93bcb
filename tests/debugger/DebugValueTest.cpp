// gdb's Pascal value texts as the Locals panel shows them.
#include "debugger/orlDebugValue.h"
#include "debugger/orlDebugController.h"
#include "debugger/orlSourceNames.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Parse takes gdb's value text and its type name, and each case checks three things: the text the
// panel shows, whether the value can be dereferenced, and that a scalar gets no children. An
// address in front of a quoted string is dropped. A null address reads '' for both string types
// and nil for an object type. Any other address becomes $-prefixed upper-case hex. For example,
// "0x7ffff7fef040" typed TOBJ shows "$7FFFF7FEF040" and is dereferenceable, while "0x481750" typed
// POINTER shows "$481750" and is not.
TEST(DebugValue, ScalarsInPascalNotation) {
  const struct {
    const char *Gdb;
    const char *Type;
    const char *Shown;
    bool Dereferenceable;
  } cases[] = {
      {"5", "LONGINT", "5", false},
      {"0x45d018 'hello'", "ANSISTRING", "'hello'", false},
      {"0x45d018 'it''s'#10'x'", "ANSISTRING", "'it''s'#10'x'", false},
      {"0x0", "ANSISTRING", "''", false},
      {"0x0", "UNICODESTRING", "''", false},
      {"0x0", "TOBJ", "nil", false},
      {"0x7ffff7fef040", "TOBJ", "$7FFFF7FEF040", true},
      {"0x481750", "PINTEGER", "$481750", true},
      {"0x481750", "POINTER", "$481750", false},
      {"90 'Z'", "CHAR", "'Z'", false},
      {"0 #0", "CHAR", "#0", false},
      {"[RED, BLUE]", "", "[RED, BLUE]", false},
      {"[]", "", "[]", false},
      {"GREEN", "TCOLOR", "GREEN", false},
      {"true", "BOOLEAN", "true", false},
      {"-3.5", "DOUBLE", "-3.5", false},
      {"<error: Cannot access memory at address 0x10>", "", "<error: Cannot access memory at address 0x10>",
       false},
  };
  for (const auto &c : cases) {
    const TorlDebugValue value =
        TorlDebugValueText::Parse("v", "v", QLatin1String(c.Gdb), QLatin1String(c.Type));
    EXPECT_EQ(value.Value, QLatin1String(c.Shown)) << c.Gdb;
    // The gdb text is streamed with each failure, so a failing row names its own case.
    EXPECT_EQ(value.Dereferenceable, c.Dereferenceable) << c.Gdb;
    EXPECT_TRUE(value.Children.isEmpty()) << c.Gdb;
  }
}

// gdb's braces become Pascal parentheses, with "name: value" pairs joined by "; ". Nested records
// and quoted strings holding commas or braces keep their place.
TEST(DebugValue, RecordsObjectsAndArraysOpenIntoMembers) {
  const TorlDebugValue record =
      TorlDebugValueText::Parse("R", "R", "{A = 7, B = 0x45d018 'a, {b}', C = {X = [1] , Y = 0x0}}", "TREC");
  EXPECT_EQ(record.Value, "(A: 7; B: 'a, {b}'; C: (X: [1]; Y: nil))");
  ASSERT_EQ(record.Children.size(), 3);
  // Each child's Expression is built from its parent's, so "R" then ".C" then ".Y" gives "R.C.Y".
  EXPECT_EQ(record.Children[2].Children[1].Expression, "R.C.Y");

  // An ancestor part is shown under its class name; its members belong to the object itself.
  const TorlDebugValue object = TorlDebugValueText::Parse(
      "O^", "O^", "{<TOBJECT> = {_vptr$TOBJECT = 0x466d70}, <TBASE> = {N = 1}, F = 3, S = 0x45d038 'obj'}");
  // There are four children: the ancestor parts TOBJECT and TBASE, then F and S. A member inside
  // an ancestor part hangs straight off the object, so N reads "O^.N" and not a path through
  // TBASE.
  ASSERT_EQ(object.Children.size(), 4);
  EXPECT_EQ(object.Children[0].Name, "TOBJECT");
  EXPECT_TRUE(object.Children[0].Children.isEmpty()); // the VMT pointer is not the program's
  EXPECT_EQ(object.Children[1].Children[0].Expression, "O^.N");
  EXPECT_EQ(object.Children[2].Expression, "O^.F");

  const TorlDebugValue matrix =
      TorlDebugValueText::Parse("M", "M", "{[1] = {[0] = 1, [1] = 2}, [2] = {[0] = 3, [1] = 4}}");
  // Indexed entries keep their "[i]" as the child Name and append it to the parent expression, so
  // the second row's first entry reads "M[2][0]".
  EXPECT_EQ(matrix.Value, "((1; 2); (3; 4))");
  EXPECT_EQ(matrix.Children[1].Children[0].Expression, "M[2][0]");
  EXPECT_EQ(matrix.Children[1].Name, "[2]");

  // Without array-indexes gdb numbers nothing; positions stand in.
  const TorlDebugValue plain = TorlDebugValueText::Parse("A", "A", "{1, 2, 3}");
  // Unindexed elements are named by zero-based position, so the third element of {1, 2, 3} is
  // "[2]".
  ASSERT_EQ(plain.Children.size(), 3);
  EXPECT_EQ(plain.Children[2].Name, "[2]");
}

// Each text breaks off somewhere: an unclosed brace, a quote left open inside a record, an
// unclosed index entry, a lone closing brace, and an ancestor name without its closing angle.
// Parse then falls back to the raw text with no children.
TEST(DebugValue, TextItCannotTakeApartIsShownAsItIs) {
  for (const char *text : {"{A = 1", "{A = 'open}", "{[1] = 1", "}", "{<T = 1}"}) {
    const TorlDebugValue value = TorlDebugValueText::Parse("v", "v", QLatin1String(text));
    EXPECT_EQ(value.Value, QLatin1String(text));
    EXPECT_TRUE(value.Children.isEmpty()) << text;
  }
}

// gdb's C-style suffixes map to Pascal: "(*)[]" becomes an open array, "[3]" a static array of
// that count, and a trailing "*" a caret pointer. A plain name passes through unchanged.
TEST(DebugValue, TypesInPascalTerms) {
  EXPECT_EQ(TorlDebugValueText::PascalType("LONGINT (*)[]"), "array of LONGINT");
  EXPECT_EQ(TorlDebugValueText::PascalType("LONGINT [3]"), "array[3] of LONGINT");
  EXPECT_EQ(TorlDebugValueText::PascalType("TREC *"), "^TREC");
  EXPECT_EQ(TorlDebugValueText::PascalType("TREC"), "TREC");
}

TEST(SourceNames, GdbsUpperCaseNamesTakeTheSourcesSpelling) {
  QTemporaryDir dir;
  // The unit hides COUNT in a brace comment, RED in a line comment and BLUE in a string literal.
  // None of these may supply a spelling; only declared identifiers count.
  const QString unit = QDir(dir.path()).filePath("shapes.pas");
  const QString program = QDir(dir.path()).filePath("main.pas");
  WriteTestFile(
      unit, "unit shapes; { COUNT in a comment }\ntype TRec = record Count: Integer; Items: array of "
            "Integer; end;\n// RED in a line comment\nconst s = 'BLUE'; TColor = (Red, Blue); x = $FF;\n");
  WriteTestFile(program, "program main; var count: Integer;\n");
  // Read takes files in order and the first spelling found wins, so the program's "count" beats
  // the unit's "Count".
  TorlSourceNames names;
  // The stopped routine's file first: its spelling wins.
  names.Read({program, unit});
  const struct {
    const char *Gdb;
    const char *Shown;
  } cases[] = {
      {"{COUNT = 2, ITEMS = 0x7ffff7fe7150}", "{count = 2, Items = 0x7ffff7fe7150}"},
      {"[RED, BLUE]", "[Red, Blue]"},
      {"'RED' \"BLUE\"", "'RED' \"BLUE\""},             // strings stay
      {"#82'ED' 0x45d0b8 $FF", "#82'ED' 0x45d0b8 $FF"}, // codes and numbers stay
      {"{<TREC> = {_vptr$TREC = 0x4}}", "{<TRec> = {_vptr$TREC = 0x4}}"},
      {"true nil UNKNOWN", "true nil UNKNOWN"},
  };
  // Only identifiers with a source spelling change. Quoted strings, #codes, hex and $ numbers stay
  // as they are, and so do unknown words and lower-case true and nil. The ancestor <TREC> becomes
  // <TRec>, while _vptr$TREC keeps gdb's form.
  for (const auto &c : cases)
    EXPECT_EQ(names.SpellText(QString::fromUtf8(c.Gdb)), QString::fromUtf8(c.Shown)) << c.Gdb;
  EXPECT_EQ(names.Spell("TCOLOR"), "TColor");
  // NamesOf skips brace, (* *) and // comments, quoted strings, and #, $, & and % literals. That
  // leaves only Y and U.
  EXPECT_EQ(TorlSourceNames::NamesOf("{ X } Y := 'Z'; (* W *) // V\n#13 $AB &7 %1 U"),
            QStringList({"Y", "U"}));
}

TEST(DebugValue, IndexedPartsOfAnExpressionAreFound) {
  const struct {
    const char *Expression;
    QList<qsizetype> Positions;
  } cases[] = {
      {"Arr[0]", {3}},   {"Rec.Items[2]", {9}}, {"Grid[1][2]", {4, 7}}, {"F(x)[1]", {4}},
      {"S = '[x]'", {}}, {"[Red, Blue]", {}},   {"a + [1]", {}},
  };
  // A position is the index of a '[' that follows an operand. "Arr[0]" gives 3, "Grid[1][2]" gives
  // 4 and 7, and "F(x)[1]" gives 4 after the ")". A bracket inside quotes, one opening a set, or
  // one after an operator is not a subscript.
  for (const auto &c : cases)
    EXPECT_EQ(TorlDebugController::SubscriptPositions(QString::fromUtf8(c.Expression)), c.Positions)
        << c.Expression;
}
