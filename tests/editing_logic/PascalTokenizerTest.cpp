/*
 * Tests the Pascal tokenizer, which splits one line at a time into kinds such as keyword,
 * identifier, string, comment, directive and assembler, and returns an end state for the next line
 * to start from. TokenizeLine yields tokens with a start and a length; StyleLine writes one kind
 * byte per character instead. The tests render tokens as kind[text] strings and check single
 * lines, states carried across lines, and invalid and deeply nested states. When they are
 * installed, the FreePascal run-time library and compiler sources are checked as well.
 */
#include "editing/orlPascalTokenizer.h"

#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using K = TorlPascalTokenKind;
using TTokens = std::vector<std::pair<K, std::string>>;

// Tokenizes line from the given state and pairs each token's kind with its text, cut out by Start
// and Length. endState, when given, receives the state for the next line. It may point at the
// variable passed as state, which chains lines in a loop.
TTokens Tokens(const std::string &line, int state = TorlPascalTokenizer::InitialState,
               int *endState = nullptr) {
  std::vector<TorlPascalToken> tokens;
  const int end =
      TorlPascalTokenizer::TokenizeLine(line.data(), static_cast<int>(line.size()), state, tokens);
  if (endState) *endState = end;
  TTokens result;
  for (const TorlPascalToken &t : tokens)
    result.emplace_back(t.Kind,
                        line.substr(static_cast<std::size_t>(t.Start), static_cast<std::size_t>(t.Length)));
  return result;
}

// Indexed by the enum's integer value, so this list must keep the order of TorlPascalTokenKind.
const char *KindName(K kind) {
  static const char *names[] = {"Space",   "Identifier", "Asm",    "String", "Symbol", "Key",
                                "Comment", "Directive",  "Number", "Float",  "Hex",    "Char"};
  return names[static_cast<int>(kind)];
}

// The expected lists contain no Space entries, so these cases require that blanks between tokens
// produce no tokens. The blank after each entry keeps neighbouring tokens apart in the compared
// string.
std::string Show(const TTokens &tokens) {
  std::string s;
  for (const auto &[kind, text] : tokens)
    s += std::string(KindName(kind)) + "[" + text + "] ";
  return s;
}

struct TSnippet {
  std::string Line;
  TTokens Expected;
};

} // namespace

TEST(PascalTokenizer, SnippetsGetTheRightKinds) {
  // Adjacent symbol characters join into one Symbol token, as in ); and ^;. A run of # constants
  // such as #13#$0A forms one Char token, and an & before a keyword makes it an identifier.
  const std::vector<TSnippet> cases = {
      {"begin x := 5; end;",
       {{K::Key, "begin"},
        {K::Identifier, "x"},
        {K::Symbol, ":="},
        {K::Number, "5"},
        {K::Symbol, ";"},
        {K::Key, "end"},
        {K::Symbol, ";"}}},
      {"BEGIN End", {{K::Key, "BEGIN"}, {K::Key, "End"}}},
      // Strings with doubled quotes and character constants in all radixes.
      {"s:='it''s'#13#$0A#%1010#&12'x';",
       {{K::Identifier, "s"},
        {K::Symbol, ":="},
        {K::String, "'it''s'"},
        {K::Char, "#13#$0A#%1010#&12"},
        {K::String, "'x'"},
        {K::Symbol, ";"}}},
      {"'unterminated { not a comment", {{K::String, "'unterminated { not a comment"}}},
      {"''", {{K::String, "''"}}},
      // Numbers of each kind; a range is not a float.
      {"$FF &17 %101 1.5e3 2 1e5 3E-2",
       {{K::Hex, "$FF"},
        {K::Number, "&17"},
        {K::Number, "%101"},
        {K::Float, "1.5e3"},
        {K::Number, "2"},
        {K::Float, "1e5"},
        {K::Float, "3E-2"}}},
      {"a[1..10]",
       {{K::Identifier, "a"},
        {K::Symbol, "["},
        {K::Number, "1"},
        {K::Symbol, ".."},
        {K::Number, "10"},
        {K::Symbol, "]"}}},
      {"x.y", {{K::Identifier, "x"}, {K::Symbol, "."}, {K::Identifier, "y"}}},
      {"1e", {{K::Number, "1"}, {K::Identifier, "e"}}},
      {"$ # &", {{K::Symbol, "$"}, {K::Symbol, "#"}, {K::Symbol, "&"}}},
      // ^M is a character constant where an operand is expected, a pointer symbol elsewhere.
      {"c := ^M;", {{K::Identifier, "c"}, {K::Symbol, ":="}, {K::Char, "^M"}, {K::Symbol, ";"}}},
      {"f(^A,^B)",
       {{K::Identifier, "f"},
        {K::Symbol, "("},
        {K::Char, "^A"},
        {K::Symbol, ","},
        {K::Char, "^B"},
        {K::Symbol, ")"}}},
      {"p := p^;", {{K::Identifier, "p"}, {K::Symbol, ":="}, {K::Identifier, "p"}, {K::Symbol, "^;"}}},
      {"P = ^T;",
       {{K::Identifier, "P"}, {K::Symbol, "="}, {K::Symbol, "^"}, {K::Identifier, "T"}, {K::Symbol, ";"}}},
      {"x := ^Integer",
       {{K::Identifier, "x"}, {K::Symbol, ":="}, {K::Symbol, "^"}, {K::Identifier, "Integer"}}},
      // Comments and directives.
      {"{$mode objfpc}{$H+} x", {{K::Directive, "{$mode objfpc}{$H+}"}, {K::Identifier, "x"}}},
      {"(*$I foo.inc*) x", {{K::Directive, "(*$I foo.inc*)"}, {K::Identifier, "x"}}},
      {"{ a { nested } still } x", {{K::Comment, "{ a { nested } still }"}, {K::Identifier, "x"}}},
      {"(* a { b *) x", {{K::Comment, "(* a { b *)"}, {K::Identifier, "x"}}},
      {"(*) still", {{K::Comment, "(*) still"}}},
      {"x // begin 'y'", {{K::Identifier, "x"}, {K::Comment, "// begin 'y'"}}},
      {"x / y", {{K::Identifier, "x"}, {K::Symbol, "/"}, {K::Identifier, "y"}}},
      // Directives of the language are reserved words; property specifiers only inside a property.
      {"strict private published", {{K::Key, "strict"}, {K::Key, "private"}, {K::Key, "published"}}},
      {"procedure P; virtual; abstract;",
       {{K::Key, "procedure"},
        {K::Identifier, "P"},
        {K::Symbol, ";"},
        {K::Key, "virtual"},
        {K::Symbol, ";"},
        {K::Key, "abstract"},
        {K::Symbol, ";"}}},
      {"property X: Integer read FX write SetX default 0;",
       {{K::Key, "property"},
        {K::Identifier, "X"},
        {K::Symbol, ":"},
        {K::Identifier, "Integer"},
        {K::Key, "read"},
        {K::Identifier, "FX"},
        {K::Key, "write"},
        {K::Identifier, "SetX"},
        {K::Key, "default"},
        {K::Number, "0"},
        {K::Symbol, ";"}}},
      {"Read(x); Write(y)",
       {{K::Identifier, "Read"},
        {K::Symbol, "("},
        {K::Identifier, "x"},
        {K::Symbol, ");"},
        {K::Identifier, "Write"},
        {K::Symbol, "("},
        {K::Identifier, "y"},
        {K::Symbol, ")"}}},
      {"&begin := 1", {{K::Identifier, "&begin"}, {K::Symbol, ":="}, {K::Number, "1"}}},
      {"Größe := 'ü'", {{K::Identifier, "Größe"}, {K::Symbol, ":="}, {K::String, "'ü'"}}},
      // An asm block: everything is assembler up to end, comments stay comments.
      {"asm mov eax, $10 { c } end;",
       {{K::Key, "asm"},
        {K::Asm, "mov"},
        {K::Asm, "eax,"},
        {K::Asm, "$10"},
        {K::Comment, "{ c }"},
        {K::Key, "end"},
        {K::Symbol, ";"}}},
      {"asm db 'end' end", {{K::Key, "asm"}, {K::Asm, "db"}, {K::Asm, "'end'"}, {K::Key, "end"}}},
  };
  // Every snippet starts from the initial state, so no case depends on another.
  for (const TSnippet &c : cases) {
    const TTokens actual = Tokens(c.Line);
    EXPECT_EQ(Show(actual), Show(c.Expected)) << "line: " << c.Line;
  }
}

TEST(PascalTokenizer, StateCarriesCommentsDirectivesAndAsmAcrossLines) {
  struct TCase {
    std::vector<std::string> Lines;
    TTokens LastLine;
  };
  // Each case feeds every line's end state into the next line and compares only the last line's
  // tokens.
  const std::vector<TCase> cases = {
      {{"x { open", "still } y"}, {{K::Comment, "still }"}, {K::Identifier, "y"}}},
      // Nesting survives the line end: the first } closes only the inner comment.
      {{"{ a { b", "} still", "} y"}, {{K::Comment, "}"}, {K::Identifier, "y"}}},
      {{"(* open {", "} *) y"}, {{K::Comment, "} *)"}, {K::Identifier, "y"}}},
      {{"{$ifdef", "X} y"}, {{K::Directive, "X}"}, {K::Identifier, "y"}}},
      {{"(*$ifdef", "X*) y"}, {{K::Directive, "X*)"}, {K::Identifier, "y"}}},
      {{"asm", "  mov eax, 1 // c", "end; x"}, {{K::Key, "end"}, {K::Symbol, ";"}, {K::Identifier, "x"}}},
      {{"asm", "  mov eax, 1"}, {{K::Asm, "mov"}, {K::Asm, "eax,"}, {K::Asm, "1"}}},
      {{"asm { open", "} mov"}, {{K::Comment, "}"}, {K::Asm, "mov"}}},
      // A string never continues on the next line.
      {{"s := 'open", "x"}, {{K::Identifier, "x"}}},
  };
  for (const TCase &c : cases) {
    int state = TorlPascalTokenizer::InitialState;
    TTokens last;
    for (const std::string &line : c.Lines) {
      last = Tokens(line, state, &state);
      // Each intermediate state must be valid, because an editor stores it with the line and
      // starts the next line from it.
      EXPECT_TRUE(TorlPascalTokenizer::IsValidState(state)) << line;
    }
    EXPECT_EQ(Show(last), Show(c.LastLine)) << "after: " << c.Lines.front();
  }
}

TEST(PascalTokenizer, InvalidStatesCountAsInitial) {
  // Each value fails IsValidState, yet a line started from it must tokenize as if from the initial
  // state and also end in the initial state.
  for (int state : {-1, 7, 0x1, 0x7FFFFFFF, 0x10000}) {
    EXPECT_FALSE(TorlPascalTokenizer::IsValidState(state)) << state;
    int end = 0;
    EXPECT_EQ(Show(Tokens("begin x", state, &end)), Show({{K::Key, "begin"}, {K::Identifier, "x"}}));
    EXPECT_EQ(end, TorlPascalTokenizer::InitialState);
  }
  // Deep nesting is capped and still valid; it unwinds one level per }.
  int state = TorlPascalTokenizer::InitialState;
  // Only the end state matters here. A thousand opening braces nest past the cap, and the state
  // must still be valid and inside a comment.
  Tokens(std::string(1000, '{'), state, &state);
  EXPECT_TRUE(TorlPascalTokenizer::IsValidState(state));
  EXPECT_TRUE(TorlPascalTokenizer::InComment(state));
}

// Every Pascal source of the compiler's run-time library and of the compiler itself tokenizes: every
// byte gets a kind and every line ends in a valid state.
TEST(PascalTokenizer, RealFreePascalSources) {
  const QStringList roots = {QStringLiteral("/usr/share/fpcsrc/3.2.2/rtl"),
                             QStringLiteral("/usr/share/fpcsrc/3.2.2/compiler")};
  // Skipped unless both source trees exist, so the test passes vacuously on machines without them.
  if (!QFileInfo::exists(roots[0]) || !QFileInfo::exists(roots[1]))
    GTEST_SKIP() << "FreePascal sources are not installed";
  int files = 0;
  long long lines = 0;
  int endingInComment = 0;
  std::vector<std::uint8_t> kinds;
  for (const QString &root : roots) {
    QDirIterator it(root, {QStringLiteral("*.pp"), QStringLiteral("*.pas"), QStringLiteral("*.inc")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
      const QByteArray data = file.readAll();
      ++files;
      int state = TorlPascalTokenizer::InitialState;
      qsizetype pos = 0;
      while (pos < data.size()) {
        qsizetype eol = pos;
        // A line ends at \n or \r. A \r\n pair is stepped over as one break further down, so it
        // does not produce an extra empty line.
        while (eol < data.size() && data[eol] != '\n' && data[eol] != '\r')
          ++eol;
        const int length = static_cast<int>(eol - pos);
        // 0xFF is preset because it is no valid kind, so any byte that StyleLine leaves unwritten
        // fails the range check below.
        kinds.assign(static_cast<std::size_t>(length), 0xFF);
        state = TorlPascalTokenizer::StyleLine(data.constData() + pos, length, state, kinds.data());
        ++lines;
        for (int k = 0; k < length; ++k)
          ASSERT_LT(kinds[static_cast<std::size_t>(k)], orlPascalTokenKindCount)
              << path.toStdString() << " line " << lines;
        ASSERT_TRUE(TorlPascalTokenizer::IsValidState(state)) << path.toStdString();
        pos = eol;
        if (pos < data.size() && data[pos] == '\r' && pos + 1 < data.size() && data[pos + 1] == '\n') ++pos;
        ++pos;
      }
      // Only the state after a file's last line is counted, because comments may span lines within
      // a file.
      if (TorlPascalTokenizer::InComment(state)) ++endingInComment;
    }
  }
  // Requiring more than a thousand files keeps the test from passing when the iterator finds only
  // a few sources.
  EXPECT_GT(files, 1000);
  // Comments balance in real code: a file left inside a comment points at a nesting or directive fault.
  EXPECT_LE(endingInComment, files / 100)
      << endingInComment << " of " << files << " files end inside a comment";
  // The counts go into the test report, so the share of files that end inside a comment can be
  // followed from run to run.
  RecordProperty("files", files);
  RecordProperty("endingInComment", endingInComment);
}
