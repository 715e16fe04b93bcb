// The declaration parser on its own: what it reads from each kind of declaration, conditional
// compilation and include files, comments, tolerance of broken code, and the cached form.

#include "InsightTestSupport.h"

#include "insight/orlInsightParser.h"
#include "support/TestFiles.h"

#include <QBuffer>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using K = TorlInsightSymbolKind;

// Builds settings from the defines of a default-constructed target, the given mode and any extra
// symbols. ReadFile reads a path from disk as UTF-8 and answers nullopt when the file cannot be
// opened. The include test gets its files through these settings.
TorlInsightParseSettings Settings(const QString &mode = QStringLiteral("objfpc"),
                                  const QStringList &defines = {}) {
  TorlInsightParseSettings s;
  s.Defines = TorlInsightDefines(TorlInsightTarget(), mode, defines);
  s.ReadFile = [](const QString &path) -> std::optional<QString> {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    return QString::fromUtf8(f.readAll());
  };
  return s;
}

// Every text gets the same made-up path. The include test passes a real path to
// TorlInsightParser::Parse itself.
TorlInsightFileModel Parse(const QString &text, const TorlInsightParseSettings &settings = Settings()) {
  return TorlInsightParser::Parse(QStringLiteral("/nowhere/t.pas"), text, settings);
}

// "Parent.Name" of every declaration (parameters as "Routine(Name)").
QStringList Paths(const TorlInsightFileModel &m) {
  // Only the direct parent is prefixed, never the whole chain. The field X of TRec gives "TRec.X"
  // and the parameter a of Add gives "Add(a)". The member nB of TBase's nested TNested gives
  // "TNested.nB", not "TBase.TNested.nB".
  QStringList result;
  for (const TorlInsightDecl &d : m.Decls) {
    QString path = d.Name;
    // Parent is an index into Decls and is negative for a top-level declaration; it must be a
    // valid index whenever it is zero or more.
    if (d.Parent >= 0)
      path = m.Decls[size_t(d.Parent)].Name + (d.Kind == K::Parameter ? u'(' + d.Name + u')' : u'.' + d.Name);
    result << path;
  }
  return result;
}

// Returns the declaration that is the nth match (counting from 0), in Decls order, for this exact,
// case-sensitive name, or nullptr. nth is decremented only on a name match, because && stops at
// the first false operand. Example: Find(m, "TBase", 1) skips the forward "TBase = class;" and
// yields the full definition.
const TorlInsightDecl *Find(const TorlInsightFileModel &m, const QString &name, int nth = 0) {
  for (const TorlInsightDecl &d : m.Decls)
    if (d.Name == name && nth-- == 0) return &d;
  return nullptr;
}

} // namespace

TEST(InsightParserTest, ReadsEveryKindOfDeclaration) {
  // One unit uses each declaration form the parser reads: constants, resource strings, enums,
  // variant records, procedural and interface types, classes with visibility sections, generics
  // and helpers. It also has threadvars, overloads, operators, externals, labels, forward routines
  // and a nested routine.
  const QString text = QStringLiteral(
      "unit kinds;\n"
      "{$mode objfpc}{$H+}\n"
      "interface\n"
      "uses SysUtils, Classes;\n"
      "const\n  Limit = 10;\n  Typed: Integer = 5;\n"
      "resourcestring\n  SHello = 'hello';\n"
      "type\n"
      "  TColor = (clRed, clGreen = 5);\n"
      "  PRec = ^TRec;\n"
      "  TRec = packed record\n    X, Y: Integer;\n    case Kind: Byte of\n      0: (A: Integer);\n      1: "
      "(B: Double; C: Char);\n  end;\n"
      "  TProc = procedure(Sender: TObject) of object;\n"
      "  IThing = interface ['{00000000-0000-0000-0000-000000000000}']\n    procedure Touch;\n  end;\n"
      "  TBase = class;\n"
      "  TBase = class(TInterfacedObject, IThing)\n"
      "  strict private\n    FValue: Integer;\n"
      "  public\n    class var Count: Integer;\n"
      "    constructor Create(AValue: Integer); virtual;\n    destructor Destroy; override;\n"
      "    procedure Touch;\n    class function Make: TBase; static;\n"
      "    property Value: Integer read FValue write FValue;\n"
      "    property Items[Index: Integer]: Integer read GetItem; default;\n"
      "    type TNested = (nA, nB);\n"
      "  end;\n"
      "  generic TList<T> = class\n    Items: array of T;\n  end;\n"
      "  TIntList = specialize TList<Integer>;\n"
      "  TStrHelper = type helper for string\n    function Len: Integer;\n  end;\n"
      "var\n  Counter: Integer;\n  Inline: record Field: Integer; end;\n"
      "threadvar\n  PerThread: Integer;\n"
      "function Add(a, b: Integer): Integer; overload;\n"
      "function Add(const s: string): string; overload;\n"
      "operator + (const a, b: TRec) r: TRec;\n"
      "procedure Ext; cdecl; external 'libc' name 'ext';\n"
      "implementation\n"
      "uses Math;\n"
      "label Done;\n"
      "procedure Later; forward;\n"
      "constructor TBase.Create(AValue: Integer);\nbegin\n  FValue := AValue;\nend;\n"
      "function Add(a, b: Integer): Integer;\n"
      "  function Twice(v: Integer): Integer;\n  begin\n    Result := v * 2;\n  end;\n"
      "var Local: Integer;\nbegin\n  Result := Twice(a) + b;\nend;\n"
      "procedure Later;\nbegin\nend;\n"
      "end.\n");
  // The unit header gives the module's name and kind. If the error count is above zero, the first
  // message is printed with the failure.
  const TorlInsightFileModel m = Parse(text);
  EXPECT_EQ(m.ModuleName, QStringLiteral("kinds"));
  EXPECT_EQ(m.ModuleKind, K::Unit);
  EXPECT_EQ(m.ErrorCount, 0) << m.FirstError.toStdString();
  // Paths holds one entry per declaration in Decls order, so an index found in it is also an index
  // into m.Decls.
  const QStringList paths = Paths(m);
  struct TExpect {
    const char *Path;
    K Kind;
  };
  // Only the listed paths are checked and extra declarations are allowed. indexOf takes the first
  // match, so "Add(a)", shared by the interface Add and its implementation body, is checked on the
  // interface one.
  const TExpect expected[] = {
      {"Limit", K::Constant},
      {"Typed", K::Constant},
      {"SHello", K::ResourceString},
      {"TColor", K::Enum},
      {"TColor.clRed", K::EnumMember},
      {"TColor.clGreen", K::EnumMember},
      {"PRec", K::Type},
      {"TRec", K::Record},
      {"TRec.X", K::Field},
      {"TRec.Y", K::Field},
      {"TRec.Kind", K::Field},
      {"TRec.A", K::Field},
      {"TRec.C", K::Field},
      {"TProc", K::Type},
      {"IThing", K::Interface},
      {"IThing.Touch", K::Method},
      {"TBase.FValue", K::Field},
      {"TBase.Count", K::Field},
      {"TBase.Create", K::Constructor},
      {"TBase.Destroy", K::Destructor},
      {"TBase.Make", K::Method},
      {"TBase.Value", K::Property},
      {"TBase.Items", K::Property},
      {"TBase.TNested", K::Enum},
      {"TNested.nB", K::EnumMember},
      {"TList", K::Class},
      {"TList.T", K::TypeParameter},
      {"TList.Items", K::Field},
      {"TIntList", K::Type},
      {"TStrHelper", K::Helper},
      {"TStrHelper.Len", K::Method},
      {"Counter", K::Variable},
      {"Inline", K::Variable},
      {"Inline.Field", K::Field},
      {"PerThread", K::ThreadVariable},
      {"Add(a)", K::Parameter},
      {"Add(b)", K::Parameter},
      {"Add(s)", K::Parameter},
      {"+", K::Operator},
      {"Ext", K::Procedure},
      {"Done", K::Label},
      {"Later", K::Procedure},
      {"Add.Twice", K::Function},
      {"Twice(v)", K::Parameter},
      {"Add.Local", K::Variable},
  };
  for (const TExpect &e : expected) {
    const qsizetype at = paths.indexOf(QLatin1String(e.Path));
    // ASSERT ends the test at the first missing path and prints every path that was read, so the
    // two can be compared directly.
    ASSERT_GE(at, 0) << e.Path << " not in " << paths.join(u' ').toStdString();
    EXPECT_EQ(m.Decls[size_t(at)].Kind, e.Kind) << e.Path;
  }
  // The second TBase is the full definition. Its TypeName is the first name in the heritage list,
  // TInterfacedObject, not the interface IThing that follows it.
  const TorlInsightDecl *base = Find(m, "TBase", 1);
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->TypeName, QStringLiteral("TInterfacedObject"));
  // The first TBase is the forward "TBase = class;", which must carry dfForward.
  EXPECT_TRUE(Find(m, "TBase")->Has(dfForward));
  // Visibility follows the section a member sits in: FValue under "strict private" and Count under
  // "public". "class var" marks Count dfClassMember, and Counter lies in the interface part, hence
  // dfInterface.
  EXPECT_EQ(Find(m, "FValue")->Visibility, TorlInsightVisibility::StrictPrivate);
  EXPECT_EQ(Find(m, "Count")->Visibility, TorlInsightVisibility::Public);
  EXPECT_TRUE(Find(m, "Count")->Has(dfClassMember));
  EXPECT_TRUE(Find(m, "Counter")->Has(dfInterface));
  // Find without nth takes the first Add, the interface overload, and the first Later, the forward
  // one in the implementation. The second Later is the body.
  EXPECT_TRUE(Find(m, "Add")->Has(dfOverload));
  EXPECT_TRUE(Find(m, "Ext")->Has(dfExternal));
  EXPECT_TRUE(Find(m, "Later")->Has(dfForward));
  EXPECT_TRUE(Find(m, "Later", 1)->Has(dfBody));
  // A helper's Qualifier holds the type it extends. A specialization keeps its whole right-hand
  // side as TypeName.
  EXPECT_EQ(Find(m, "TStrHelper")->Qualifier, QStringLiteral("string"));
  EXPECT_EQ(Find(m, "TIntList")->TypeName, QStringLiteral("specialize TList<Integer>"));
  // Create at index 1 is the body "TBase.Create" in the implementation; index 0 is the declaration
  // inside the class. The body's Qualifier is the class name before the dot.
  const TorlInsightDecl *create = Find(m, "Create", 1);
  ASSERT_NE(create, nullptr);
  EXPECT_EQ(create->Qualifier, QStringLiteral("TBase"));
  EXPECT_TRUE(create->Has(dfBody));
  // The body spans the header, begin, the assignment and end, four lines, so EndLine is StartLine
  // plus 3.
  EXPECT_EQ(create->EndLine, create->StartLine + 3); // through the body's end
  // Detail is the declaration's text up to its first semicolon, leaving out the overload
  // directive. Params is the parenthesised list alone.
  EXPECT_EQ(Find(m, "Add")->Detail, QStringLiteral("function Add(a, b: Integer): Integer;"));
  EXPECT_EQ(Find(m, "Add")->Params, QStringLiteral("(a, b: Integer)"));
  // Uses lists SysUtils and Classes from the interface and Math from the implementation, in source
  // order. So index 1 is Classes and index 2 is Math.
  ASSERT_EQ(m.Uses.size(), 3u);
  EXPECT_FALSE(m.Uses[1].Implementation);
  EXPECT_TRUE(m.Uses[2].Implementation);
}

// Each source declares v once per branch, with a different type in each. The parser must keep
// exactly the branch a compiler would, leaving a single declaration whose TypeName is Kept.
TEST(InsightParserTest, ConditionalCompilationFollowsDefinesModeAndTarget) {
  struct TCase {
    const char *Source;
    const char *Mode;
    QStringList Defines;
    const char *Kept; // the variable's type that must be read
  };
  // The cases expect the default target to define FPC_FULLVERSION of at least 30200, VER3_2,
  // CPUX86_64, LINUX and UNIX. A {$mode delphi} in the text must override the objfpc setting. The
  // table also covers a macro given a value with :=, the (*$ ... *) directive form, MacPas's $ifc
  // under macpas mode, and a {$if} whose expression cannot be read, whose branch is skipped.
  const TCase cases[] = {
      {"{$ifdef FPC}var v: Yes;{$else}var v: No;{$endif}", "fpc", {}, "Yes"},
      {"{$ifndef FPC}var v: No;{$else}var v: Yes;{$endif}", "fpc", {}, "Yes"},
      {"{$ifdef DEBUG}var v: Yes;{$else}var v: No;{$endif}", "fpc", {"DEBUG"}, "Yes"},
      {"{$ifdef FPC_OBJFPC}var v: Yes;{$else}var v: No;{$endif}", "objfpc", {}, "Yes"},
      {"{$mode delphi}{$ifdef FPC_DELPHI}var v: Yes;{$endif}{$ifdef FPC_OBJFPC}var v: No;{$endif}",
       "objfpc",
       {},
       "Yes"},
      {"{$if FPC_FULLVERSION >= 30200}var v: Yes;{$else}var v: No;{$endif}", "fpc", {}, "Yes"},
      {"{$if defined(CPUX86_64) and defined(LINUX) and defined(UNIX)}var v: Yes;{$endif}", "fpc", {}, "Yes"},
      {"{$if defined(A)}var v: No;{$elseif defined(VER3_2)}var v: Yes;{$else}var v: No;{$endif}",
       "fpc",
       {},
       "Yes"},
      {"{$ifdef NOPE}{$ifdef FPC}var v: No;{$else}var v: No;{$endif}{$else}var v: Yes;{$endif}",
       "fpc",
       {},
       "Yes"},
      {"{$define X}{$undef X}{$ifdef X}var v: No;{$else}var v: Yes;{$endif}", "fpc", {}, "Yes"},
      {"{$define LEVEL:=3}{$if LEVEL > 2}var v: Yes;{$endif}", "fpc", {}, "Yes"},
      {"{$if not defined(FPC) or (1 = 2)}var v: No;{$else}var v: Yes;{$endif}", "fpc", {}, "Yes"},
      {"{$IFDEF fpc}var v: Yes;{$ENDIF}", "fpc", {}, "Yes"},
      {"(*$ifdef NOPE*)var v: No;(*$else*)var v: Yes;(*$endif*)", "fpc", {}, "Yes"},
      {"{$ifc defined FPC_MACPAS}var v: Yes;{$endc}", "macpas", {}, "Yes"},
      {"{$if LEVEL:=}var v: No;{$endif}var v: Yes;", "fpc", {}, "Yes"},
  };
  // The texts have no header, so nothing but the v declarations is read. A list of types with more
  // or fewer than one entry fails the case.
  for (const TCase &c : cases) {
    const TorlInsightFileModel m =
        Parse(QString::fromLatin1(c.Source), Settings(QLatin1String(c.Mode), c.Defines));
    QStringList types;
    for (const TorlInsightDecl &d : m.Decls)
      types << d.TypeName;
    EXPECT_EQ(types, QStringList{QLatin1String(c.Kept)}) << c.Source;
  }
}

// Covers four ways to reach an include: beside the including file (local.inc), through
// IncludeFolders with .inc added to a quoted name (shared), and from inside another include
// (nested.inc). The fourth is a file that includes itself, whose declaration must appear only
// once.
TEST(InsightParserTest, IncludeFilesAreSearchedAndTheirDeclarationsKeepTheirFile) {
  TInsightProject project;
  project.Write(
      "src/main.pas",
      "unit main;\ninterface\n{$I local.inc}\n{$INCLUDE 'shared'}\n{$I missing.inc}\n{$I self.inc}\n"
      "var AfterAll: Integer;\nimplementation\nend.\n");
  project.Write("src/local.inc", "var FromLocal: Integer;\n");
  project.Write("inc/shared.inc", "var FromShared: Integer;\n{$I nested.inc}\n");
  project.Write("inc/nested.inc", "var FromNested: Integer;\n");
  project.Write("src/self.inc", "var Once: Integer;\n{$I self.inc}\n");
  TorlInsightParseSettings settings = Settings();
  // Only inc is an include folder. local.inc and self.inc sit in src beside main.pas and must be
  // found there.
  settings.IncludeFolders = {project.Path("inc")};
  const QString main = project.Path("src/main.pas");
  const TorlInsightFileModel m =
      TorlInsightParser::Parse(main, QString::fromUtf8(ReadTestFile(main)), settings);
  const QStringList paths = Paths(m);
  // Included declarations take the place of their directive. They come between the module name
  // main and AfterAll, in the order the directives appear.
  EXPECT_EQ(paths, (QStringList{"main", "FromLocal", "FromShared", "FromNested", "Once", "AfterAll"}));
  ASSERT_NE(Find(m, "FromNested"), nullptr);
  // File is a key into m.Files, which gives the path. NameLine is zero-based within that file:
  // FromNested, on the first line of nested.inc, is 0, and AfterAll, on the seventh line of
  // main.pas, is 6.
  EXPECT_EQ(m.Files.value(Find(m, "FromNested")->File), project.Path("inc/nested.inc"));
  EXPECT_EQ(Find(m, "FromNested")->NameLine, 0);
  EXPECT_EQ(m.Files.value(Find(m, "AfterAll")->File), main);
  EXPECT_EQ(Find(m, "AfterAll")->NameLine, 6);
  // Only the missing include counts as an error; self.inc including itself adds none.
  EXPECT_EQ(m.ErrorCount, 1); // the missing one, named
  EXPECT_TRUE(m.FirstError.contains(QStringLiteral("missing.inc")));
}

// A comment directly above a declaration, or trailing on its line, becomes Doc without its comment
// signs. Consecutive // lines are joined with a newline.
TEST(InsightParserTest, CommentsAboveOrBesideADeclarationAreItsDocumentation) {
  const TorlInsightFileModel m = Parse(QStringLiteral(
      "unit d;\ninterface\n{ Adds two numbers. }\nfunction Add(a, b: Integer): Integer;\n"
      "// first line\n// second line\nvar Joined: Integer;\n"
      "var Beside: Integer; // said beside\n\n{ far above }\n\nvar Far: Integer;\nimplementation\nend.\n"));
  EXPECT_EQ(Find(m, "Add")->Doc, QStringLiteral("Adds two numbers."));
  EXPECT_EQ(Find(m, "Joined")->Doc, QStringLiteral("first line\nsecond line"));
  EXPECT_EQ(Find(m, "Beside")->Doc, QStringLiteral("said beside"));
  // A blank line between a comment and the declaration detaches it, so Far gets an empty Doc.
  EXPECT_EQ(Find(m, "Far")->Doc, QString());
}

TEST(InsightParserTest, ColumnsCountUtf16Units) {
  // 'ä' is one unit, the emoji two: "var {" 5, "ä" 1, the emoji 2, "} " 2
  const TorlInsightFileModel m = Parse(QStringLiteral("var {ä\U0001F600} Name: Integer;"));
  ASSERT_NE(Find(m, "Name"), nullptr);
  // NameColumn is a zero-based offset in UTF-16 units, as QString indexes text; counting the emoji
  // as one code point would give 9.
  EXPECT_EQ(Find(m, "Name")->NameColumn, 10);
}

// Each case is cut off or malformed in one place. Names lists what must still be read and other
// names are allowed, so the unterminated-comment case, listing none, only checks that parsing
// returns.
TEST(InsightParserTest, BrokenCodeYieldsWhatCanBeRead) {
  struct TCase {
    const char *Source;
    QStringList Names; // must all be read
  };
  // The unclosed record requires only T and a, not Later. The class missing its ancestor's closing
  // parenthesis requires only TA.
  const TCase cases[] = {
      {"unit u;\ninterface\nvar A: Integer;\nprocedure P(x: Integer\nvar B: Integer;\nimplementation\nend.",
       {"A", "P", "B"}},
      {"unit u;\ninterface\ntype TFoo = class\n  F: Integer;\n  procedure M;\nimplementation\nprocedure "
       "Q;\nbegin\nend;\n",
       {"TFoo", "F", "M", "Q"}},
      {"program p;\nprocedure Open;\nbegin\n  if x then begin\n    y;\nprocedure "
       "Next;\nbegin\nend;\nbegin\nend.",
       {"Open", "Next"}},
      {"unit u;\ninterface\nconst C = (1, 2;\nvar After: Integer;\nimplementation\nend.", {"C", "After"}},
      {"var s: string = 'unterminated\nvar t: Integer;", {"s", "t"}},
      {"{ a comment that never ends\nvar Hidden: Integer;", {}},
      {"unit u; interface type T = record a: Integer; var Later: Integer;", {"T", "a"}},
      {"type\n  TA = class(TB\n  TC = Integer;", {"TA"}},
      {"procedure\nfunction\nvar x: ;\nconst = 3;\ntype = ;\nvar Good: Integer;", {"Good"}},
      {"{$ifdef FPC}var Inside: Integer;", {"Inside"}},
      {"{$endif}{$else}{$elseif}var Stray: Integer;", {"Stray"}},
  };
  for (const TCase &c : cases) {
    const TorlInsightFileModel m = Parse(QString::fromLatin1(c.Source));
    QStringList names;
    for (const TorlInsightDecl &d : m.Decls)
      names << d.Name;
    for (const QString &name : c.Names)
      EXPECT_TRUE(names.contains(name)) << name.toStdString() << " not read from:\n" << c.Source;
  }
  // An unfinished routine is reported as an error, a complete file is not.
  EXPECT_GT(Parse(QString::fromLatin1(cases[2].Source)).ErrorCount, 0);
}

// Five thousand nested records that never end, then five thousand routine headers without bodies.
// The parse must return some declarations and report errors for the unclosed parts rather than
// overflow the call stack.
TEST(InsightParserTest, DeepNestingDoesNotExhaustTheStack) {
  QString text = QStringLiteral("type T = ");
  for (int i = 0; i < 5000; ++i)
    text += QStringLiteral("record a: ");
  text += QStringLiteral("Integer;");
  QString routines;
  for (int i = 0; i < 5000; ++i)
    routines += QStringLiteral("procedure P%1;\n").arg(i);
  const TorlInsightFileModel m = Parse(QStringLiteral("program p;\n") + text + u'\n' + routines);
  EXPECT_FALSE(m.Decls.empty());
  EXPECT_GT(m.ErrorCount, 0);
}

// The model is written to a QDataStream and read back. The round trip must keep declaration paths,
// uses entries, the one with statement and type names, and reading only a prefix of the bytes must
// leave the stream in an error state.
TEST(InsightParserTest, TheCachedFormReadsBackAndDamageIsRefused) {
  const TorlInsightFileModel m = Parse(
      QStringLiteral("unit u;\ninterface\nuses A;\ntype TFoo = class\n  X: "
                     "Integer;\nend;\nimplementation\nprocedure P;\nbegin\n  with x do y;\nend;\nend.\n"));
  QByteArray bytes;
  {
    // The writer lives in its own block so it is gone before bytes is read.
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << m;
  }
  TorlInsightFileModel back;
  {
    // A QDataStream built on a const QByteArray only reads.
    QDataStream in(bytes);
    in >> back;
    ASSERT_EQ(in.status(), QDataStream::Ok);
  }
  EXPECT_EQ(Paths(back), Paths(m));
  EXPECT_EQ(back.Uses.size(), m.Uses.size());
  EXPECT_EQ(back.Withs.size(), 1u);
  EXPECT_EQ(back.Decls[3].TypeName, m.Decls[3].TypeName);
  // The cuts fall after 10 bytes, at half, and 3 bytes short of the end. Each must make operator>>
  // report failure through the stream status instead of stopping quietly with a partial model.
  for (const qsizetype cut : {qsizetype(10), bytes.size() / 2, bytes.size() - 3}) {
    QDataStream in(bytes.left(cut));
    TorlInsightFileModel damaged;
    in >> damaged;
    EXPECT_NE(in.status(), QDataStream::Ok) << cut;
  }
}
