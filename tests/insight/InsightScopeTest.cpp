// Names resolved as the compiler resolves them: each case is a small project whose main file marks
// the cursor with | and the declaration it must lead to with @ (in whichever file holds it).

#include "InsightTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A case names itself and lists its files as relative path and text. project.Write removes the |
// and @ marks and reports where they stood. A case with no @ in any file expects no declaration at
// all.
struct TScopeCase {
  const char *Name;
  std::vector<std::pair<const char *, const char *>> Files; // the first holds the cursor
};

// Each case tests one lookup rule against a decoy of the same name: locals over globals,
// parameters over fields, the innermost with over outer ones and over plain names. It may also be
// the last used unit over earlier ones, a unit's own names over used units, or a used unit's
// implementation not at all. Others follow enum values, record chains, function results, nested
// types, generics, helpers, includes and conditional branches.
const TScopeCase ScopeCases[] = {
    {"local shadows global",
     {{"main.pas", "program p;\nvar x: Integer;\nprocedure Run;\nvar @x: string;\nbegin\n  x|:= "
                   "'';\nend;\nbegin\nend.\n"}}},
    {"global outside the routine",
     {{"main.pas", "program p;\nvar @x: Integer;\nprocedure Run;\nvar x: string;\nbegin\nend;\nbegin\n  x| "
                   ":= 1;\nend.\n"}}},
    {"parameter shadows field",
     {{"main.pas",
       "program p;\ntype TFoo = class\n  Value: Integer;\n  procedure SetIt(Value: Integer);\nend;\n"
       "procedure TFoo.SetIt(@Value: Integer);\nbegin\n  Value| := 1;\nend;\nbegin\nend.\n"}}},
    {"field through Self in a method",
     {{"main.pas",
       "program p;\ntype TFoo = class\n  @FCount: Integer;\n  procedure Inc;\nend;\n"
       "var FCount: string;\nprocedure TFoo.Inc;\nbegin\n  FCount| := FCount + 1;\nend;\nbegin\nend.\n"}}},
    {"ancestor's member",
     {{"main.pas",
       "program p;\ntype TBase = class\n  procedure @Foo;\nend;\nTDerived = class(TBase)\n  procedure "
       "Bar;\nend;\n"
       "procedure TBase.Foo; begin end;\nprocedure TDerived.Bar;\nbegin\n  Foo|;\nend;\nbegin\nend.\n"}}},
    {"inherited goes to the ancestor",
     {{"main.pas", "program p;\ntype TBase = class\n  procedure @Run; virtual;\nend;\nTDerived = "
                   "class(TBase)\n  procedure Run; override;\nend;\n"
                   "procedure TBase.Run; begin end;\nprocedure TDerived.Run;\nbegin\n  inherited "
                   "Run|;\nend;\nbegin\nend.\n"}}},
    {"nested routine sees the outer one's local",
     {{"main.pas", "program p;\nvar a: string;\nprocedure Outer;\nvar @a: Integer;\n  procedure Inner;\n  "
                   "begin\n    a| := 2;\n  end;\n"
                   "begin\nend;\nbegin\nend.\n"}}},
    {"with a record variable",
     {{"main.pas", "program p;\ntype TRec = record\n  @Name: string;\nend;\nvar r: TRec; Name: "
                   "Integer;\nbegin\n  with r do\n    Name| := 'x';\nend.\n"}}},
    {"after the with statement",
     {{"main.pas", "program p;\ntype TRec = record\n  Name: string;\nend;\nvar r: TRec; @Name: "
                   "Integer;\nbegin\n  with r do\n    Name := 'x';\n  Name| := 1;\nend.\n"}}},
    {"with a class, innermost first",
     {{"main.pas", "program p;\ntype TA = class\n  Size: Integer;\nend;\nTB = class\n  @Size: "
                   "Integer;\nend;\nvar a: TA; b: TB;\n"
                   "begin\n  with a do\n  begin\n    with b do\n      Size| := 1;\n  end;\nend.\n"}}},
    {"generic specialized",
     {{"main.pas", "program p;\n{$mode objfpc}\ntype generic TBox<T> = class\n  @Value: T;\nend;\nTIntBox = "
                   "specialize TBox<Integer>;\n"
                   "var b: TIntBox;\nbegin\n  b.Value| := 1;\nend.\n"}}},
    {"generic in delphi mode",
     {{"main.pas", "program p;\n{$mode delphi}\ntype TBox<T> = class\n  @Value: T;\nend;\nvar b: "
                   "TBox<Integer>;\nbegin\n  b.Value| := 1;\nend.\n"}}},
    {"class helper method",
     {{"main.pas", "program p;\n{$mode objfpc}\ntype TFoo = class\nend;\nTFooHelper = class helper for "
                   "TFoo\n  procedure @Extra;\nend;\n"
                   "procedure TFooHelper.Extra; begin end;\nvar f: TFoo;\nbegin\n  f.Extra|;\nend.\n"}}},
    {"declaration from an include file",
     {{"main.pas", "program p;\n{$I decls.inc}\nbegin\n  Counter| := 1;\nend.\n"},
      {"decls.inc", "var\n  @Counter: Integer;\n"}}},
    {"the branch of a defined symbol",
     {{"main.pas", "program p;\n{$define USEINT}\n{$ifdef USEINT}\nvar @v: Integer;\n{$else}\nvar v: "
                   "string;\n{$endif}\nbegin\n  v| := 1;\nend.\n"}}},
    {"the else branch",
     {{"main.pas", "program p;\n{$ifdef NOTDEFINED}\nvar v: Integer;\n{$else}\nvar @v: "
                   "string;\n{$endif}\nbegin\n  v| := '';\nend.\n"}}},
    {"the mode's define",
     {{"main.pas", "program p;\n{$mode delphi}\n{$if defined(FPC_DELPHI) and (FPC_FULLVERSION >= "
                   "30000)}\nvar @m: Integer;\n{$else}\nvar m: string;\n{$endif}\n"
                   "begin\n  m| := 1;\nend.\n"}}},
    {"the last used unit wins",
     {{"main.pas", "program p;\nuses ua, ub;\nbegin\n  Shared|;\nend.\n"},
      {"ua.pas",
       "unit ua;\ninterface\nprocedure Shared;\nimplementation\nprocedure Shared; begin end;\nend.\n"},
      {"ub.pas",
       "unit ub;\ninterface\nprocedure @Shared;\nimplementation\nprocedure Shared; begin end;\nend.\n"}}},
    {"qualified by the unit",
     {{"main.pas", "program p;\nuses ua, ub;\nbegin\n  ua.Shared|;\nend.\n"},
      {"ua.pas",
       "unit ua;\ninterface\nprocedure @Shared;\nimplementation\nprocedure Shared; begin end;\nend.\n"},
      {"ub.pas",
       "unit ub;\ninterface\nprocedure Shared;\nimplementation\nprocedure Shared; begin end;\nend.\n"}}},
    {"the unit's own before used units",
     {{"main.pas", "unit main;\ninterface\nuses ua;\nimplementation\nvar @Shared: Integer;\nprocedure "
                   "Run;\nbegin\n  Shared| := 1;\nend;\nend.\n"},
      {"ua.pas", "unit ua;\ninterface\nvar Shared: string;\nimplementation\nend.\n"}}},
    {"a used unit's implementation is hidden",
     {{"main.pas", "program p;\nuses ua;\nvar @Hidden: Integer;\nbegin\n  Hidden| := 1;\nend.\n"},
      {"ua.pas", "unit ua;\ninterface\nimplementation\nvar Hidden: string;\nend.\n"}}},
    {"enumeration value",
     {{"main.pas",
       "program p;\ntype TColor = (@clRed, clGreen);\nvar c: TColor;\nbegin\n  c := clRed|;\nend.\n"}}},
    {"record fields along a chain",
     {{"main.pas",
       "program p;\ntype TInner = record\n  @Depth: Integer;\nend;\nTOuter = record\n  Inner: TInner;\nend;\n"
       "var o: TOuter;\nbegin\n  o.Inner.Depth| := 1;\nend.\n"}}},
    {"method body to its declaration",
     {{"main.pas", "program p;\ntype TFoo = class\n  procedure @Bar;\nend;\nprocedure "
                   "TFoo.Bar|;\nbegin\nend;\nbegin\nend.\n"}}},
    {"function result's members",
     {{"main.pas", "program p;\ntype TFoo = class\n  @Size: Integer;\nend;\nfunction Make: TFoo;\nbegin\n  "
                   "Result := nil;\nend;\n"
                   "begin\n  Make.Size| := 1;\nend.\n"}}},
    {"nested type through its class",
     {{"main.pas", "program p;\ntype TOuter = class\ntype\n  TInner = record\n    @Flag: Boolean;\n  "
                   "end;\nvar\n  Inner: TInner;\nend;\n"
                   "var o: TOuter;\nbegin\n  o.Inner.Flag| := True;\nend.\n"}}},
    {"a name known nowhere", {{"main.pas", "program p;\nbegin\n  Nowhere|;\nend.\n"}}},
};

// Each instance of the fixture receives one TScopeCase.
class InsightScope : public ::testing::TestWithParam<TScopeCase> {};

} // namespace

TEST_P(InsightScope, DeclarationLandsOnTheMarkedName) {
  const TScopeCase &c = GetParam();
  TInsightProject project;
  TMarked cursor;
  QString targetFile;
  TMarked target;
  // Every file is written before the engine is made, so cross-file cases see all units. The cursor
  // comes only from the first file, and if several files held an @ the last one would win.
  for (size_t i = 0; i < c.Files.size(); ++i) {
    const TMarked m =
        project.Write(QString::fromLatin1(c.Files[i].first), QString::fromUtf8(c.Files[i].second));
    if (i == 0) cursor = m;
    // A negative TargetLine means the file has no @ mark.
    if (m.TargetLine >= 0) {
      targetFile = project.Path(QString::fromLatin1(c.Files[i].first));
      target = m;
    }
  }
  // Without this a case lacking | would query line -1.
  ASSERT_GE(cursor.CursorLine, 0) << "the case marks no cursor";
  auto engine = project.Engine();
  // The | sits just after the name, so the column before it is on the name's last letter. In "
  // x|:=" the mark is at column 3 and the query at column 2, the x itself; lines and columns are
  // zero-based.
  const auto found = engine->Declaration(project.Path(QString::fromLatin1(c.Files[0].first)),
                                         cursor.CursorLine, cursor.CursorColumn - 1, NoCancel);
  // No @ anywhere means the name must resolve to nothing, as in "a name known nowhere".
  if (targetFile.isEmpty()) {
    EXPECT_TRUE(found.empty()) << c.Name;
    return;
  }
  // Only the first result is compared: its absolute file path and the zero-based line and column
  // where @ stood, the start of the declared name.
  ASSERT_FALSE(found.empty()) << c.Name;
  EXPECT_EQ(found.front().File, targetFile) << c.Name;
  EXPECT_EQ(found.front().StartLine, target.TargetLine) << c.Name;
  EXPECT_EQ(found.front().StartColumn, target.TargetColumn) << c.Name;
}

// Test names may hold only letters, digits and underscores, so every other character becomes '_':
// "ancestor's member" turns into "ancestor_s_member". The cast to unsigned char keeps std::isalnum
// defined for bytes above 127.
INSTANTIATE_TEST_SUITE_P(Cases, InsightScope, ::testing::ValuesIn(ScopeCases), [](const auto &info) {
  std::string name;
  for (const char *p = info.param.Name; *p; ++p)
    name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
});

// Two overloads of Show and a ShowAll whose name starts the same way.
TEST(InsightScopeTest, OverloadsAreAllDeclarationsAndAllCompletions) {
  TInsightProject project;
  const TMarked m =
      project.Write("main.pas", "program p;\nprocedure Show(a: Integer); overload;\nbegin end;\n"
                                "procedure Show(const s: string); overload;\nbegin end;\n"
                                "procedure ShowAll; begin end;\nbegin\n  Show|(1);\nend.\n");
  auto engine = project.Engine();
  const QString file = project.Path("main.pas");
  // Declaration returns every overload, one result per Show declaration.
  EXPECT_EQ(engine->Declaration(file, m.CursorLine, m.CursorColumn - 1, NoCancel).size(), 2u);
  QStringList labels;
  // Completing right after "Show" offers all three. Label and detail are joined so that "Show("
  // matches only the two overloads, whose details carry their parameter lists, while ShowAll
  // matches its own filter once.
  for (const auto &item : engine->Complete(file, m.CursorLine, m.CursorColumn, NoCancel))
    labels << item.Label + item.Detail;
  EXPECT_EQ(labels.filter(QStringLiteral("Show(")).size(), 2) << labels.join(u'\n').toStdString();
  EXPECT_EQ(labels.filter(QStringLiteral("ShowAll")).size(), 1);
  // the signatures of both, with the parameter under the cursor
  const auto help = engine->SignatureHelp(file, m.CursorLine, m.CursorColumn + 2, NoCancel);
  ASSERT_TRUE(help.has_value());
  ASSERT_EQ(help->Signatures.size(), 2u);
  EXPECT_EQ(help->Signatures[0].Label, QStringLiteral("Show(a: Integer)"));
  ASSERT_EQ(help->Signatures[0].Parameters.size(), 1u);
  EXPECT_EQ(help->Signatures[0].Label.mid(help->Signatures[0].Parameters[0].first, 1), QStringLiteral("a"));
}

// The class lives in another unit. Completion on c. must offer TCircle's field and TShape's
// members, including the private FName, but not the type name TCircle itself. Area carries its
// declaration text and the brace comment above it.
TEST(InsightScopeTest, CompletionAfterADotOffersMembersOfTheTypeAndItsAncestors) {
  TInsightProject project;
  project.Write("shapes.pas",
                "unit shapes;\ninterface\ntype\n  TShape = class\n  private\n    FName: string;\n  public\n"
                "    { The shape's area }\n    function Area: Double; virtual;\n    property Name: string "
                "read FName;\n  end;\n"
                "  TCircle = class(TShape)\n    Radius: Double;\n  end;\nimplementation\nfunction "
                "TShape.Area: Double;\n"
                "begin\n  Result := 0;\nend;\nend.\n");
  const TMarked m =
      project.Write("main.pas", "program p;\nuses shapes;\nvar c: TCircle;\nbegin\n  c.|\nend.\n");
  auto engine = project.Engine();
  const auto items = engine->Complete(project.Path("main.pas"), m.CursorLine, m.CursorColumn, NoCancel);
  QStringList labels;
  for (const auto &item : items) {
    labels << item.Label;
    if (item.Label == u"Area") {
      EXPECT_EQ(item.Detail, QStringLiteral("function Area: Double;"));
      EXPECT_EQ(item.Documentation, QStringLiteral("The shape's area"));
    }
  }
  for (const char *expected : {"Radius", "Area", "Name", "FName"})
    EXPECT_TRUE(labels.contains(QLatin1String(expected)))
        << expected << " in " << labels.join(u' ').toStdString();
  EXPECT_FALSE(labels.contains(QStringLiteral("TCircle")));
  // a prefix narrows the list
  const TMarked n =
      project.Write("main2.pas", "program p;\nuses shapes;\nvar c: TCircle;\nbegin\n  c.Ra|\nend.\n");
  const auto narrowed = engine->Complete(project.Path("main2.pas"), n.CursorLine, n.CursorColumn, NoCancel);
  ASSERT_EQ(narrowed.size(), 1u);
  EXPECT_EQ(narrowed[0].Label, QStringLiteral("Radius"));
}

TEST(InsightScopeTest, ImplementationLeadsFromDeclarationsToBodies) {
  // Implementation goes from a declaration to its body: from Bar in the class to "TFoo.Bar", and
  // from the interface header Free1 to its implementation header.
  TInsightProject project;
  const TMarked m = project.Write(
      "u.pas", "unit u;\ninterface\ntype TFoo = class\n  procedure Bar|;\nend;\nprocedure Free1;\n"
               "implementation\nprocedure @TFoo.Bar;\nbegin\nend;\nprocedure Free1;\nbegin\nend;\nend.\n");
  auto engine = project.Engine();
  const QString file = project.Path("u.pas");
  const auto bodies = engine->Implementation(file, m.CursorLine, m.CursorColumn - 1, NoCancel);
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(bodies[0].StartLine, m.TargetLine);
  EXPECT_EQ(bodies[0].StartColumn, m.TargetColumn + 5); // the name after "TFoo."
  const auto free1 = engine->Implementation(file, 5, 11, NoCancel);
  ASSERT_EQ(free1.size(), 1u);
  EXPECT_EQ(free1[0].StartLine, 10);
}

TEST(InsightScopeTest, ReferencesAndHighlightsFollowTheDeclarationNotTheName) {
  TInsightProject project;
  const TMarked m =
      project.Write("main.pas", "program p;\nvar Count: Integer;\nprocedure Run;\nvar Count: string;\nbegin\n"
                                "  Count := 'local';\nend;\nbegin\n  Count| := 1;\n  Inc(count);\nend.\n");
  auto engine = project.Engine();
  const QString file = project.Path("main.pas");
  const auto refs = engine->References(file, m.CursorLine, m.CursorColumn - 1, true, NoCancel);
  std::vector<int> lines;
  for (const auto &r : refs)
    lines.push_back(r.StartLine);
  EXPECT_EQ(lines, (std::vector<int>{1, 8, 9}));
  const auto highlights = engine->Highlights(file, 5, 3, NoCancel);
  lines.clear();
  for (const auto &r : highlights)
    lines.push_back(r.StartLine);
  EXPECT_EQ(lines, (std::vector<int>{3, 5}));
}

// Text given to OpenDocument replaces ua.pas on disk for completion in main.pas until
// CloseDocument. After that the disk version answers again.
TEST(InsightScopeTest, OpenEditorTextWinsOverTheDisk) {
  TInsightProject project;
  project.Write("ua.pas", "unit ua;\ninterface\nvar OnDisk: Integer;\nimplementation\nend.\n");
  // Completing at an empty statement offers the names of the used unit.
  const TMarked m = project.Write("main.pas", "program p;\nuses ua;\nbegin\n  |\nend.\n");
  auto engine = project.Engine();
  engine->OpenDocument(project.Path("ua.pas"),
                       QStringLiteral("unit ua;\ninterface\nvar InEditor: Integer;\nimplementation\nend.\n"));
  QStringList labels;
  for (const auto &item : engine->Complete(project.Path("main.pas"), m.CursorLine, m.CursorColumn, NoCancel))
    labels << item.Label;
  EXPECT_TRUE(labels.contains(QStringLiteral("InEditor")));
  EXPECT_FALSE(labels.contains(QStringLiteral("OnDisk")));
  engine->CloseDocument(project.Path("ua.pas"));
  labels.clear();
  for (const auto &item : engine->Complete(project.Path("main.pas"), m.CursorLine, m.CursorColumn, NoCancel))
    labels << item.Label;
  EXPECT_TRUE(labels.contains(QStringLiteral("OnDisk")));
}

// The class has no end, Go's parameter list is never closed and the body breaks off
// mid-expression. Size, declared before them, must still resolve to the field; only the line is
// checked.
TEST(InsightScopeTest, HalfTypedCodeStillAnswers) {
  TInsightProject project;
  // an unfinished routine and class: what comes before them is still known
  const TMarked m = project.Write(
      "main.pas", "unit main;\ninterface\ntype TFoo = class\n  @Size: Integer;\n  procedure Go(a: Integer\n"
                  "implementation\nprocedure TFoo.Go(a: Integer);\nbegin\n  Size|\n  if a > (\n");
  auto engine = project.Engine();
  const auto found =
      engine->Declaration(project.Path("main.pas"), m.CursorLine, m.CursorColumn - 1, NoCancel);
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(found.front().StartLine, m.TargetLine);
}
