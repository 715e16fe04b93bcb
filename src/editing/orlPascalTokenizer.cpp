/*
 * Assigns a token kind to every byte of one line of FreePascal source. Between lines it carries an
 * int state holding an unclosed comment or directive, the nesting depth of brace comments and
 * whether an asm block is open. StyleLine unpacks that state into a TLineStyler, which calls
 * ContinueRange while a range is open and Token otherwise. Token dispatches to one scanning method
 * per token; each method fills the kinds of the bytes it consumed and advances I. TokenizeLine
 * groups runs of equal kinds into non-space tokens, and FirstReservedWord calls it line by line to
 * find the text's leading keyword. InProperty and OperandExpected are reset on every line.
 */
#include "editing/orlPascalTokenizer.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// Line state layout: bits 0-2 the open range, bit 3 inside an asm block, bits 4-11 the nesting depth
// of an open { } comment (FreePascal nests them). Every other bit is zero.
enum TRange : int {
  rgNone = 0,
  rgBraceComment = 1,
  // (* *) comments do not nest, so this range has no depth.
  rgParenComment = 2,
  // Directive ranges are {$ ... } and (*$ ... *) left open at the end of a line.
  rgBraceDirective = 3,
  rgParenDirective = 4
};
constexpr int RangeMask = 0x7;
constexpr int AsmBit = 0x8;
constexpr int DepthShift = 4;
constexpr int DepthMask = 0xFF;
// The depth has 8 bits in the state, so nesting saturates at 255 instead of spilling into other
// bits.
constexpr int MaxDepth = 255;

int MakeState(int range, bool inAsm, int depth) {
  // Only a brace comment stores its depth, so every other state has zero there, as IsValidState
  // requires; e.g. a brace comment nested twice inside asm gives 1 | 8 | 2<<4 = 0x29.
  return range | (inAsm ? AsmBit : 0) | ((range == rgBraceComment ? depth : 0) << DepthShift);
}

// Kept lowercase and sorted, as the static_assert below checks, because InList does a binary
// search on words that have already been lowered.
constexpr std::string_view ReservedWords[] = {
    "absolute",
    "abstract",
    "and",
    "array",
    "as",
    "asm",
    "assembler",
    "automated",
    "begin",
    "bitpacked",
    "case",
    "cdecl",
    "class",
    "compilerproc",
    "const",
    "constref",
    "constructor",
    "cppclass",
    "cppdecl",
    "deprecated",
    "destructor",
    "dispinterface",
    "div",
    "do",
    "downto",
    "dynamic",
    "else",
    "end",
    "except",
    "experimental",
    "export",
    "exports",
    "external",
    "file",
    "final",
    "finalization",
    "finally",
    "for",
    "forward",
    "function",
    "generic",
    "goto",
    "hardfloat",
    "helper",
    "if",
    "implementation",
    "in",
    "inherited",
    "initialization",
    "inline",
    "interface",
    "interrupt",
    "iocheck",
    "is",
    "label",
    "library",
    "mod",
    "ms_abi_cdecl",
    "ms_abi_default",
    "mwpascal",
    "nil",
    "noreturn",
    "nostackframe",
    "not",
    "objccategory",
    "objcclass",
    "objcprotocol",
    "object",
    "of",
    "oldfpccall",
    "on",
    "operator",
    "or",
    "otherwise",
    "out",
    "overload",
    "override",
    "packed",
    "pascal",
    "platform",
    "private",
    "procedure",
    "program",
    "property",
    "protected",
    "public",
    "published",
    "raise",
    "record",
    "register",
    "reintroduce",
    "repeat",
    "resourcestring",
    "safecall",
    "saveregisters",
    "sealed",
    "set",
    "shl",
    "shr",
    "softfloat",
    "specialize",
    "static",
    "stdcall",
    "strict",
    "string",
    "sysv_abi_cdecl",
    "sysv_abi_default",
    "then",
    "threadvar",
    "to",
    "try",
    "type",
    "unimplemented",
    "unit",
    "until",
    "uses",
    "var",
    "varargs",
    "vectorcall",
    "virtual",
    "weakexternal",
    "while",
    "winapi",
    "with",
    "xor",
};
// Words that are reserved only inside a property declaration (up to its ';').
constexpr std::string_view PropertyWords[] = {"default", "dispid",   "implements", "index", "nodefault",
                                              "read",    "readonly", "stored",     "write", "writeonly"};

bool IsIdentStart(unsigned char c) {
  // Bytes 0x80 and above count as identifier characters, so UTF-8 letters stay inside one word.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80;
}
bool IsIdentChar(unsigned char c) {
  return IsIdentStart(c) || (c >= '0' && c <= '9');
}
bool IsDigit(unsigned char c) {
  return c >= '0' && c <= '9';
}
bool IsHexDigit(unsigned char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool IsOctDigit(unsigned char c) {
  return c >= '0' && c <= '7';
}
bool IsBinDigit(unsigned char c) {
  return c == '0' || c == '1';
}
bool IsLetter(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Lower-cases an ASCII word into buf; false when it is too long or not ASCII (never a reserved word).
bool LowerWord(const char *word, int length, char *buf, int size) {
  // length >= size rejects a word that would fill the buffer; buf is not terminated, so callers
  // pass the length along.
  if (length <= 0 || length >= size) return false;
  for (int i = 0; i < length; ++i) {
    unsigned char c = static_cast<unsigned char>(word[i]);
    if (c >= 0x80) return false;
    buf[i] = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  }
  return true;
}

static_assert(std::is_sorted(std::begin(ReservedWords), std::end(ReservedWords)));
static_assert(std::is_sorted(std::begin(PropertyWords), std::end(PropertyWords)));

template <std::size_t N> bool InList(const std::string_view (&list)[N], std::string_view word) {
  return std::binary_search(std::begin(list), std::end(list), word);
}

} // namespace

bool TorlPascalTokenizer::IsValidState(int state) {
  if (state < 0) return false;
  const int range = state & RangeMask;
  const int depth = (state >> DepthShift) & DepthMask;
  if (range > rgParenDirective) return false;
  if (state & ~(RangeMask | AsmBit | (DepthMask << DepthShift))) return false;
  // Rejects any state StyleLine cannot return: negative, an unknown range, stray bits, or a depth
  // that does not fit the range (1 to 255 for a brace comment, 0 otherwise).
  return range == rgBraceComment ? depth >= 1 : depth == 0;
}

bool TorlPascalTokenizer::InComment(int state) {
  // An invalid state counts as neither inside a comment nor inside asm.
  return IsValidState(state) && (state & RangeMask) != rgNone;
}

bool TorlPascalTokenizer::InAsm(int state) {
  return IsValidState(state) && (state & AsmBit);
}

namespace {
// One line's walk: the position, the open range and what the tokens so far leave behind.
struct TLineStyler {
  const char *Text;
  // S gives unsigned access to the same bytes as Text, so comparisons against 0x80 and above work.
  const unsigned char *S;
  int Length;
  std::uint8_t *Kinds;
  int I = 0;
  int Range = rgNone;
  bool InAsm = false;
  int Depth = 0;
  bool InProperty = false;
  // Whether the previous significant token leaves room for a ^X character constant (an operand is
  // expected: after :=, (, [, ',', +, <>, or a string or character constant).
  bool OperandExpected = false;

  void Fill(int from, int to, TorlPascalTokenKind kind) {
    std::memset(Kinds + from, static_cast<int>(kind), static_cast<std::size_t>(to - from));
  }
  // Returns 0 past the end, so lookahead needs no bounds check; 0 matches none of the tests it
  // feeds.
  unsigned char At(int k) const { return k < Length ? S[k] : 0; }

  void ContinueRange();
  void Token();
  void Space();
  void OpenBrace();
  void OpenParenComment();
  void LineComment();
  void String();
  void Word();
  void AsmRun();
  void CharCode();
  void Number();
  void RadixNumber();
  void CaretChar();
  void Symbol();
};

// Continues an open comment or directive.
void TLineStyler::ContinueRange() {
  const int start = I;
  if (Range == rgBraceComment) {
    // Each { deepens and each } closes one level; the outermost } is styled as comment, and
    // scanning resumes after it.
    while (I < Length && Depth > 0) {
      if (S[I] == '{')
        Depth = std::min(Depth + 1, MaxDepth);
      else if (S[I] == '}')
        --Depth;
      ++I;
    }
    Fill(start, I, TorlPascalTokenKind::Comment);
    if (Depth == 0) Range = rgNone;
  } else if (Range == rgBraceDirective) {
    // A directive ends at its first }, with no nesting.
    while (I < Length && S[I] != '}')
      ++I;
    if (I < Length) {
      ++I;
      Range = rgNone;
    }
    Fill(start, I, TorlPascalTokenKind::Directive);
  } else {
    const auto kind =
        Range == rgParenDirective ? TorlPascalTokenKind::Directive : TorlPascalTokenKind::Comment;
    // (* *) ends at the first *); a lone * at the end of the line does not close it.
    while (I < Length && !(S[I] == '*' && I + 1 < Length && S[I + 1] == ')'))
      ++I;
    if (I < Length) {
      I += 2;
      Range = rgNone;
    }
    Fill(start, I, kind);
  }
}

// The token at I, chosen by its first characters.
void TLineStyler::Token() {
  // Order matters: comments, strings and words are tested first, and in asm every other byte goes
  // to AsmRun before number or ^ handling could claim it.
  const unsigned char c = S[I];
  const unsigned char next = At(I + 1);
  if (c <= ' ')
    Space();
  else if (c == '{')
    OpenBrace();
  else if (c == '(' && next == '*')
    OpenParenComment();
  else if (c == '/' && next == '/')
    LineComment();
  else if (c == '\'')
    String();
  else if (IsIdentStart(c) || (c == '&' && IsIdentStart(next)))
    Word();
  else if (InAsm)
    AsmRun();
  else if (c == '#')
    CharCode();
  else if (IsDigit(c))
    Number();
  else if ((c == '$' && IsHexDigit(next)) || (c == '&' && IsOctDigit(next)) || (c == '%' && IsBinDigit(next)))
    RadixNumber();
  else if (c == '^' && OperandExpected && IsLetter(next) && !(I + 2 < Length && IsIdentChar(S[I + 2])))
    CaretChar();
  else
    Symbol();
}

void TLineStyler::Space() {
  const int start = I;
  while (I < Length && S[I] <= ' ')
    ++I;
  Fill(start, I, TorlPascalTokenKind::Space);
}

void TLineStyler::OpenBrace() {
  if (At(I + 1) == '$') {
    Range = rgBraceDirective;
    Kinds[I++] = static_cast<std::uint8_t>(TorlPascalTokenKind::Directive);
  } else {
    Range = rgBraceComment;
    Depth = 1;
    Kinds[I++] = static_cast<std::uint8_t>(TorlPascalTokenKind::Comment);
  }
}

void TLineStyler::OpenParenComment() {
  // A directive needs the $ directly after (*.
  const bool directive = I + 2 < Length && S[I + 2] == '$';
  Range = directive ? rgParenDirective : rgParenComment;
  Fill(I, I + 2, directive ? TorlPascalTokenKind::Directive : TorlPascalTokenKind::Comment);
  I += 2;
}

void TLineStyler::LineComment() {
  // // runs to the end of the line and leaves no range open.
  Fill(I, Length, TorlPascalTokenKind::Comment);
  I = Length;
}

void TLineStyler::String() {
  const int start = I;
  ++I;
  while (I < Length) {
    if (S[I] == '\'') {
      // A doubled quote is an escaped quote, so 'it''s' is one token; an unterminated string stops
      // at the line end and carries no state.
      if (I + 1 < Length && S[I + 1] == '\'') {
        I += 2;
        continue;
      }
      ++I;
      break;
    }
    ++I;
  }
  Fill(start, I, InAsm ? TorlPascalTokenKind::Asm : TorlPascalTokenKind::String);
  OperandExpected = true;
}

// A word, &escaped or not; "asm" and "property" open their modes, "end" closes an asm block.
void TLineStyler::Word() {
  const int start = I;
  const bool escaped = S[I] == '&';
  I += escaped ? 1 : 0;
  const int wordStart = I;
  while (I < Length && IsIdentChar(S[I]))
    ++I;
  const int wordLength = I - wordStart;
  char buf[20];
  // Escaped words, non-ASCII words and words over 19 bytes are never reserved, so they stay
  // Identifier, or Asm inside asm.
  const bool lowered = !escaped && LowerWord(Text + wordStart, wordLength, buf, sizeof buf);
  const std::string_view w =
      lowered ? std::string_view(buf, static_cast<std::size_t>(wordLength)) : std::string_view();
  TorlPascalTokenKind kind = TorlPascalTokenKind::Identifier;
  if (InAsm) {
    kind = TorlPascalTokenKind::Asm;
    // Only end leaves asm, and it is styled Key rather than Asm.
    if (w == "end") {
      InAsm = false;
      kind = TorlPascalTokenKind::Key;
    }
  } else if (lowered && (InList(ReservedWords, w))) {
    kind = TorlPascalTokenKind::Key;
    // asm switches the following words to Asm until end; AsmBit carries this across lines.
    if (w == "asm")
      InAsm = true;
    else if (w == "property")
      InProperty = true;
  } else if (InProperty && lowered && InList(PropertyWords, w)) {
    kind = TorlPascalTokenKind::Key;
  }
  Fill(start, I, kind);
  // After a word an operand has just ended, so a following ^ is a pointer symbol.
  OperandExpected = false;
}

// Anything else in an asm block up to the next blank, word, string or comment.
void TLineStyler::AsmRun() {
  const int start = I;
  ++I;
  // Stops at anything that starts another token, so blanks, words, strings and comments keep their
  // own kinds.
  while (I < Length && S[I] > ' ' && !IsIdentStart(S[I]) && S[I] != '\'' && S[I] != '{' &&
         !(S[I] == '(' && I + 1 < Length && S[I + 1] == '*') &&
         !(S[I] == '/' && I + 1 < Length && S[I + 1] == '/'))
    ++I;
  Fill(start, I, TorlPascalTokenKind::Asm);
}

// #13, #$0A, #%1010, #&12; a lone # is a symbol.
void TLineStyler::CharCode() {
  const int start = I;
  ++I;
  bool (*digit)(unsigned char) = IsDigit;
  // The radix prefix is consumed only when a digit of that radix follows; e.g. #$0A reads 0A and
  // gives Char, while #$G reads no digits and keeps only # as a Symbol.
  if (I < Length && (S[I] == '$' || S[I] == '%' || S[I] == '&') && I + 1 < Length) {
    digit = S[I] == '$' ? IsHexDigit : S[I] == '%' ? IsBinDigit : IsOctDigit;
    if (digit(S[I + 1])) ++I;
  }
  const int digitsStart = I;
  while (I < Length && digit(S[I]))
    ++I;
  const bool digits = I > digitsStart;
  if (!digits) I = start + 1;
  Fill(start, I, digits ? TorlPascalTokenKind::Char : TorlPascalTokenKind::Symbol);
  OperandExpected = digits;
}

void TLineStyler::Number() {
  const int start = I;
  while (I < Length && IsDigit(S[I]))
    ++I;
  bool isFloat = false;
  // A dot is a decimal point only when a digit follows, so 1..5 stays Number, Symbol, Number.
  if (I + 1 < Length && S[I] == '.' && IsDigit(S[I + 1])) {
    isFloat = true;
    ++I;
    while (I < Length && IsDigit(S[I]))
      ++I;
  }
  // An exponent is taken only when digits follow its optional sign; in 2ex the e starts the next
  // token.
  if (I < Length && (S[I] == 'e' || S[I] == 'E')) {
    int j = I + 1;
    if (j < Length && (S[j] == '+' || S[j] == '-')) ++j;
    if (j < Length && IsDigit(S[j])) {
      isFloat = true;
      I = j;
      while (I < Length && IsDigit(S[I]))
        ++I;
    }
  }
  Fill(start, I, isFloat ? TorlPascalTokenKind::Float : TorlPascalTokenKind::Number);
  OperandExpected = false;
}

// $FF, &17, %101.
void TLineStyler::RadixNumber() {
  const int start = I;
  const unsigned char c = S[I];
  bool (*digit)(unsigned char) = c == '$' ? IsHexDigit : c == '&' ? IsOctDigit : IsBinDigit;
  ++I;
  while (I < Length && digit(S[I]))
    ++I;
  // Octal and binary share the Number kind; only hex gets its own kind.
  Fill(start, I, c == '$' ? TorlPascalTokenKind::Hex : TorlPascalTokenKind::Number);
  OperandExpected = false;
}

// ^M where an operand is expected: a control character.
void TLineStyler::CaretChar() {
  Fill(I, I + 2, TorlPascalTokenKind::Char);
  I += 2;
  OperandExpected = true;
}

// A symbol: two-character operators are kept together so that := and <> are recognised.
void TLineStyler::Symbol() {
  const unsigned char c = S[I];
  const unsigned char next = At(I + 1);
  int symbolLength = 1;
  // Compound assignments such as += and the ** operator are also kept as one two-byte symbol.
  if ((c == ':' && next == '=') || (c == '<' && (next == '>' || next == '=')) || (c == '>' && next == '=') ||
      (c == '.' && next == '.') || (c == '*' && next == '*') ||
      ((c == '+' || c == '-' || c == '*' || c == '/') && next == '='))
    symbolLength = 2;
  Fill(I, I + symbolLength, TorlPascalTokenKind::Symbol);
  I += symbolLength;
  // After "(" or ":=" a ^M is a character; after ")" or a lone "=" it is not.
  OperandExpected = symbolLength == 1 ? (c == '(' || c == '[' || c == ',' || c == '+')
                                      : ((c == ':' && next == '=') || (c == '<' && next == '>'));
  // The ; ends a property declaration, so its special words stop being keywords.
  if (c == ';') InProperty = false;
}
} // namespace

int TorlPascalTokenizer::StyleLine(const char *text, int length, int state, std::uint8_t *kinds) {
  // A state that fails IsValidState is replaced, so the fields unpacked below always hold an
  // accepted combination.
  if (!IsValidState(state)) state = InitialState;
  TLineStyler line{text, reinterpret_cast<const unsigned char *>(text), length, kinds};
  line.Range = state & RangeMask;
  line.InAsm = state & AsmBit;
  line.Depth = (state >> DepthShift) & DepthMask;
  while (line.I < length) {
    if (line.Range != rgNone)
      line.ContinueRange();
    else
      line.Token();
  }
  // InProperty and OperandExpected are not part of the returned state.
  return MakeState(line.Range, line.InAsm, line.Depth);
}

int TorlPascalTokenizer::TokenizeLine(const char *text, int length, int state,
                                      std::vector<TorlPascalToken> &tokens) {
  // The max guards against a negative length.
  std::vector<std::uint8_t> kinds(static_cast<std::size_t>(std::max(length, 0)));
  const int result = StyleLine(text, length, state, kinds.data());
  tokens.clear();
  int i = 0;
  while (i < length) {
    int j = i + 1;
    while (j < length && kinds[j] == kinds[i])
      ++j;
    // Space runs are dropped, and adjacent bytes of the same kind form one token, e.g. ");"
    // becomes a single Symbol token.
    if (kinds[i] != static_cast<std::uint8_t>(TorlPascalTokenKind::Space))
      tokens.push_back({i, j - i, static_cast<TorlPascalTokenKind>(kinds[i])});
    i = j;
  }
  return result;
}

QByteArray TorlPascalTokenizer::FirstReservedWord(const QByteArray &text) {
  int state = InitialState;
  std::vector<TorlPascalToken> tokens;
  qsizetype lineStart = 0;
  // Uses <= so the text after the last newline, even if empty, is also handled as a line.
  while (lineStart <= text.size()) {
    qsizetype lineEnd = text.indexOf('\n', lineStart);
    if (lineEnd < 0) lineEnd = text.size();
    qsizetype length = lineEnd - lineStart;
    // A CR before the LF is dropped.
    if (length > 0 && text.at(lineStart + length - 1) == '\r') --length;
    tokens.clear();
    state = TokenizeLine(text.constData() + lineStart, int(length), state, tokens);
    for (const TorlPascalToken &token : tokens) {
      // The first Key is returned lowercased; any token other than a comment or directive before
      // it means the text does not begin with a reserved word, and the result is empty.
      if (token.Kind == TorlPascalTokenKind::Key)
        return text.mid(lineStart + token.Start, token.Length).toLower();
      if (token.Kind != TorlPascalTokenKind::Comment && token.Kind != TorlPascalTokenKind::Directive)
        return QByteArray();
    }
    lineStart = lineEnd + 1;
  }
  return QByteArray();
}
