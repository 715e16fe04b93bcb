// The house style, one rule per row, the refusals, the adapter's contract and the safety net.

#include "formatter/orlDelforObjectPascalFormatter.h"
#include "formatter/orlPascalFormatter.h"

#include <gtest/gtest.h>

#include <ostream>

// Makes gtest print QString values as quoted text in failure messages instead of raw bytes.
void PrintTo(const QString &s, std::ostream *os) {
  *os << '"' << s.toStdString() << '"';
}

namespace {

// A refusal is turned into "refused: " plus the reason, so each table row compares a single string
// either way.
QString Formatted(const QString &text, TorlPascalMode mode = TorlPascalMode::Fpc) {
  QString result, error;
  if (!TorlPascalFormatter::Format(text, mode, result, &error)) return QStringLiteral("refused: ") + error;
  return result;
}

struct StyleCase {
  const char *Name;
  const char *Input;
  const char *Expected;
};

class HouseStyle : public testing::TestWithParam<StyleCase> {};

// Each row is formatted twice, and the second pass must change nothing, so the style is a fixed
// point.
TEST_P(HouseStyle, FormatsAndIsStable) {
  const StyleCase &c = GetParam();
  const QString once = Formatted(QString::fromUtf8(c.Input));
  EXPECT_EQ(once, QString::fromUtf8(c.Expected)) << c.Name;
  EXPECT_EQ(Formatted(once), once) << c.Name << ": a second pass changed the text";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, HouseStyle, testing::Values(
  StyleCase{"blanks around := and a final line break", "x:=y+1;", "x := y + 1;\n"},
  StyleCase{"operators, colon, comma, brackets",
            "a:=f( b,c )*(d-e)/g[ 1 ] div 2 mod 3;if(a<>b)and not(c>=d)then x:=1;",
            "a := f(b, c) * (d - e) / g[1] div 2 mod 3;\nif (a <> b) and not (c >= d) then\n  x := 1;\n"},
  StyleCase{"reserved words lower case, identifiers kept",
            "BEGIN MyVar := NIL; END.", "begin\n  MyVar := nil;\nend.\n"},
  StyleCase{"numbers upper case", "x := $ff + 1e5 + &17 + %101;", "x := $FF + 1E5 + &17 + %101;\n"},
  StyleCase{"directive names upper case, arguments kept", "{$ifdef debug}x;{$endif debug}",
            "{$IFDEF debug} x; {$ENDIF debug}\n"},
  StyleCase{"begin after then moves to its own line",
            "if a then begin x := 1; end else begin y := 2; end;",
            "if a then\nbegin\n  x := 1;\nend\nelse\nbegin\n  y := 2;\nend;\n"},
  StyleCase{"else if stays on one line and the chain at one level",
            "if a then x else if b then y else z;",
            "if a then\n  x\nelse if b then\n  y\nelse\n  z;\n"},
  StyleCase{"then and do join their condition",
            "while a\n  do x;\nif b\nthen y;",
            "while a do\n  x;\nif b then\n  y;\n"},
  StyleCase{"a comment before then keeps the break",
            "if b // why\nthen y;", "if b // why\n  then\n  y;\n"},
  StyleCase{"unary minus and ranges",
            "x := -1; a[-2..2] := f(-x); s := ['a'..'z'];",
            "x := -1;\na[-2..2] := f(-x);\ns := ['a'..'z'];\n"},
  StyleCase{"line break after the declaration keywords",
            "var i: Integer; const C = 1; type T = Byte;",
            "var\n  i: Integer;\nconst\n  C = 1;\ntype\n  T = Byte;\n"},
  StyleCase{"var and const parameters are no sections",
            "procedure P(var a: Integer; const b: array of const);",
            "procedure P(var a: Integer; const b: array of const);\n"},
  StyleCase{"blank line before routines, above their comment, not before nested ones",
            "procedure A;\nvar i: Integer;\n  procedure B;\n  begin\n  end;\nbegin\nend;\n{ next }\nfunction C: Integer;\nbegin\nend;",
            "procedure A;\nvar\n  i: Integer;\n  procedure B;\n  begin\n  end;\nbegin\nend;\n\n{ next }\nfunction C: Integer;\nbegin\nend;\n"},
  StyleCase{"class methods keep class on their line",
            "end;\nclass function TFoo.Make: TFoo;\nbegin\nend;",
            "end;\n\nclass function TFoo.Make: TFoo;\nbegin\nend;\n"},
  StyleCase{"double blank lines removed", "a;\n\n\n\nb;", "a;\n\nb;\n"},
  StyleCase{"procedure directives stay on the header's line",
            "procedure P; CDECL; EXTERNAL 'c' NAME 'p';\nfunction Name: Integer; forward;",
            "procedure P; cdecl; external 'c' name 'p';\n\nfunction Name: Integer; forward;\n"},
  StyleCase{"variable directives stay on the declaration's line",
            "var X: Integer; CVAR; EXTERNAL;\n  Name: string; Index, Count: Integer;",
            "var\n  X: Integer; cvar; external;\n  Name: string;\n  Index, Count: Integer;\n"},
  StyleCase{"directive words elsewhere are identifiers",
            "begin Name := Index; Default; end;",
            "begin\n  Name := Index;\n  Default;\nend;\n"},
  StyleCase{"class layout with strict sections",
            "type TFoo = class(TBar) STRICT PRIVATE FA: Integer; Public procedure X; virtual; abstract; property A: Integer read FA; end;",
            "type\n  TFoo = class(TBar)\n  strict private\n    FA: Integer;\n  public\n    procedure X; virtual; abstract;\n    property A: Integer read FA;\n  end;\n"},
  StyleCase{"forward class and class of need no body",
            "type TFoo = class; TRef = class of TFoo; TErr = class(Exception); P = ^TFoo;",
            "type\n  TFoo = class;\n  TRef = class of TFoo;\n  TErr = class(Exception);\n  P = ^TFoo;\n"},
  StyleCase{"record with a variant part",
            "type R = packed record a: Byte; case k: Integer of 0: (x: Word); 1: (y: Byte); end;",
            "type\n  R = packed record\n    a: Byte;\n    case k: Integer of\n      0: (x: Word);\n      1: (y: Byte);\n  end;\n"},
  StyleCase{"case statement",
            "case x of 1: a; 2, 3: begin b; end; else c; end;",
            "case x of\n  1: a;\n  2, 3:\n    begin\n      b;\n    end;\n  else\n    c;\nend;\n"},
  StyleCase{"try, except handlers, repeat",
            "try repeat x until y; except on E: Exception do z; end;",
            "try\n  repeat\n    x\n  until y;\nexcept\n  on E: Exception do\n    z;\nend;\n"},
  StyleCase{"generics keep their brackets",
            "var L: specialize TFPGList<TPair<Integer,string>>; M: TList<Byte>;",
            "var\n  L: specialize TFPGList<TPair<Integer, string>>;\n  M: TList<Byte>;\n"},
  StyleCase{"pointer and address", "p:=@a;p^.x:=q^;", "p := @a;\np^.x := q^;\n"},
  StyleCase{"a control character keeps what touches it", "const CR = ^M; X = ^M'a';",
            "const\n  CR = ^M;\n  X = ^M'a';\n"},
  StyleCase{"unformatted region copied as it stands",
            "begin\n{(*}\nx   :=   1 ;  {keep}\n   y:=2;\n{*)}\nz:=3;\nend;",
            "begin\n  {(*}\nx   :=   1 ;  {keep}\n   y:=2;\n{*)}\n  z := 3;\nend;\n"},
  StyleCase{"asm blocks kept as they are",
            "begin\nasm\n   MOV EAX,1   {x}\nend;\nend;",
            "begin\n  asm\n   MOV EAX,1   {x}\nend;\nend;\n"},
  StyleCase{"text after the final end. kept", "begin end.\n  Notes: {not pascal 'x\n", "begin\nend.\n  Notes: {not pascal 'x\n"},
  StyleCase{"comments re-indented, directives keep their column",
            "begin\n{ c }\n    x;\n  {$IFDEF A}\n      y;\n{$ENDIF}\nend;",
            "begin\n  { c }\n  x;\n  {$IFDEF A}\n  y;\n{$ENDIF}\nend;\n"},
  StyleCase{"trailing comments stay behind the code", "x := 1; { one } y := 2; // two",
            "x := 1; { one }\ny := 2; // two\n"},
  StyleCase{"windows line ends are kept", "begin\r\nx:=1;\r\nend.", "begin\r\n  x := 1;\r\nend.\r\n"},
  StyleCase{"unicode text survives", "s := 'Grüße ☃ 😀'; { ünïcödé }", "s := 'Grüße ☃ 😀'; { ünïcödé }\n"},
  StyleCase{"long lines wrap at column 81 between tokens",
            "x := AlphaBetaGamma + DeltaEpsilonZeta + EtaThetaIota + KappaLambdaMu + NuXiOmicron + PiRhoSigma;",
            "x := AlphaBetaGamma + DeltaEpsilonZeta + EtaThetaIota + KappaLambdaMu +\n  NuXiOmicron + PiRhoSigma;\n"},
  StyleCase{"a long string is never split",
            "WriteLn('a string constant that is much longer than the wrapping column of eighty-one characters');",
            "WriteLn('a string constant that is much longer than the wrapping column of eighty-one characters');\n"}
));
// clang-format on

TEST(Formatter, UnparsableTextIsRefusedWithAReason) {
  // "a } b" is refused for its stray closing brace. The result, preset to "stale", must come back
  // empty, so a refusal never leaves old output behind.
  for (const char *text : {"begin { open", "x := 'open", "asm mov eax, 1", "x := 1e;", "a } b"}) {
    QString result = QStringLiteral("stale"), error;
    EXPECT_FALSE(TorlPascalFormatter::Format(QString::fromUtf8(text), TorlPascalMode::Fpc, result, &error))
        << text;
    EXPECT_TRUE(result.isEmpty()) << text;
    EXPECT_FALSE(error.isEmpty()) << text;
  }
}

TEST(Formatter, ModeDecidesWhetherCommentsNest) {
  // the same text is a nested comment in fpc mode and a comment followed by code in delphi mode
  const QString text = QStringLiteral("{ a { b } c := 1; }\nx:=2;");
  EXPECT_EQ(Formatted(text, TorlPascalMode::Fpc), QStringLiteral("{ a { b } c := 1; }\nx := 2;\n"));
  // In Delphi mode the comment ends at the first }, and the later } is a stray brace, which is
  // refused.
  EXPECT_TRUE(Formatted(text, TorlPascalMode::Delphi).startsWith(u"refused: "));
  EXPECT_EQ(Formatted(QStringLiteral("{ a { b } c:=1;\nx:=2;"), TorlPascalMode::Delphi),
            QStringLiteral("{ a { b } c := 1;\nx := 2;\n"));
}

// The adapter reports a refusal as an empty string with the reason in LastError. A successful call
// leaves LastError empty. SetDefaultMode(Delphi) makes "{ a { b }" a complete comment.
TEST(Formatter, AdapterAnswersEmptyOnRefusalAndKeepsTheDefaultMode) {
  TorlDelforObjectPascalFormatter formatter;
  EXPECT_EQ(formatter.DefaultMode(), TorlPascalMode::Fpc);
  EXPECT_EQ(formatter.Format(QStringLiteral("X:=1")), QStringLiteral("X := 1\n"));
  EXPECT_TRUE(formatter.LastError().isEmpty());
  EXPECT_TRUE(formatter.Format(QStringLiteral("x := 'open")).isEmpty());
  EXPECT_FALSE(formatter.LastError().isEmpty());
  formatter.SetDefaultMode(TorlPascalMode::Delphi);
  EXPECT_EQ(formatter.Format(QStringLiteral("{ a { b }x")), QStringLiteral("{ a { b } x\n"));
}

// Reserved words, numbers and directive names may differ in case, and whitespace may differ.
// Identifiers, strings, comments and directive arguments may not. "a--b" is two minus tokens, like
// "a - -b", while "< >" is not "<>". The text after the final end. counts only when it is more
// than whitespace, and a blank before "x" then changes it.
TEST(Formatter, TokenComparisonIgnoresOnlyWhatMayChange) {
  struct Pair {
    const char *A, *B;
    bool Same;
  };
  const Pair pairs[] = {
      {"BEGIN x END", "begin\n  x\nend", true},
      {"a := $ff", "a:=$FF", true},
      {"{$ifdef X}", "{$IFDEF X}", true},
      {"{$IFDEF X}", "{$IFDEF x}", false},
      {"MyVar", "myvar", false},
      {"'a'", "'A'", false},
      {"{ note }", "{ Note }", false},
      {"x := 1", "x := 2", false},
      {"a - -b", "a--b", true},
      {"a <> b", "a < > b", false},
      {"end. ", "end.\n", true},
      {"end. x", "end.x", false},
  };
  for (const Pair &p : pairs) {
    const QString a = QString::fromUtf8(p.A), b = QString::fromUtf8(p.B);
    std::vector<TorlFormatToken> ta, tb;
    ASSERT_TRUE(TorlPascalFormatLexer::Lex(a, TorlPascalMode::Fpc, ta)) << p.A;
    ASSERT_TRUE(TorlPascalFormatLexer::Lex(b, TorlPascalMode::Fpc, tb)) << p.B;
    EXPECT_EQ(TorlPascalFormatter::SameTokens(a, ta, b, tb), p.Same) << p.A << " / " << p.B;
  }
}

TEST(Formatter, NeverGluesSymbolsIntoOtherTokens) {
  // apart in the input, these would read as one token together
  EXPECT_EQ(Formatted(QStringLiteral("f(a, ... );")), QStringLiteral("f(a, ... );\n"));
  EXPECT_EQ(Formatted(QStringLiteral("x := ( *)")), QStringLiteral("x := ( *)\n"));
}

// Pathological inputs finish and give output proportional to the input: no quadratic pass, no hang.
TEST(Formatter, PathologicalInputsStayLinear) {
  // Refused inputs are allowed. Only an accepted input must keep its output within 140 times the
  // input length plus 100, so the test mainly shows that each run finishes.
  const int n = 200000;
  const QString inputs[] = {
      QStringLiteral("begin ").repeated(n) + QStringLiteral("end; ").repeated(n),
      QStringLiteral("x := ") + QStringLiteral("(").repeated(n) + QStringLiteral(")").repeated(n) + u';',
      QStringLiteral("p") + QStringLiteral("^").repeated(n) + u';',
      QStringLiteral("if a then ").repeated(n) + u'x',
      QStringLiteral("x := a") + QStringLiteral(" + a").repeated(n) + u';',
      QStringLiteral("{").repeated(n) + QStringLiteral("}").repeated(n),
      QStringLiteral("a<").repeated(n) + u'b',
      QStringLiteral("case x of 1: ").repeated(n / 4),
      QStringLiteral("begin ").repeated(n) + QStringLiteral("except until ").repeated(n),
  };
  for (const QString &text : inputs) {
    QString result;
    if (TorlPascalFormatter::Format(text, TorlPascalMode::Fpc, result)) {
      EXPECT_LT(result.size(), text.size() * 140 + 100);
    }
  }
}

} // namespace
