// The formatter's lexer against the compiler's lexical rules, one trap per row.

#include "formatter/orlPascalFormatLexer.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

using K = TorlFormatTokenKind;

// Tokens as "kind:text" items, or "error" when the text is refused.
QStringList Lexed(const QString &text, TorlPascalMode mode = TorlPascalMode::Fpc) {
  // Lex returns false for text it refuses, and the whole result then collapses to a single "error"
  // item.
  std::vector<TorlFormatToken> tokens;
  if (!TorlPascalFormatLexer::Lex(text, mode, tokens)) return {QStringLiteral("error")};
  // The array is indexed by int(t.Kind), so its order must follow the token-kind enumeration, and
  // a new kind needs a name here.
  static const char *const names[] = {"w", "n", "s", "y", "c", "d", "asm", "o", "rest"};
  QStringList out;
  for (const TorlFormatToken &t : tokens)
    out << QString::fromLatin1(names[int(t.Kind)]) + u':' + text.mid(t.Start, t.Length);
  return out;
}

struct LexCase {
  const char *Name;
  const char *Text;
  TorlPascalMode Mode;
  // Mode is only the starting mode; a {$mode} or {$modeswitch} directive in the text overrides it,
  // as the table rows show.
  const char *Expected; // tokens joined by " | "
};

class FormatLexerTraps : public testing::TestWithParam<LexCase> {};

// Tokens are joined with " | " so that a failure shows the whole token stream at once.
TEST_P(FormatLexerTraps, ReadsLikeTheCompiler) {
  const LexCase &c = GetParam();
  EXPECT_EQ(Lexed(QString::fromUtf8(c.Text), c.Mode).join(QStringLiteral(" | ")),
            QString::fromUtf8(c.Expected))
      << c.Name;
}

// Short names keep the table rows on one line each.
const TorlPascalMode Fpc = TorlPascalMode::Fpc, ObjFpc = TorlPascalMode::ObjFpc,
                     Delphi = TorlPascalMode::Delphi, Tp = TorlPascalMode::Tp;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, FormatLexerTraps, testing::Values(
  LexCase{"braces nest in fpc", "{ a { b } c } x", Fpc, "c:{ a { b } c } | w:x"},
  LexCase{"braces nest in objfpc", "{ a { b } c } x", ObjFpc, "c:{ a { b } c } | w:x"},
  LexCase{"braces do not nest in delphi", "{ a { b } x", Delphi, "c:{ a { b } | w:x"},
  LexCase{"braces do not nest in tp", "{ a { b } x", Tp, "c:{ a { b } | w:x"},
  LexCase{"a stray brace is refused", "{ a { b } c } x", Delphi, "error"},
  LexCase{"the mode in the text wins", "{$mode delphi}{ a { b } x", Fpc, "d:{$mode delphi} | c:{ a { b } | w:x"},
  LexCase{"mode objfpc switches nesting on", "{$MODE ObjFPC}{ a { b } c } x", Delphi,
          "d:{$MODE ObjFPC} | c:{ a { b } c } | w:x"},
  LexCase{"modeswitch off", "{$modeswitch nestedcomments-}{ a { b } x", Fpc,
          "d:{$modeswitch nestedcomments-} | c:{ a { b } | w:x"},
  LexCase{"old comments nest in fpc", "(* a (* b *) c *) x", Fpc, "c:(* a (* b *) c *) | w:x"},
  LexCase{"old comments do not nest in delphi", "(* a (* b *) x", Delphi, "c:(* a (* b *) | w:x"},
  LexCase{"(*) opens a comment", "(*) x *) y", Fpc, "c:(*) x *) | w:y"},
  LexCase{"old-style directive", "(*$I+*) x", Fpc, "d:(*$I+*) | w:x"},
  LexCase{"line comment", "x // a { b\ny", Fpc, "w:x | c:// a { b | w:y"},
  LexCase{"string holding a brace", "s := '{';", Fpc, "w:s | y::= | s:'{' | y:;"},
  LexCase{"doubled quotes and codes glue", "'it''s'#13#$0A#%1010#&17^M'x' y", Fpc,
          "s:'it''s'#13#$0A#%1010#&17^M'x' | w:y"},
  LexCase{"^M after := is a character", "c := ^M;", Fpc, "w:c | y::= | s:^M | y:;"},
  LexCase{"^ after an identifier is the pointer", "p^.x := 1", Fpc, "w:p | y:^ | y:. | w:x | y::= | n:1"},
  LexCase{"^ in a type section is the pointer", "type P = ^M;", Fpc, "w:type | w:P | y:= | y:^ | w:M | y:;"},
  LexCase{"^ after a var colon is the pointer", "var p: ^M;", Fpc, "w:var | w:p | y:: | y:^ | w:M | y:;"},
  LexCase{"^M in a const section is a character", "const CR = ^M;", Fpc, "w:const | w:CR | y:= | s:^M | y:;"},
  LexCase{"& escapes a reserved word", "&begin := &17;", Fpc, "w:&begin | y::= | n:&17 | y:;"},
  LexCase{"range after an integer", "1..2", Fpc, "n:1 | y:.. | n:2"},
  LexCase{"reals and bases", "1.5e-3 2E7 $fF %101 7.x", Fpc, "n:1.5e-3 | n:2E7 | n:$fF | n:%101 | n:7 | y:. | w:x"},
  LexCase{"a bad exponent is refused", "x := 1e;", Fpc, "error"},
  LexCase{"two-character operators", "+= -= *= /= ** >< << >> .. @@ <> <= >= := ...", Fpc,
          "y:+= | y:-= | y:*= | y:/= | y:** | y:>< | y:<< | y:>> | y:.. | y:@@ | y:<> | y:<= | y:>= | y::= | y:..."},
  LexCase{"bracket digraphs", "a(.1.)", Fpc, "w:a | y:(. | n:1 | y:.)"},
  LexCase{"generics", "TList<TPair<K,V>>", Fpc, "w:TList | y:< | w:TPair | y:< | w:K | y:, | w:V | y:>>"},
  LexCase{"asm body kept whole", "asm mov eax, {end} 1 // end\n @@end: end;", Fpc,
          "w:asm | asm: mov eax, {end} 1 // end\n @@end:  | w:end | y:;"},
  LexCase{"text after the final end.", "end. {  'x", Fpc, "w:end | y:. | rest: {  'x"},
  LexCase{"end.. is no final end", "a[1..end]", Fpc, "w:a | y:[ | n:1 | y:.. | w:end | y:]"},
  LexCase{"unicode in strings and comments", "s := 'Grüße ☃'; { 😀 }", Fpc, "w:s | y::= | s:'Grüße ☃' | y:; | c:{ 😀 }"},
  LexCase{"unknown characters are kept", "a ? b", Fpc, "w:a | o:? | w:b"},
  LexCase{"unterminated brace comment", "x { never", Fpc, "error"},
  LexCase{"unterminated old comment", "x (* never", Fpc, "error"},
  LexCase{"unterminated nested comment", "{ a { b }", Fpc, "error"},
  LexCase{"unterminated string", "s := 'abc\n';", Fpc, "error"},
  LexCase{"unterminated asm", "asm mov eax, 1", Fpc, "error"},
  LexCase{"character code without digits", "s := #;", Fpc, "error"}
));
// clang-format on

TEST(FormatLexer, WordIdsIgnoreCaseAndEscapes) {
  // Lookup ignores case but needs the whole word, so "Beginning" is no reserved word.
  EXPECT_EQ(TorlPascalFormatLexer::WordId(u"BeGiN"), pwBegin);
  EXPECT_EQ(TorlPascalFormatLexer::WordId(u"cdecl"), pwCdecl);
  EXPECT_EQ(TorlPascalFormatLexer::WordId(u"Beginning"), pwNone);
  std::vector<TorlFormatToken> tokens;
  // A leading & turns a reserved word into a plain identifier, so "&End" gets pwNone while the
  // bare "End" after it is still pwEnd.
  ASSERT_TRUE(TorlPascalFormatLexer::Lex(u"&End End", TorlPascalMode::Fpc, tokens));
  EXPECT_EQ(tokens[0].Word, pwNone);
  EXPECT_EQ(tokens[1].Word, pwEnd);
}

TEST(FormatLexer, RefusalNamesTheLine) {
  std::vector<TorlFormatToken> tokens;
  QString error;
  EXPECT_FALSE(TorlPascalFormatLexer::Lex(u"a\r\nb\nc { open", TorlPascalMode::Fpc, tokens, &error));
  EXPECT_EQ(error, QStringLiteral("line 3: unterminated comment"));
}

} // namespace
