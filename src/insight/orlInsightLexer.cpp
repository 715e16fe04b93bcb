/*
 * Splits Object Pascal text into tokens, one per call to Next, keeping the offset, line and line
 * start as it goes, so each token gets a 0-based line and a column of FPos - FLineStart. Next
 * first loops over blanks and comments. It records each comment against the token that follows,
 * and returns a `{$...}` or `(*$...*)` block as a Directive token of its own. It then picks a
 * scanner by the first one or two characters: identifier, number, string or symbol. Identifiers
 * are matched against a static keyword table after ASCII lower-casing.
 */
#include "insight/orlInsightLexer.h"

#include <cstring>
#include <string_view>
#include <unordered_map>

namespace {

// Any Unicode letter or an underscore can start a name, but a digit cannot, so "1abc" lexes as the
// number 1 followed by the name abc.
bool IsIdentStart(QChar c) {
  return c.isLetter() || c == u'_';
}
// ASCII is checked by range first, so the common case avoids Qt's Unicode lookup, which is reached
// only for code units above 127.
bool IsIdentChar(QChar c) {
  const char16_t u = c.unicode();
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
         (u > 127 && c.isLetterOrNumber());
}
// Only ASCII digits count, so other Unicode digits never start or extend a number.
bool IsDigit(QChar c) {
  return c.unicode() >= '0' && c.unicode() <= '9';
}
bool IsHex(QChar c) {
  const char16_t u = c.unicode();
  return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

// Built once on first use; a function-local static is initialized only once even with concurrent
// callers. Keys are lower-case string literals, so the views stay valid for the whole run, and
// KeywordOf must lower-case a word before looking it up.
const std::unordered_map<std::string_view, TorlInsightKeyword> &KeywordTable() {
  static const std::unordered_map<std::string_view, TorlInsightKeyword> table = {
      {"absolute", kwAbsolute},
      {"abstract", kwAbstract},
      {"and", kwAnd},
      {"array", kwArray},
      {"as", kwAs},
      {"asm", kwAsm},
      {"automated", kwAutomated},
      {"begin", kwBegin},
      {"case", kwCase},
      {"class", kwClass},
      {"const", kwConst},
      {"constructor", kwConstructor},
      {"cppclass", kwCppclass},
      {"default", kwDefault},
      {"deprecated", kwDeprecated},
      {"destructor", kwDestructor},
      {"dispinterface", kwDispinterface},
      {"div", kwDiv},
      {"do", kwDo},
      {"downto", kwDownto},
      {"else", kwElse},
      {"end", kwEnd},
      {"except", kwExcept},
      {"experimental", kwExperimental},
      {"exports", kwExports},
      {"external", kwExternal},
      {"file", kwFile},
      {"finalization", kwFinalization},
      {"finally", kwFinally},
      {"for", kwFor},
      {"forward", kwForward},
      {"function", kwFunction},
      {"generic", kwGeneric},
      {"goto", kwGoto},
      {"helper", kwHelper},
      {"if", kwIf},
      {"implementation", kwImplementation},
      {"in", kwIn},
      {"inherited", kwInherited},
      {"initialization", kwInitialization},
      {"interface", kwInterface},
      {"is", kwIs},
      {"label", kwLabel},
      {"library", kwLibrary},
      {"mod", kwMod},
      {"nil", kwNil},
      {"not", kwNot},
      {"objcclass", kwObjcclass},
      {"objccategory", kwObjccategory},
      {"objcprotocol", kwObjcprotocol},
      {"object", kwObject},
      {"of", kwOf},
      {"operator", kwOperator},
      {"or", kwOr},
      {"out", kwOut},
      {"packed", kwPacked},
      {"platform", kwPlatform},
      {"private", kwPrivate},
      {"procedure", kwProcedure},
      {"program", kwProgram},
      {"property", kwProperty},
      {"protected", kwProtected},
      {"public", kwPublic},
      {"published", kwPublished},
      {"raise", kwRaise},
      {"record", kwRecord},
      {"repeat", kwRepeat},
      {"resourcestring", kwResourcestring},
      {"sealed", kwSealed},
      {"set", kwSet},
      {"shl", kwShl},
      {"shr", kwShr},
      {"specialize", kwSpecialize},
      {"strict", kwStrict},
      {"then", kwThen},
      {"threadvar", kwThreadvar},
      {"to", kwTo},
      {"try", kwTry},
      {"type", kwType},
      {"unimplemented", kwUnimplemented},
      {"unit", kwUnit},
      {"until", kwUntil},
      {"uses", kwUses},
      {"var", kwVar},
      {"while", kwWhile},
      {"with", kwWith},
      {"xor", kwXor},
      {"constref", kwConstref},
      {"package", kwPackage},
      {"otherwise", kwOtherwise},
  };
  return table;
}

} // namespace

// FData points into FText's own buffer and FSize is its length, so FText must stay declared before
// FData and FSize for this initialization order to hold; FText is never changed afterwards, so the
// pointer stays usable for the lexer's life.
TorlInsightLexer::TorlInsightLexer(const QString &text, quint8 file)
    : FText(text), FData(FText.constData()), FSize(int(FText.size())), FFile(file) {}

// Lengths outside 2..14 cannot be keywords: the longest entries, "resourcestring" and
// "initialization", have 14 letters, and the cap keeps the writes inside the 16-byte buffer. Any
// non-ASCII unit rejects the word; ASCII capitals are folded by adding 32, so "Begin" becomes
// "begin" and maps to kwBegin.
TorlInsightKeyword TorlInsightLexer::KeywordOf(const QChar *s, int length) {
  if (length < 2 || length > 14) return kwNone;
  char buffer[16];
  for (int i = 0; i < length; ++i) {
    char16_t u = s[i].unicode();
    if (u > 127) return kwNone;
    if (u >= 'A' && u <= 'Z') u = char16_t(u + 32);
    buffer[i] = char(u);
  }
  const auto &table = KeywordTable();
  const auto it = table.find(std::string_view(buffer, size_t(length)));
  return it == table.end() ? kwNone : it->second;
}

// The comment fields are reset first because the caller may reuse one token object across calls;
// Keyword stays kwNone for every kind but plain identifiers.
void TorlInsightLexer::Next(TorlInsightToken &token) {
  token.File = FFile;
  token.Comment = -1;
  token.CommentCount = 0;
  token.Keyword = kwNone;
  // Blanks and comments go before the token (the comments are kept for its documentation); a
  // directive is a token of its own.
  for (;;) {
    SkipBlanks();
    // The position is taken again after every skipped comment, so the token points at itself and
    // not at a comment before it.
    token.Line = FLine;
    token.Column = FPos - FLineStart;
    token.Start = FPos;
    // FPos stays at FSize, so every later call also returns an Eof of length 0.
    if (FPos >= FSize) {
      token.Kind = TorlInsightTokenKind::Eof;
      token.Length = 0;
      return;
    }
    const QChar c = FData[FPos];
    const QChar n = FPos + 1 < FSize ? FData[FPos + 1] : QChar();
    // Only `(` followed by `*` opens a comment; a lone `(` and `(.` fall through to ScanSymbol.
    if (c == u'{' || (c == u'(' && n == u'*')) {
      // A directive is returned at once as the token; a plain comment is kept and the loop goes on
      // to look for the real token.
      if (ScanBlockComment(token)) return;
    } else if (c == u'/' && n == u'/') {
      ScanLineComment(token);
    } else {
      break;
    }
  }
  // Recorded before scanning, so comments met on the next call can tell whether they share a line
  // with this token (SameLineAsPrevious).
  FLastTokenLine = FLine;
  const QChar c = FData[FPos];
  const QChar n = FPos + 1 < FSize ? FData[FPos + 1] : QChar();
  // A `&` before a letter escapes a keyword used as a name. `&` or `%` before a digit, or `$`
  // before a hex digit, starts a prefixed number, as in `$FF` or `%101`.
  if (IsIdentStart(c) || (c == u'&' && IsIdentStart(n)))
    ScanIdentifier(token);
  else if (IsDigit(c) || (c == u'$' && IsHex(n)) || ((c == u'%' || c == u'&') && IsDigit(n)))
    ScanNumber(token);
  else if (c == u'\'' || c == u'#')
    ScanString(token);
  else
    ScanSymbol(token);
}

void TorlInsightLexer::SkipBlanks() {
  while (FPos < FSize) {
    const char16_t c = FData[FPos].unicode();
    // Each newline bumps the line count and moves the line start, so `\r\n` counts once, because
    // the `\r` is just a blank.
    if (c == '\n')
      NewLine(FPos);
    else if (c != ' ' && c != '\t' && c != '\r' && c != '\f' && c != 0xFEFF && c != '\v' && c != 0)
      break;
    ++FPos;
  }
}

// Comments pile up in FComments in text order. The token gets the index of the first one before it
// and a count, so a token after two comments has Comment = k and CommentCount = 2, covering
// FComments[k] and FComments[k+1].
void TorlInsightLexer::KeepComment(TorlInsightToken &token, int startLine, int start, int length) {
  TorlInsightComment comment;
  comment.StartLine = startLine;
  // By now the scanner has passed the comment, so FLine is the line it ends on.
  comment.EndLine = FLine;
  comment.Start = start;
  comment.Length = length;
  // FLastTokenLine starts at -1, so a comment before the first token is never treated as trailing.
  comment.SameLineAsPrevious = startLine == FLastTokenLine;
  FComments.push_back(comment);
  if (token.Comment < 0) token.Comment = int(FComments.size()) - 1;
  ++token.CommentCount;
}

// The comment ends at the first closer of its own kind, with no nesting: `{` closes at `}` and
// `(*` at `*)`, so `{ a (* b }` ends at the brace.
bool TorlInsightLexer::ScanBlockComment(TorlInsightToken &token) {
  const bool brace = FData[FPos] == u'{';
  const int open = brace ? 1 : 2;
  const bool directive = FPos + open < FSize && FData[FPos + open] == u'$';
  const int startLine = FLine;
  int p = FPos + open;
  int end = -1;
  while (p < FSize) {
    const QChar ch = FData[p];
    // Newlines inside the comment are still counted, so later tokens keep the right line.
    if (ch == u'\n')
      NewLine(p);
    else if (brace ? ch == u'}' : (ch == u'*' && p + 1 < FSize && FData[p + 1] == u')')) {
      end = p;
      break;
    }
    ++p;
  }
  // For a directive the `$` is left out, so `{$ifdef X}` yields the text "ifdef X"; an unclosed
  // comment or directive runs to the end of the text.
  const int textStart = FPos + open + (directive ? 1 : 0);
  const int textEnd = end < 0 ? FSize : end;
  FPos = end < 0 ? FSize : end + (brace ? 1 : 2);
  if (directive) {
    token.Kind = TorlInsightTokenKind::Directive;
    // Start and Length describe the inner text, while Line and Column stay at the opening
    // delimiter as set in Next.
    token.Start = textStart;
    token.Length = textEnd - textStart;
    return true;
  }
  KeepComment(token, startLine, textStart, textEnd - textStart);
  return false;
}

// Stops before the newline so SkipBlanks counts it; the kept text leaves out the two slashes.
void TorlInsightLexer::ScanLineComment(TorlInsightToken &token) {
  int p = FPos + 2;
  while (p < FSize && FData[p] != u'\n')
    ++p;
  KeepComment(token, FLine, FPos + 2, p - FPos - 2);
  FPos = p;
}

void TorlInsightLexer::ScanIdentifier(TorlInsightToken &token) {
  token.Kind = TorlInsightTokenKind::Identifier;
  if (FData[FPos] == u'&') { // &begin: a keyword used as a name
    ++FPos;
    // Start and Column move past the `&`, so the token's text is the bare name, and Keyword stays
    // kwNone, so the parser takes it as a name.
    token.Start = FPos;
    token.Column = FPos - FLineStart;
    while (FPos < FSize && IsIdentChar(FData[FPos]))
      ++FPos;
    token.Length = FPos - token.Start;
    return;
  }
  const int start = FPos++;
  while (FPos < FSize && IsIdentChar(FData[FPos]))
    ++FPos;
  token.Length = FPos - start;
  token.Keyword = KeywordOf(FData + start, token.Length);
}

void TorlInsightLexer::SkipDigits() {
  while (FPos < FSize && IsDigit(FData[FPos]))
    ++FPos;
}

// Prefixed numbers take hex digits only. Decimal ones take a fraction only when a digit follows
// the dot, so `1..5` lexes as 1, `..`, 5. An exponent is taken only when a digit follows `e` and
// its optional sign, so "1.5e-3" is one token of length 6, while in "2e" the `e` is left for the
// next token.
void TorlInsightLexer::ScanNumber(TorlInsightToken &token) {
  const int start = FPos;
  const QChar c = FData[FPos++];
  if (c == u'$' || c == u'%' || c == u'&') {
    while (FPos < FSize && IsHex(FData[FPos]))
      ++FPos;
  } else {
    SkipDigits();
    if (FPos + 1 < FSize && FData[FPos] == u'.' && IsDigit(FData[FPos + 1])) {
      ++FPos;
      SkipDigits();
    }
    if (FPos < FSize && (FData[FPos] == u'e' || FData[FPos] == u'E')) {
      int p = FPos + 1;
      if (p < FSize && (FData[p] == u'+' || FData[p] == u'-')) ++p;
      if (p < FSize && IsDigit(FData[p])) {
        FPos = p;
        SkipDigits();
      }
    }
  }
  token.Kind = TorlInsightTokenKind::Number;
  token.Length = FPos - start;
}

// A string: quoted parts and #codes glued together; an unclosed quote ends at the line's end.
void TorlInsightLexer::ScanString(TorlInsightToken &token) {
  const int start = FPos;
  // Quoted parts and `#` codes are read in turn until something else follows, so `'a'#13#10'b'` is
  // one token; `#$0D` takes hex digits after the `$`.
  while (FPos < FSize) {
    if (FData[FPos] == u'\'') {
      ++FPos;
      while (FPos < FSize && FData[FPos] != u'\n') {
        if (FData[FPos] == u'\'') {
          // A doubled quote inside a string is an escaped quote, not its end, so `'it''s'` is one
          // part.
          if (FPos + 1 < FSize && FData[FPos + 1] == u'\'') {
            FPos += 2;
            continue;
          }
          break;
        }
        ++FPos;
      }
      // The closing quote is consumed only when present; an unclosed part stops at the newline,
      // which is left for SkipBlanks.
      if (FPos < FSize && FData[FPos] == u'\'') ++FPos;
    } else if (FData[FPos] == u'#') {
      ++FPos;
      if (FPos < FSize && FData[FPos] == u'$') ++FPos;
      while (FPos < FSize && IsHex(FData[FPos]))
        ++FPos;
    } else {
      break;
    }
  }
  token.Kind = TorlInsightTokenKind::String;
  token.Length = FPos - start;
}

// Reads one character, or two for the pairs `:=`, `..`, `<=`, `<>`, `>=`, `(.`, `.)`, `**` and the
// compound assignments `+=`, `-=`, `*=` and `/=`. So `a:=b` gives `:=` of length 2, while `<<`
// stays two one-character symbols.
void TorlInsightLexer::ScanSymbol(TorlInsightToken &token) {
  const int start = FPos;
  const QChar c = FData[FPos++];
  token.Kind = TorlInsightTokenKind::Symbol;
  if (FPos < FSize) {
    const QChar d = FData[FPos];
    if ((c == u':' && d == u'=') || (c == u'.' && d == u'.') || (c == u'<' && (d == u'=' || d == u'>')) ||
        (c == u'>' && d == u'=') || (c == u'(' && d == u'.') || (c == u'.' && d == u')') ||
        (c == u'*' && d == u'*') || ((c == u'+' || c == u'-' || c == u'*' || c == u'/') && d == u'='))
      ++FPos;
  }
  token.Length = FPos - start;
}
