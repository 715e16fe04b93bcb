/*
 * Turns Object Pascal source into format tokens, each with its start, length and kind, the blanks
 * and line breaks before it, and for words a keyword id. Lex checks the size and runs a Scanner,
 * whose Run loop skips blanks and lets ScanToken choose a token by its first characters. It stores
 * the token, lets a directive switch comment nesting, and lets Track update the context that
 * decides how a caret is read. An asm body becomes one token up to its end, and everything after
 * the final "end." becomes one trailing token. Keywords are found through a hash table built once
 * from WordTable.
 */
#include "formatter/orlPascalFormatLexer.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

// Pairs a keyword, spelled in lower case, with its id; WordSlots hashes these entries into its
// table.
struct WordEntry {
  std::u16string_view Text;
  std::uint16_t Id;
};

// clang-format off
const WordEntry WordTable[] = {
  {u"and", pwAnd}, {u"array", pwArray}, {u"as", pwAs}, {u"asm", pwAsm}, {u"begin", pwBegin},
  {u"bitpacked", pwBitpacked}, {u"case", pwCase}, {u"class", pwClass}, {u"const", pwConst},
  {u"constructor", pwConstructor}, {u"destructor", pwDestructor}, {u"dispinterface", pwDispinterface},
  {u"div", pwDiv}, {u"do", pwDo}, {u"downto", pwDownto}, {u"else", pwElse}, {u"end", pwEnd},
  {u"except", pwExcept}, {u"exports", pwExports}, {u"file", pwFile}, {u"finalization", pwFinalization},
  {u"finally", pwFinally}, {u"for", pwFor}, {u"function", pwFunction}, {u"generic", pwGeneric},
  {u"goto", pwGoto}, {u"if", pwIf}, {u"implementation", pwImplementation}, {u"in", pwIn},
  {u"inherited", pwInherited}, {u"initialization", pwInitialization}, {u"inline", pwInline},
  {u"interface", pwInterface}, {u"is", pwIs}, {u"label", pwLabel}, {u"library", pwLibrary},
  {u"mod", pwMod}, {u"nil", pwNil}, {u"not", pwNot}, {u"object", pwObject}, {u"of", pwOf},
  {u"operator", pwOperator}, {u"or", pwOr}, {u"out", pwOut}, {u"packed", pwPacked},
  {u"procedure", pwProcedure}, {u"program", pwProgram}, {u"property", pwProperty}, {u"raise", pwRaise},
  {u"record", pwRecord}, {u"repeat", pwRepeat}, {u"resourcestring", pwResourcestring}, {u"set", pwSet},
  {u"shl", pwShl}, {u"shr", pwShr}, {u"specialize", pwSpecialize}, {u"string", pwString},
  {u"then", pwThen}, {u"threadvar", pwThreadvar}, {u"to", pwTo}, {u"try", pwTry}, {u"type", pwType},
  {u"unit", pwUnit}, {u"until", pwUntil}, {u"uses", pwUses}, {u"var", pwVar}, {u"while", pwWhile},
  {u"with", pwWith}, {u"xor", pwXor},
  {u"private", pwPrivate}, {u"protected", pwProtected}, {u"public", pwPublic},
  {u"published", pwPublished}, {u"strict", pwStrict}, {u"automated", pwAutomated},
  {u"on", pwOn}, {u"otherwise", pwOtherwise}, {u"helper", pwHelper}, {u"sealed", pwSealed},
  {u"abstract", pwAbstract}, {u"assembler", pwAssembler}, {u"cdecl", pwCdecl}, {u"cppdecl", pwCppdecl},
  {u"cvar", pwCvar}, {u"default", pwDefault}, {u"deprecated", pwDeprecated}, {u"dispid", pwDispid},
  {u"dynamic", pwDynamic}, {u"experimental", pwExperimental}, {u"export", pwExport},
  {u"external", pwExternal}, {u"far", pwFar}, {u"far16", pwFar16}, {u"final", pwFinal},
  {u"forward", pwForward}, {u"hardfloat", pwHardfloat}, {u"index", pwIndex}, {u"interrupt", pwInterrupt},
  {u"iocheck", pwIocheck}, {u"local", pwLocal}, {u"message", pwMessage}, {u"mwpascal", pwMwpascal},
  {u"name", pwName}, {u"near", pwNear}, {u"nodefault", pwNodefault}, {u"noreturn", pwNoreturn},
  {u"nostackframe", pwNostackframe}, {u"oldfpccall", pwOldfpccall}, {u"overload", pwOverload},
  {u"override", pwOverride}, {u"pascal", pwPascal}, {u"platform", pwPlatform}, {u"register", pwRegister},
  {u"reintroduce", pwReintroduce}, {u"safecall", pwSafecall}, {u"saveregisters", pwSaveregisters},
  {u"softfloat", pwSoftfloat}, {u"static", pwStatic}, {u"stdcall", pwStdcall}, {u"syscall", pwSyscall},
  {u"unimplemented", pwUnimplemented}, {u"varargs", pwVarargs}, {u"vectorcall", pwVectorcall},
  {u"virtual", pwVirtual}, {u"weakexternal", pwWeakexternal}, {u"winapi", pwWinapi},
  {u"ms_abi_default", pwMsAbiDefault}, {u"ms_abi_cdecl", pwMsAbiCdecl},
  {u"sysv_abi_default", pwSysvAbiDefault}, {u"sysv_abi_cdecl", pwSysvAbiCdecl},
  {u"compilerproc", pwCompilerproc}, {u"internproc", pwInternproc}, {u"enumerator", pwEnumerator},
};
// clang-format on

// The words in a small open-addressed table keyed by a hash of their lower-case letters: looking a word
// up is the lexer's most frequent operation.
struct WordSlot {
  // Sixteen characters hold the longest entry, "sysv_abi_default", and WordId rejects longer words
  // before looking. The text has no terminator: Length bounds it, and a Length of 0 marks a free
  // slot.
  char16_t Text[16];
  std::uint8_t Length = 0;
  std::uint16_t Id = pwNone;
};
// The size is a power of two, so "& (WordTableSize - 1)" reduces a hash to a slot. With far fewer
// words than slots, every probe sequence reaches a free slot.
constexpr unsigned WordTableSize = 1024;

// Multiplies by 31 and adds the character, wrapping in unsigned arithmetic. For "do", seeded with
// its length 2: 2*31+100 = 162, then 162*31+111 = 5133, and 5133 & 1023 = 13 is its first slot.
inline unsigned WordHash(unsigned h, char16_t c) {
  return h * 31u + c;
}

const WordSlot *WordSlots() {
  // The table is built once, on the first call, by linear probing: when a slot is taken, the word
  // moves to the next slot, wrapping at the end.
  static const std::vector<WordSlot> table = [] {
    std::vector<WordSlot> t(WordTableSize);
    for (const WordEntry &e : WordTable) {
      // Seeded with the length exactly as WordId seeds its hash; if the two differ, lookups miss.
      unsigned h = unsigned(e.Text.size());
      for (char16_t c : e.Text)
        h = WordHash(h, c);
      unsigned k = h & (WordTableSize - 1);
      while (t[k].Length)
        k = (k + 1) & (WordTableSize - 1);
      std::copy(e.Text.begin(), e.Text.end(), t[k].Text);
      t[k].Length = std::uint8_t(e.Text.size());
      t[k].Id = e.Id;
    }
    return t;
  }();
  return table.data();
}

// Accepts ASCII letters and underscore only. Any other character, non-ASCII letters included,
// falls through ScanToken to ScanSymbol and becomes Other.
inline bool IsLetter(char16_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
inline bool IsDigit(char16_t c) {
  return c >= '0' && c <= '9';
}
inline bool IsWordChar(char16_t c) {
  return IsLetter(c) || IsDigit(c);
}
inline bool IsHex(char16_t c) {
  return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
inline bool IsOctal(char16_t c) {
  return c >= '0' && c <= '7';
}
inline bool IsBinary(char16_t c) {
  return c == '0' || c == '1';
}
inline bool IsLineBreak(char16_t c) {
  return c == '\n' || c == '\r';
}
// Lowers ASCII letters only; WordId rejects anything above 127 before calling it.
inline char16_t Lower(char16_t c) {
  return (c >= 'A' && c <= 'Z') ? char16_t(c + 32) : c;
}

// Only s is lowered, so the third argument must already be lower case. Unequal lengths answer
// false at once.
bool SameWordNoCase(const char16_t *s, qsizetype n, std::u16string_view lower) {
  if (n != qsizetype(lower.size())) return false;
  for (qsizetype k = 0; k < n; ++k)
    if (Lower(s[k]) != lower[k]) return false;
  return true;
}

// Reads one text front to back into the caller's token vector; the text behind S must outlive the
// scanner.
class Scanner {
public:
  // Comment nesting starts from the default mode and afterwards changes only through
  // ApplyDirective.
  Scanner(QStringView text, TorlPascalMode mode, std::vector<TorlFormatToken> &tokens)
      : S(reinterpret_cast<const char16_t *>(text.utf16())), N(text.size()), Tokens(tokens),
        Nested(TorlPascalFormatLexer::NestsComments(mode)) {}

  bool Run(QString *error);

private:
  const char16_t *S;
  qsizetype N;
  std::vector<TorlFormatToken> &Tokens;
  bool Nested;
  QString Error;
  // A character index, which Run turns into a line number with LineOf only when it reports a
  // failure.
  qsizetype ErrorAt = 0;

  // What the compiler's scanner looks back at to read a ^: the last token and whether a type is
  // being read (the type section, or a type after a colon in a var or const section).
  bool LastIsOperand = false;
  // Bracket depth: ( [ and (. raise it, ) ] and .) lower it, never below zero. Sections and colons
  // are tracked only at depth 0, so a colon in a parameter list does not count.
  int Depth = 0;
  int Section = 0; // 0 none, 1 type, 2 var/const
  bool AfterColon = false;
  // The one-character symbol of the last token, or 0 after anything else, two-character symbols
  // included.
  char16_t LastSymbol = 0;
  std::uint16_t LastWord = pwNone;

  // Records the place and the reason and answers false, so a caller can return its result
  // directly.
  bool Fail(qsizetype at, const QString &why) {
    ErrorAt = at;
    Error = why;
    return false;
  }
  bool ScanBrace(qsizetype from, qsizetype &end);
  bool ScanOldComment(qsizetype from, qsizetype &end);
  bool ScanString(qsizetype from, qsizetype &end);
  bool ScanAsm(qsizetype from, qsizetype &end);
  void ApplyDirective(qsizetype start, qsizetype end);
  void Track(const TorlFormatToken &t);
  int SkipBlanks(qsizetype &i) const;
  bool ScanToken(qsizetype i, qsizetype &end, TorlFormatToken &t, bool &finalEnd);
  void ScanWord(qsizetype i, qsizetype &end, TorlFormatToken &t, bool &finalEnd) const;
  bool ScanNumber(qsizetype i, qsizetype &end);
  void ScanSymbol(qsizetype i, qsizetype &end, TorlFormatToken &t) const;
  void FinalDot(qsizetype i, qsizetype j);
  int LineOf(qsizetype at) const {
    int line = 1;
    for (qsizetype k = 0; k < at && k < N; ++k)
      if (S[k] == '\n' || (S[k] == '\r' && (k + 1 >= N || S[k + 1] != '\n'))) ++line;
    return line;
  }
};

// from points at '{', and end becomes one past the closing '}'. Without nesting, the first '}'
// closes the comment. With nesting, each '{' needs its own '}', so "{ a { b } }" ends only after
// the second brace.
bool Scanner::ScanBrace(qsizetype from, qsizetype &end) {
  int level = 1;
  for (qsizetype j = from + 1; j < N; ++j) {
    const char16_t c = S[j];
    if (c == '{') {
      if (Nested) ++level;
    } else if (c == '}') {
      if (--level == 0 || !Nested) {
        end = j + 1;
        return true;
      }
    }
  }
  return Fail(from, QStringLiteral("unterminated comment"));
}

// The compiler's reading of (* *): with nesting a further "(*" opens a level, and "(*)" closes one.
bool Scanner::ScanOldComment(qsizetype from, qsizetype &end) {
  int level = 1;
  // found tracks the last characters: 1 after '*', 3 after '(', and 4 after "(*". A new level
  // counts only once the next character shows it is not "(*)".
  int found = 0;
  auto inc = [this, &level] { level = Nested ? level + 1 : 1; };
  // Scanning starts after the opening "(*", so in a text beginning "(*)" that ')' does not close
  // the comment.
  for (qsizetype j = from + 2; j < N; ++j) {
    const char16_t c = S[j];
    if (c == '*') {
      // A '(' then '*' is a possible new level, held in state 4 until the next character decides.
      if (found == 3) {
        found = 4;
      } else {
        if (found == 4) inc();
        found = 1;
      }
    } else if (c == ')') {
      // Both "*)" and "(*)" close a level; without nesting either one ends the comment. With
      // nesting, "(* a (* b *) c *)" reaches level 2 at the space after the inner "(*", drops to 1
      // at the first "*)" and ends at the second.
      if (found == 1 || found == 4) {
        level = Nested ? level - 1 : 0;
        if (level == 0) {
          end = j + 1;
          return true;
        }
      }
      found = 0;
    } else if (c == '(') {
      if (found == 4) inc();
      found = 3;
    } else {
      if (found == 4) inc();
      found = 0;
    }
  }
  return Fail(from, QStringLiteral("unterminated comment"));
}

// A string constant: quoted parts, #codes and ^letters glued together.
bool Scanner::ScanString(qsizetype j, qsizetype &end) {
  // "'it''s'#10" reads the quoted part, with its doubled quote as one escaped quote, up to index
  // 7, then the code #10 up to index 10. The loop stops at the first character that starts no
  // part.
  const qsizetype start = j;
  for (;;) {
    if (j >= N) break;
    const char16_t c = S[j];
    if (c == '\'') {
      ++j;
      for (;;) {
        // A quoted part may not run past its line or the text, and the error points at the
        // string's start.
        if (j >= N || IsLineBreak(S[j])) return Fail(start, QStringLiteral("unterminated string"));
        if (S[j] == '\'') {
          if (j + 1 < N && S[j + 1] == '\'') {
            j += 2;
            continue;
          }
          ++j;
          break;
        }
        ++j;
      }
    } else if (c == '#') {
      ++j;
      qsizetype digits = j;
      // # is followed by $ and hex digits, & and octal, % and binary, or plain decimal digits.
      // Without a digit, as in "#$", the string is rejected.
      if (j < N && S[j] == '$') {
        digits = ++j;
        while (j < N && IsHex(S[j]))
          ++j;
      } else if (j < N && S[j] == '&') {
        digits = ++j;
        while (j < N && IsOctal(S[j]))
          ++j;
      } else if (j < N && S[j] == '%') {
        digits = ++j;
        while (j < N && IsBinary(S[j]))
          ++j;
      } else {
        while (j < N && IsDigit(S[j]))
          ++j;
      }
      if (j == digits) return Fail(start, QStringLiteral("malformed character code"));
    } else if (c == '^') {
      // ^ takes the next character, whatever it is, unless that is a line break or the end of the
      // text. A surrogate pair counts as one character.
      if (j + 1 >= N || IsLineBreak(S[j + 1]))
        return Fail(start, QStringLiteral("malformed control character"));
      j += 2;
      if (QChar::isHighSurrogate(S[j - 1]) && j < N && QChar::isLowSurrogate(S[j])) ++j;
    } else {
      break;
    }
  }
  end = j;
  return true;
}

// The body of an asm block up to its "end": comments are skipped as the compiler does, quoted text too.
bool Scanner::ScanAsm(qsizetype from, qsizetype &end) {
  // from is just past the asm word, and end becomes the start of the closing "end", so Run then
  // scans that word as an ordinary token.
  qsizetype j = from;
  while (j < N) {
    const char16_t c = S[j];
    if (c == '{') {
      // ScanBrace takes j by value as its start and writes the comment's end back into j. An
      // unterminated comment fails the whole scan.
      if (!ScanBrace(j, j)) return false;
    } else if (c == '(' && j + 1 < N && S[j + 1] == '*') {
      if (!ScanOldComment(j, j)) return false;
    } else if (c == '/' && j + 1 < N && S[j + 1] == '/') {
      while (j < N && !IsLineBreak(S[j]))
        ++j;
    } else if (c == '\'' || c == '"') {
      // Quoted text ends at its matching quote or, without an error, at a line break.
      ++j;
      while (j < N && S[j] != c && !IsLineBreak(S[j]))
        ++j;
      if (j < N && S[j] == c) ++j;
    } else if (IsWordChar(c)) {
      const qsizetype w = j;
      while (j < N && IsWordChar(S[j]))
        ++j;
      // A word right after @, ., $, % or & belongs to what comes before it, so "@end" or ".end"
      // does not close the block.
      const bool prefixed = w > from && (S[w - 1] == '@' || S[w - 1] == '.' || S[w - 1] == '$' ||
                                         S[w - 1] == '%' || S[w - 1] == '&');
      if (!prefixed && SameWordNoCase(S + w, j - w, u"end")) {
        end = w;
        return true;
      }
    } else {
      ++j;
    }
  }
  // No unprefixed "end" came before the text ended, and the error points at the start of the body.
  return Fail(from, QStringLiteral("unterminated asm block"));
}

// {$mode ...} and {$modeswitch nestedcomments[+|-]} change how later comments nest.
void Scanner::ApplyDirective(qsizetype start, qsizetype end) {
  // start is the '{' of "{$" or the '(' of "(*$", and the name begins after those two or three
  // characters.
  qsizetype j = start + (S[start] == '{' ? 2 : 3);
  const qsizetype nameStart = j;
  while (j < end && IsWordChar(S[j]))
    ++j;
  const QStringView name(S + nameStart, j - nameStart);
  // Skips spaces and tabs, answers the word at k and leaves k after it. The view is empty when no
  // word follows.
  auto argument = [this, end](qsizetype &k) {
    while (k < end && (S[k] == ' ' || S[k] == '\t'))
      ++k;
    const qsizetype a = k;
    while (k < end && IsWordChar(S[k]))
      ++k;
    return QStringView(S + a, k - a);
  };
  if (name.compare(u"mode", Qt::CaseInsensitive) == 0) {
    TorlPascalMode mode;
    // A mode name that ParseMode does not know turns nesting off.
    if (TorlPascalFormatLexer::ParseMode(argument(j), mode))
      Nested = TorlPascalFormatLexer::NestsComments(mode);
    else
      Nested = false; // iso, macpas, extendedpascal, delphiunicode and the like do not nest
  } else if (name.compare(u"modeswitch", Qt::CaseInsensitive) == 0) {
    if (argument(j).compare(u"nestedcomments", Qt::CaseInsensitive) != 0) return;
    while (j < end && (S[j] == ' ' || S[j] == '\t'))
      ++j;
    const QStringView rest = argument(j);
    // After the switch name, a '-' (as in "nestedcomments-") or "off" turns nesting off; "+", "on"
    // or nothing turns it on.
    if (j < end && S[j] == '-')
      Nested = false;
    else if (rest.compare(u"off", Qt::CaseInsensitive) == 0)
      Nested = false;
    else
      Nested = true;
  }
}

void Scanner::Track(const TorlFormatToken &t) {
  // Keeps the context ScanToken needs to read a caret; comments and directives leave that context
  // unchanged.
  if (t.Kind == TorlFormatTokenKind::Comment || t.Kind == TorlFormatTokenKind::Directive) return;
  const char16_t c = t.Kind == TorlFormatTokenKind::Symbol ? S[t.Start] : 0;
  const bool twoChar = t.Length == 2;
  const std::uint16_t w = t.Kind == TorlFormatTokenKind::Word ? t.Word : std::uint16_t(pwNone);
  if (t.Kind == TorlFormatTokenKind::Symbol) {
    if (!twoChar && (c == '(' || c == '['))
      ++Depth;
    else if (twoChar && c == '(' && S[t.Start + 1] == '.')
      ++Depth;
    else if ((!twoChar && (c == ')' || c == ']')) || (twoChar && c == '.' && S[t.Start + 1] == ')'))
      Depth = std::max(0, Depth - 1);
    if (Depth == 0 && !twoChar) {
      if (c == ':' && Section == 2)
        AfterColon = true;
      else if (c == ';' || c == '=')
        AfterColon = false;
    }
  } else if (t.Kind == TorlFormatTokenKind::Word && Depth == 0) {
    // After '=' a word begins a type definition, so "T = type Integer" does not open a type
    // section.
    const bool afterEquals = LastSymbol == '=';
    switch (w) {
    case pwType:
      if (!afterEquals) Section = 1;
      break;
    case pwVar:
    case pwThreadvar:
    case pwConst:
    case pwResourcestring:
      // In "array of const" the word names a type and does not open a section.
      if (LastWord != pwOf) {
        Section = 2;
        AfterColon = false;
      }
      break;
    case pwBegin:
    case pwImplementation:
    case pwInitialization:
    case pwFinalization:
    case pwUses:
    case pwLabel:
      Section = 0;
      break;
    case pwProcedure:
    case pwFunction:
    case pwConstructor:
    case pwDestructor:
    case pwOperator:
      // In a var or const section, a routine header ends the section. The exception is a header
      // after ':' or '=', which is a procedural type, as in "x: procedure".
      if (Section == 2 && LastSymbol != ':' && !afterEquals) Section = 0;
      break;
    default:
      break;
    }
  }
  // A dereferencing caret may follow an identifier, nil, inherited, or a closing ), ], ^ or .).
  // After a number or a string this is false.
  LastIsOperand =
      (t.Kind == TorlFormatTokenKind::Word && !TorlPascalFormatLexer::IsReserved(w)) || w == pwNil ||
      w == pwInherited ||
      (t.Kind == TorlFormatTokenKind::Symbol &&
       ((!twoChar && (c == ')' || c == ']' || c == '^')) || (twoChar && c == '.' && S[t.Start + 1] == ')')));
  LastSymbol = t.Kind == TorlFormatTokenKind::Symbol && !twoChar ? c : 0;
  LastWord = w;
}

// Skips blanks and line breaks from i; the number of line breaks passed.
int Scanner::SkipBlanks(qsizetype &i) const {
  int lines = 0;
  while (i < N) {
    const char16_t c = S[i];
    if (c == ' ' || c == '\t') {
      ++i;
    } else if (c == '\n') {
      ++lines;
      ++i;
    } else if (c == '\r') {
      ++lines;
      ++i;
      if (i < N && S[i] == '\n') ++i;
    } else {
      break;
    }
  }
  return lines;
}

// A word from i to end; finalEnd tells whether it is the "end" of "end." that closes the text.
void Scanner::ScanWord(qsizetype i, qsizetype &end, TorlFormatToken &t, bool &finalEnd) const {
  const char16_t c = S[i];
  // ScanToken passes '&' only before a letter, so the word body starts two characters in. An
  // &-escaped word is not looked up and keeps the token's default id, so "&end" never ends
  // anything.
  qsizetype j = c == '&' ? i + 2 : i + 1;
  while (j < N && IsWordChar(S[j]))
    ++j;
  t.Kind = TorlFormatTokenKind::Word;
  if (c != '&') t.Word = TorlPascalFormatLexer::WordId(QStringView(S + i, j - i));
  if (t.Word == pwEnd) {
    qsizetype k = j;
    while (k < N && (S[k] == ' ' || S[k] == '\t' || IsLineBreak(S[k])))
      ++k;
    // Only blanks and line breaks may stand between end and the dot. ".." (a range) and ".)" (a
    // bracket) do not count as the final dot.
    finalEnd = k < N && S[k] == '.' && !(k + 1 < N && (S[k + 1] == '.' || S[k + 1] == ')'));
  }
  end = j;
}

// A decimal number with its fraction and exponent.
bool Scanner::ScanNumber(qsizetype i, qsizetype &end) {
  qsizetype j = i;
  while (j < N && IsDigit(S[j]))
    ++j;
  bool exponent = false;
  // A dot belongs to the number only before a digit. "1..10" stops after "1", so ".." scans as a
  // range symbol; "1.e5" also stops after "1".
  if (j < N && S[j] == '.') {
    if (j + 1 < N && IsDigit(S[j + 1])) {
      j += 2;
      while (j < N && IsDigit(S[j]))
        ++j;
      exponent = j < N && (S[j] == 'e' || S[j] == 'E');
    }
  } else {
    exponent = j < N && (S[j] == 'e' || S[j] == 'E');
  }
  if (exponent) {
    ++j;
    if (j < N && (S[j] == '+' || S[j] == '-')) ++j;
    // An exponent needs a digit after its optional sign, so "3e" and "2e+" are rejected as
    // malformed numbers.
    if (j >= N || !IsDigit(S[j])) return Fail(i, QStringLiteral("malformed number"));
    while (j < N && IsDigit(S[j]))
      ++j;
  }
  end = j;
  return true;
}

// A symbol of one, two or three characters; a character no Pascal token starts with is Other.
void Scanner::ScanSymbol(qsizetype i, qsizetype &end, TorlFormatToken &t) const {
  const char16_t c = S[i];
  const char16_t d = i + 1 < N ? S[i + 1] : 0;
  qsizetype j = i + 1;
  // The two-character symbols are (. := += -= /= ** *= <> <= << >< >= >> .. .) and @@, and "..."
  // has three characters. ScanToken takes "(*" and "//" before they reach this point.
  switch (c) {
  case '(':
    j = d == '.' ? i + 2 : i + 1;
    break;
  case ':':
  case '+':
  case '-':
  case '/':
    j = d == '=' ? i + 2 : i + 1;
    break;
  case '*':
    j = (d == '*' || d == '=') ? i + 2 : i + 1;
    break;
  case '<':
    j = (d == '>' || d == '=' || d == '<') ? i + 2 : i + 1;
    break;
  case '>':
    j = (d == '<' || d == '=' || d == '>') ? i + 2 : i + 1;
    break;
  case '.':
    j = (d == '.' || d == ')') ? i + 2 : i + 1;
    if (d == '.' && j < N && S[j] == '.') j = i + 3; // ...
    break;
  case '@':
    j = d == '@' ? i + 2 : i + 1;
    break;
  case ')':
  case '[':
  case ']':
  case ',':
  case ';':
  case '=':
  case '&':
  case '$':
  case '%':
    break;
  default:
    // Only here does the kind change from the Symbol that ScanToken set; a surrogate pair forms
    // one Other token.
    t.Kind = TorlFormatTokenKind::Other;
    if (QChar::isHighSurrogate(c) && QChar::isLowSurrogate(d)) j = i + 2;
    break;
  }
  end = j;
}

// The token starting at i, by its first characters; false (with Error set) on text the compiler
// would reject.
bool Scanner::ScanToken(qsizetype i, qsizetype &j, TorlFormatToken &t, bool &finalEnd) {
  const char16_t c = S[i];
  const char16_t d = i + 1 < N ? S[i + 1] : 0;
  j = i + 1;
  t.Kind = TorlFormatTokenKind::Symbol;
  // Letters are tested first, so '&' before a letter starts an escaped word, while '&' before an
  // octal digit starts an octal number.
  if (IsLetter(c) || (c == '&' && IsLetter(d))) {
    ScanWord(i, j, t, finalEnd);
  } else if (IsDigit(c)) {
    t.Kind = TorlFormatTokenKind::Number;
    return ScanNumber(i, j);
  } else if ((c == '$' && IsHex(d)) || (c == '&' && IsOctal(d)) || (c == '%' && IsBinary(d))) {
    t.Kind = TorlFormatTokenKind::Number;
    j = i + 1;
    while (j < N && (c == '$' ? IsHex(S[j]) : c == '&' ? IsOctal(S[j]) : IsBinary(S[j])))
      ++j;
  } else if (c == '\'' || c == '#') {
    t.Kind = TorlFormatTokenKind::String;
    return ScanString(i, j);
  } else if (c == '^') {
    // After an operand a caret is a dereference ("p^"). In a type section, or after a colon in a
    // var or const section, it is a pointer type ("x: ^Integer"). Elsewhere it starts a
    // control-character string ("^M"). Guessed is set whenever no operand precedes it, whichever
    // reading is chosen.
    const bool typeContext = Section == 1 || (Section == 2 && AfterColon);
    t.Guessed = !LastIsOperand;
    if (LastIsOperand || typeContext) {
      t.Caret = true;
    } else {
      t.Kind = TorlFormatTokenKind::String;
      return ScanString(i, j);
    }
  } else if (c == '{') {
    // {$ and (*$ open directives, which are scanned exactly like comments.
    t.Kind = d == '$' ? TorlFormatTokenKind::Directive : TorlFormatTokenKind::Comment;
    return ScanBrace(i, j);
  } else if (c == '(' && d == '*') {
    t.Kind = i + 2 < N && S[i + 2] == '$' ? TorlFormatTokenKind::Directive : TorlFormatTokenKind::Comment;
    return ScanOldComment(i, j);
  } else if (c == '/' && d == '/') {
    t.Kind = TorlFormatTokenKind::Comment;
    while (j < N && !IsLineBreak(S[j]))
      ++j;
  } else if (c == '}') {
    // A '}' here has no open comment to close, so the text is rejected.
    return Fail(i, QStringLiteral("'}' outside a comment"));
  } else if (c == 0x1A) {
    t.Kind = TorlFormatTokenKind::Trailing; // the end-of-file mark: the compiler reads no further
    j = N;
  } else {
    ScanSymbol(i, j, t);
  }
  return true;
}

// The dot of the final "end." at or after i, then everything after it as it stands; j is where the
// "end" stopped.
void Scanner::FinalDot(qsizetype i, qsizetype j) {
  // ScanWord has already seen the dot after only blanks and line breaks, so this loop stops inside
  // the text.
  while (S[i] != '.')
    ++i;
  TorlFormatToken dot;
  dot.Start = std::int32_t(i);
  dot.Length = 1;
  // i > j exactly when blanks or line breaks lie between end and the dot. Line breaks are counted
  // as in LineOf, with \r\n once.
  dot.SpaceBefore = i > j;
  for (qsizetype k = j; k < i; ++k)
    if (S[k] == '\n' || (S[k] == '\r' && !(k + 1 < N && S[k + 1] == '\n'))) ++dot.LinesBefore;
  Tokens.push_back(dot);
  ++i;
  // Whatever follows the dot is kept unscanned, so text after the program's end is never rejected.
  if (i < N) {
    TorlFormatToken rest;
    rest.Start = std::int32_t(i);
    rest.Length = std::int32_t(N - i);
    rest.Kind = TorlFormatTokenKind::Trailing;
    Tokens.push_back(rest);
  }
}

bool Scanner::Run(QString *error) {
  const auto done = [this, error](bool ok) {
    if (!ok && error) *error = QStringLiteral("line %1: %2").arg(LineOf(ErrorAt)).arg(Error);
    return ok;
  };
  qsizetype i = 0;
  while (i < N) {
    const qsizetype wsStart = i;
    const int lines = SkipBlanks(i);
    if (i >= N) break;
    TorlFormatToken t;
    t.Start = std::int32_t(i);
    t.SpaceBefore = i > wsStart;
    // Capped at 255 so the count fits the byte-sized field.
    t.LinesBefore = std::uint8_t(std::min(lines, 255));
    qsizetype j = i + 1;
    bool finalEnd = false;
    if (!ScanToken(i, j, t, finalEnd)) return done(false);
    // Start and Length are 32-bit, so no position may pass 0x7fff0000.
    if (j > 0x7fff0000) return done(Fail(i, QStringLiteral("the text is too large")));
    t.Length = std::int32_t(j - i);
    Tokens.push_back(t);
    // The directive applies at once, so its nesting rule holds from the next comment on.
    if (t.Kind == TorlFormatTokenKind::Directive) ApplyDirective(i, j);
    Track(t);
    i = j;
    // The body starts right after "asm", blanks included, and stops at "end". That word therefore
    // follows with no space or line breaks recorded before it. An empty body gets no token.
    if (t.Kind == TorlFormatTokenKind::Word && t.Word == pwAsm) {
      qsizetype bodyEnd = 0;
      if (!ScanAsm(i, bodyEnd)) return done(false);
      if (bodyEnd > i) {
        TorlFormatToken body;
        body.Start = std::int32_t(i);
        body.Length = std::int32_t(bodyEnd - i);
        body.Kind = TorlFormatTokenKind::AsmBody;
        Tokens.push_back(body);
      }
      i = bodyEnd;
    } else if (finalEnd) {
      FinalDot(i, j);
      i = N;
    }
  }
  return done(true);
}

} // namespace

std::uint16_t TorlPascalFormatLexer::WordId(QStringView word) {
  const qsizetype n = word.size();
  // No entry is shorter than 2 or longer than 16 characters. Such words, and any word with a
  // non-ASCII character, are treated as identifiers without a lookup.
  if (n < 2 || n > 16) return pwNone;
  char16_t buffer[16];
  // Uses the same seed and hash as WordSlots, over the lowered letters, so "Begin" and "begin"
  // find the same slot.
  unsigned h = unsigned(n);
  for (qsizetype k = 0; k < n; ++k) {
    const char16_t c = word[k].unicode();
    if (c > 127) return pwNone;
    buffer[k] = Lower(c);
    h = WordHash(h, buffer[k]);
  }
  static const WordSlot *const entries = WordSlots();
  // Linear probing from the hash slot. A free slot ends the search with pwNone, and the table
  // always has free slots.
  for (unsigned k = h & (WordTableSize - 1);; k = (k + 1) & (WordTableSize - 1)) {
    const WordSlot &slot = entries[k];
    if (!slot.Length) return pwNone;
    if (slot.Length == n && std::equal(buffer, buffer + n, slot.Text)) return slot.Id;
  }
}

// Only these five names are modes, and ApplyDirective turns nesting off for any other name.
bool TorlPascalFormatLexer::ParseMode(QStringView name, TorlPascalMode &mode) {
  if (name.compare(u"fpc", Qt::CaseInsensitive) == 0)
    mode = TorlPascalMode::Fpc;
  else if (name.compare(u"objfpc", Qt::CaseInsensitive) == 0)
    mode = TorlPascalMode::ObjFpc;
  else if (name.compare(u"delphi", Qt::CaseInsensitive) == 0)
    mode = TorlPascalMode::Delphi;
  else if (name.compare(u"tp", Qt::CaseInsensitive) == 0)
    mode = TorlPascalMode::Tp;
  else if (name.compare(u"macpas", Qt::CaseInsensitive) == 0)
    mode = TorlPascalMode::MacPas;
  else
    return false;
  return true;
}

bool TorlPascalFormatLexer::Lex(QStringView text, TorlPascalMode defaultMode,
                                std::vector<TorlFormatToken> &tokens, QString *error) {
  // The vector is cleared first; after a failure it holds the tokens scanned before the error.
  tokens.clear();
  // Checked before scanning, against the same limit Run applies to each token's end.
  if (text.size() > 0x7fff0000) {
    if (error) *error = QStringLiteral("the text is too large");
    return false;
  }
  // Reserves one token per five characters as a rough estimate, which avoids most reallocations.
  tokens.reserve(size_t(text.size() / 5 + 16));
  Scanner scanner(text, defaultMode, tokens);
  return scanner.Run(error);
}
