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
  rgParenComment = 2,
  rgBraceDirective = 3,
  rgParenDirective = 4
};
constexpr int RangeMask = 0x7;
constexpr int AsmBit = 0x8;
constexpr int DepthShift = 4;
constexpr int DepthMask = 0xFF;
constexpr int MaxDepth = 255;

int MakeState(int range, bool inAsm, int depth) {
  return range | (inAsm ? AsmBit : 0) | ((range == rgBraceComment ? depth : 0) << DepthShift);
}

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

bool TorlPascalTokenizer::IsReservedWord(const char *word, int length) {
  char buf[20];
  if (!LowerWord(word, length, buf, sizeof buf)) return false;
  std::string_view w(buf, static_cast<std::size_t>(length));
  return InList(ReservedWords, w);
}

bool TorlPascalTokenizer::IsValidState(int state) {
  if (state < 0) return false;
  const int range = state & RangeMask;
  const int depth = (state >> DepthShift) & DepthMask;
  if (range > rgParenDirective) return false;
  if (state & ~(RangeMask | AsmBit | (DepthMask << DepthShift))) return false;
  return range == rgBraceComment ? depth >= 1 : depth == 0;
}

bool TorlPascalTokenizer::InComment(int state) {
  return IsValidState(state) && (state & RangeMask) != rgNone;
}

bool TorlPascalTokenizer::InAsm(int state) {
  return IsValidState(state) && (state & AsmBit);
}

int TorlPascalTokenizer::StyleLine(const char *text, int length, int state, std::uint8_t *kinds) {
  if (!IsValidState(state)) state = InitialState;
  int range = state & RangeMask;
  bool inAsm = state & AsmBit;
  int depth = (state >> DepthShift) & DepthMask;
  bool inProperty = false;
  // Whether the previous significant token leaves room for a ^X character constant (an operand is
  // expected: after :=, (, [, ',', +, <>, or a string or character constant).
  bool operandExpected = false;

  const auto *s = reinterpret_cast<const unsigned char *>(text);
  auto fill = [kinds](int from, int to, TorlPascalTokenKind kind) {
    std::memset(kinds + from, static_cast<int>(kind), static_cast<std::size_t>(to - from));
  };

  int i = 0;
  while (i < length) {
    // Continue an open comment or directive.
    if (range != rgNone) {
      const int start = i;
      if (range == rgBraceComment) {
        while (i < length && depth > 0) {
          if (s[i] == '{')
            depth = std::min(depth + 1, MaxDepth);
          else if (s[i] == '}')
            --depth;
          ++i;
        }
        fill(start, i, TorlPascalTokenKind::Comment);
        if (depth == 0) range = rgNone;
      } else if (range == rgBraceDirective) {
        while (i < length && s[i] != '}')
          ++i;
        if (i < length) {
          ++i;
          range = rgNone;
        }
        fill(start, i, TorlPascalTokenKind::Directive);
      } else {
        const auto kind =
            range == rgParenDirective ? TorlPascalTokenKind::Directive : TorlPascalTokenKind::Comment;
        while (i < length && !(s[i] == '*' && i + 1 < length && s[i + 1] == ')'))
          ++i;
        if (i < length) {
          i += 2;
          range = rgNone;
        }
        fill(start, i, kind);
      }
      continue;
    }

    const unsigned char c = s[i];
    const unsigned char next = i + 1 < length ? s[i + 1] : 0;
    const int start = i;

    if (c <= ' ') {
      while (i < length && s[i] <= ' ')
        ++i;
      fill(start, i, TorlPascalTokenKind::Space);
      continue;
    }
    if (c == '{') {
      if (next == '$') {
        range = rgBraceDirective;
        kinds[i++] = static_cast<std::uint8_t>(TorlPascalTokenKind::Directive);
      } else {
        range = rgBraceComment;
        depth = 1;
        kinds[i++] = static_cast<std::uint8_t>(TorlPascalTokenKind::Comment);
      }
      continue;
    }
    if (c == '(' && next == '*') {
      const bool directive = i + 2 < length && s[i + 2] == '$';
      range = directive ? rgParenDirective : rgParenComment;
      fill(i, i + 2, directive ? TorlPascalTokenKind::Directive : TorlPascalTokenKind::Comment);
      i += 2;
      continue;
    }
    if (c == '/' && next == '/') {
      fill(i, length, TorlPascalTokenKind::Comment);
      i = length;
      continue;
    }
    if (c == '\'') {
      ++i;
      while (i < length) {
        if (s[i] == '\'') {
          if (i + 1 < length && s[i + 1] == '\'') {
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        ++i;
      }
      fill(start, i, inAsm ? TorlPascalTokenKind::Asm : TorlPascalTokenKind::String);
      operandExpected = true;
      continue;
    }
    if (IsIdentStart(c) || (c == '&' && IsIdentStart(next))) {
      const bool escaped = c == '&';
      i += escaped ? 1 : 0;
      const int wordStart = i;
      while (i < length && IsIdentChar(s[i]))
        ++i;
      const char *word = text + wordStart;
      const int wordLength = i - wordStart;
      char buf[20];
      const bool lowered = !escaped && LowerWord(word, wordLength, buf, sizeof buf);
      const std::string_view w =
          lowered ? std::string_view(buf, static_cast<std::size_t>(wordLength)) : std::string_view();
      TorlPascalTokenKind kind = TorlPascalTokenKind::Identifier;
      if (inAsm) {
        kind = TorlPascalTokenKind::Asm;
        if (w == "end") {
          inAsm = false;
          kind = TorlPascalTokenKind::Key;
        }
      } else if (lowered && (InList(ReservedWords, w))) {
        kind = TorlPascalTokenKind::Key;
        if (w == "asm")
          inAsm = true;
        else if (w == "property")
          inProperty = true;
      } else if (inProperty && lowered && InList(PropertyWords, w)) {
        kind = TorlPascalTokenKind::Key;
      }
      fill(start, i, kind);
      operandExpected = false;
      continue;
    }
    if (inAsm) {
      // Anything else in an asm block up to the next blank, word, string or comment.
      ++i;
      while (i < length && s[i] > ' ' && !IsIdentStart(s[i]) && s[i] != '\'' && s[i] != '{' &&
             !(s[i] == '(' && i + 1 < length && s[i + 1] == '*') &&
             !(s[i] == '/' && i + 1 < length && s[i + 1] == '/'))
        ++i;
      fill(start, i, TorlPascalTokenKind::Asm);
      continue;
    }
    if (c == '#') {
      // #13, #$0A, #%1010, #&12; a lone # is a symbol.
      ++i;
      bool (*digit)(unsigned char) = IsDigit;
      if (i < length && (s[i] == '$' || s[i] == '%' || s[i] == '&') && i + 1 < length) {
        digit = s[i] == '$' ? IsHexDigit : s[i] == '%' ? IsBinDigit : IsOctDigit;
        if (digit(s[i + 1])) ++i;
      }
      const int digitsStart = i;
      while (i < length && digit(s[i]))
        ++i;
      const bool digits = i > digitsStart;
      if (!digits) i = start + 1;
      fill(start, i, digits ? TorlPascalTokenKind::Char : TorlPascalTokenKind::Symbol);
      operandExpected = digits;
      continue;
    }
    if (IsDigit(c)) {
      while (i < length && IsDigit(s[i]))
        ++i;
      bool isFloat = false;
      if (i + 1 < length && s[i] == '.' && IsDigit(s[i + 1])) {
        isFloat = true;
        ++i;
        while (i < length && IsDigit(s[i]))
          ++i;
      }
      if (i < length && (s[i] == 'e' || s[i] == 'E')) {
        int j = i + 1;
        if (j < length && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < length && IsDigit(s[j])) {
          isFloat = true;
          i = j;
          while (i < length && IsDigit(s[i]))
            ++i;
        }
      }
      fill(start, i, isFloat ? TorlPascalTokenKind::Float : TorlPascalTokenKind::Number);
      operandExpected = false;
      continue;
    }
    if ((c == '$' && IsHexDigit(next)) || (c == '&' && IsOctDigit(next)) || (c == '%' && IsBinDigit(next))) {
      bool (*digit)(unsigned char) = c == '$' ? IsHexDigit : c == '&' ? IsOctDigit : IsBinDigit;
      ++i;
      while (i < length && digit(s[i]))
        ++i;
      fill(start, i, c == '$' ? TorlPascalTokenKind::Hex : TorlPascalTokenKind::Number);
      operandExpected = false;
      continue;
    }
    if (c == '^' && operandExpected && IsLetter(next) && !(i + 2 < length && IsIdentChar(s[i + 2]))) {
      fill(i, i + 2, TorlPascalTokenKind::Char);
      i += 2;
      operandExpected = true;
      continue;
    }
    // A symbol: two-character operators are kept together so that := and <> are recognised.
    int symbolLength = 1;
    if ((c == ':' && next == '=') || (c == '<' && (next == '>' || next == '=')) ||
        (c == '>' && next == '=') || (c == '.' && next == '.') || (c == '*' && next == '*') ||
        ((c == '+' || c == '-' || c == '*' || c == '/') && next == '='))
      symbolLength = 2;
    fill(i, i + symbolLength, TorlPascalTokenKind::Symbol);
    i += symbolLength;
    operandExpected = symbolLength == 1 ? (c == '(' || c == '[' || c == ',' || c == '+')
                                        : ((c == ':' && next == '=') || (c == '<' && next == '>'));
    if (c == ';') inProperty = false;
  }
  return MakeState(range, inAsm, depth);
}

int TorlPascalTokenizer::TokenizeLine(const char *text, int length, int state,
                                      std::vector<TorlPascalToken> &tokens) {
  std::vector<std::uint8_t> kinds(static_cast<std::size_t>(std::max(length, 0)));
  const int result = StyleLine(text, length, state, kinds.data());
  tokens.clear();
  int i = 0;
  while (i < length) {
    int j = i + 1;
    while (j < length && kinds[j] == kinds[i])
      ++j;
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
  while (lineStart <= text.size()) {
    qsizetype lineEnd = text.indexOf('\n', lineStart);
    if (lineEnd < 0) lineEnd = text.size();
    qsizetype length = lineEnd - lineStart;
    if (length > 0 && text.at(lineStart + length - 1) == '\r') --length;
    tokens.clear();
    state = TokenizeLine(text.constData() + lineStart, int(length), state, tokens);
    for (const TorlPascalToken &token : tokens) {
      if (token.Kind == TorlPascalTokenKind::Key)
        return text.mid(lineStart + token.Start, token.Length).toLower();
      if (token.Kind != TorlPascalTokenKind::Comment && token.Kind != TorlPascalTokenKind::Directive)
        return QByteArray();
    }
    lineStart = lineEnd + 1;
  }
  return QByteArray();
}
