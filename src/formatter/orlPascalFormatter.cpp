#include "formatter/orlPascalFormatter.h"

#include <algorithm>

namespace {

using K = TorlFormatTokenKind;
using Lexer = TorlPascalFormatLexer;

constexpr int IndentSize = 2;
constexpr int MaxLevel = 60; // deeper nesting is laid out at this level, so output stays linear in size
constexpr int GenericLookahead = 64;
constexpr size_t SearchDepth = 64; // how far down the frames an except or until looks for its try or repeat

// Layout frames: what the tokens seen so far have opened.
enum class FK : std::uint8_t {
  Root,
  Section, // var, const, type, label, threadvar, resourcestring
  Routine, // a routine that may have a body: header, declarations, body
  Block,   // begin, initialization, finalization
  Try,     // Flag: in the except part
  Repeat,
  Asm,
  TypeBody,   // class, object, interface, record; State: 0 body, 1-3 still in the header
  Case,       // Flag: past "of"
  RecordCase, // Flag: past "of"
  CaseElse,
  IfHead,
  IfBody,
  ElseBody,
  DoHead,
  DoBody,
  LabelBody,
};

enum RoutineState : std::uint8_t { Header, AfterHeader, Decls, Body };

struct Frame {
  FK Kind;
  int Level;
  std::uint8_t State = 0;
  bool Flag = false;
  bool RoutineBody = false; // a block that ends its routine
};

enum CaseChange : std::uint8_t { KeepCase, LowerCase, UpperCase, UpperDirectiveName };

struct Slot {
  std::int32_t Indent = 0;
  std::uint8_t Lines = 0;
  std::uint8_t Case = KeepCase;
  bool Space = false;
  bool Verbatim = false;   // the whitespace before it is copied as it stands
  bool KeepColumn = false; // at a line start it keeps its own column (compiler directives)
  bool NoBreakBefore = false;
};

// Whether a symbol ending in a followed by one starting with b would be read as one longer token.
bool WouldMerge(char16_t a, char16_t b) {
  switch (a) {
  case '.':
    return b == '.' || b == ')';
  case '(':
    return b == '.' || b == '*';
  case ':':
  case '+':
  case '-':
    return b == '=';
  case '*':
    return b == '=' || b == '*' || b == ')';
  case '/':
    return b == '=' || b == '/';
  case '<':
    return b == '>' || b == '=' || b == '<';
  case '>':
    return b == '<' || b == '=' || b == '>';
  case '@':
    return b == '@';
  default:
    return false;
  }
}

bool IsStmtFrame(FK k) {
  return k == FK::IfHead || k == FK::IfBody || k == FK::ElseBody || k == FK::DoHead || k == FK::DoBody ||
         k == FK::LabelBody;
}

int ItemLevel(const Frame &f) {
  switch (f.Kind) {
  case FK::Root:
  case FK::Routine:
  case FK::IfHead:
  case FK::DoHead:
  case FK::IfBody:
  case FK::ElseBody:
  case FK::DoBody:
  case FK::LabelBody:
    return f.Level;
  default:
    return f.Level + 1;
  }
}

class Layout {
public:
  Layout(QStringView text, const std::vector<TorlFormatToken> &tokens)
      : S(reinterpret_cast<const char16_t *>(text.utf16())), N(text.size()), T(tokens), Out(tokens.size()),
        Generic(tokens.size(), 0) {}

  QString Run();

private:
  const char16_t *S;
  qsizetype N;
  const std::vector<TorlFormatToken> &T;
  std::vector<Slot> Out;
  std::vector<std::uint8_t> Generic; // 1 an opening <, 2 a closing > or >>
  std::vector<Frame> Stack;

  // a symbol's characters as one number (0 for other tokens and for ...)
  std::vector<std::uint32_t> Sym;
  static constexpr std::uint32_t Code(char16_t a, char16_t b = 0) { return a | (std::uint32_t(b) << 16); }
  bool IsSym(size_t i, char16_t a, char16_t b = 0) const { return Sym[i] == Code(a, b); }
  std::uint16_t WordOf(size_t i) const { return T[i].Kind == K::Word ? T[i].Word : std::uint16_t(pwNone); }
  bool IsCommentish(size_t i) const { return T[i].Kind == K::Comment || T[i].Kind == K::Directive; }
  bool IsOpener(size_t i) const { return IsSym(i, '(') || IsSym(i, '[') || IsSym(i, '(', '.'); }
  bool IsCloser(size_t i) const { return IsSym(i, ')') || IsSym(i, ']') || IsSym(i, '.', ')'); }
  bool IsOperand(size_t i) const;
  bool IsBinarySymbol(size_t i) const;
  bool GuessedCaret(size_t i) const;
  bool TextIs(size_t i, QStringView s) const { return QStringView(S + T[i].Start, T[i].Length) == s; }
  size_t NextSignificant(size_t i) const {
    size_t k = i + 1;
    while (k < T.size() && IsCommentish(k))
      ++k;
    return k;
  }
  Frame &Top() { return Stack.back(); }
  void Pop() {
    if (Stack.size() > 1) Stack.pop_back();
  }
  void Push(FK kind, int level) {
    Frame f;
    f.Kind = kind;
    f.Level = std::clamp(level, 0, MaxLevel);
    Stack.push_back(f);
  }
  void PopWhile(bool (*pred)(const Frame &)) {
    while (Stack.size() > 1 && pred(Stack.back()))
      Stack.pop_back();
  }
  bool InsideTypeBody() const {
    for (size_t k = Stack.size(); k-- > 1;) {
      if (Stack[k].Kind == FK::TypeBody) return true;
      if (Stack[k].Kind != FK::Section) return false;
    }
    return false;
  }
  void MarkGenerics();

  // The walk's state carried from token to token.
  struct Walk {
    bool AtStart = true;        // the next significant token begins a statement or declaration
    bool PendingBreak = false;  // the previous token asks for a line break after it
    bool InRegion = false;      // between {(*} and {*)}
    bool InInterface = false;   // in a unit's interface part: routines have no body there
    bool DirContext = false;    // after the ; of a routine header, procedural type or property
    bool HeaderItem = false;    // the current item is a header whose directives may follow its ;
    bool InDirective = false;   // the current item is a directive (cdecl; external 'x' name 'y';)
    bool ClassModifier = false; // class procedure, class var...
    int Depth = 0;              // bracket depth
    size_t ItemFirst = 0;
    size_t PrevSig = size_t(-1);
  } W;
  // One token as the walk sees it, and what it decides for its slot.
  struct Step {
    size_t I = 0, Prev = 0;
    bool First = false;
    std::uint16_t Word = pwNone;
    bool Opener = false, Closer = false, Structural = false;
    size_t NextSig = 0;
    std::uint16_t NextWord = pwNone;
    bool RoutineWord = false, PrevIsTypeIntro = false, SectionWord = false;
    bool BreakBefore = false, BreakAfter = false, Join = false, NextAtStart = false, BlankBefore = false;
    int Level = 0, Indent = 0;
  };
  void Structure();
  void PlaceComment(const Step &s);
  void StructuralToken(Step &s);
  void EndTypeHeader(Step &s);
  bool DirectiveAfterHeader(Step &s);
  void LeaveBodilessRoutine(Step &s);
  void ResyncForHeader();
  bool ClassModifierWord(Step &s);
  bool BlockWord(Step &s);
  void EndWord(Step &s);
  bool Semicolon(Step &s);
  bool StatementWord(Step &s);
  void ElseWord(Step &s);
  bool DeclarationWord(Step &s);
  void RoutineHeader(Step &s);
  void PlaceLines(const Step &s);
  void SetCaseAndSpace(const Step &s);
  void SetBreakPermission(const Step &s);
  void BlankLineBefore(size_t first);
  QString Emit();
  QString LineBreak() const;
  bool IsBlank(const TorlFormatToken &t) const;
  void AppendToken(QString &out, size_t i) const;
};

bool Layout::IsOperand(size_t i) const {
  const TorlFormatToken &t = T[i];
  switch (t.Kind) {
  case K::Word:
    return !Lexer::IsReserved(t.Word) || t.Word == pwNil;
  case K::Number:
  case K::String:
    return true;
  case K::Symbol:
    if (t.Caret && i > 0) { // a ^ after an operand is the dereference, itself an operand
      const TorlFormatToken &p = T[i - 1];
      return (p.Kind == K::Word && (!Lexer::IsReserved(p.Word) || p.Word == pwNil)) || p.Kind == K::Number ||
             p.Kind == K::String || IsCloser(i - 1) || p.Caret || Generic[i - 1] == 2;
    }
    return IsCloser(i) || Generic[i] == 2;
  default:
    return false;
  }
}

bool Layout::IsBinarySymbol(size_t i) const {
  const TorlFormatToken &t = T[i];
  if (t.Kind != K::Symbol || Generic[i]) return false;
  const char16_t a = S[t.Start];
  if (t.Length == 1) return a == '=' || a == '<' || a == '>' || a == '+' || a == '-' || a == '*' || a == '/';
  const char16_t b = S[t.Start + 1];
  return (b == '=' && (a == ':' || a == '+' || a == '-' || a == '*' || a == '/' || a == '<' || a == '>')) ||
         (a == '<' && (b == '>' || b == '<')) || (a == '>' && (b == '<' || b == '>')) ||
         (a == '*' && b == '*');
}

// A ^ read from the declaration context (pointer symbol or control character) keeps what touches it:
// the compiler's choice there depends on parsing this formatter only approximates.
bool Layout::GuessedCaret(size_t i) const {
  return T[i].Guessed;
}

// Generic brackets: a < glued to an identifier whose matching > follows within a few type-like tokens.
void Layout::MarkGenerics() {
  for (size_t i = 1; i < T.size(); ++i) {
    if (!IsSym(i, '<') || T[i].SpaceBefore || T[i - 1].Kind != K::Word || Lexer::IsReserved(T[i - 1].Word))
      continue;
    int depth = 1;
    size_t k = i + 1;
    std::vector<size_t> closers;
    // a >> may close this list and the one around it
    for (; k < T.size() && k < i + GenericLookahead && depth > 0; ++k) {
      const TorlFormatToken &t = T[k];
      if (t.Kind == K::Word) {
        const std::uint16_t w = t.Word;
        if (Lexer::IsReserved(w) && w != pwString && w != pwClass && w != pwRecord && w != pwConstructor &&
            w != pwSpecialize && w != pwArray && w != pwOf)
          break;
      } else if (IsSym(k, '<')) {
        ++depth;
      } else if (IsSym(k, '>')) {
        --depth;
        closers.push_back(k);
      } else if (IsSym(k, '>', '>')) {
        depth -= 2;
        closers.push_back(k);
      } else if (!(IsSym(k, ',') || IsSym(k, '.') || IsSym(k, ':') || IsSym(k, ';'))) {
        break;
      }
    }
    if (depth > 0) continue;
    Generic[i] = 1;
    for (size_t c : closers)
      Generic[c] = 2;
  }
}

// The blank line before a routine goes above the comments that lead into it.
void Layout::BlankLineBefore(size_t first) {
  size_t k = first;
  while (k > 0 && Out[k].Lines == 1 && IsCommentish(k - 1) && (k - 1 == 0 || Out[k - 1].Lines >= 1) &&
         !Out[k - 1].Verbatim)
    --k;
  if (k > 0 && !Out[k].Verbatim) Out[k].Lines = std::max<std::uint8_t>(Out[k].Lines, 2);
}

// The walk over the tokens: each significant token at bracket depth 0 moves the frames, and every
// token gets its line breaks, indent, case, space and break permission.
void Layout::Structure() {
  Stack.clear();
  Push(FK::Root, 0);
  W = Walk();
  for (size_t i = 0; i < T.size(); ++i) {
    Step s;
    s.I = i;
    s.First = i == 0;
    s.Prev = i - 1;
    const TorlFormatToken &t = T[i];
    Slot &o = Out[i];
    if (W.InRegion || t.Kind == K::AsmBody || t.Kind == K::Trailing ||
        (t.Kind == K::Word && W.PrevSig != size_t(-1) && T[W.PrevSig].Kind == K::AsmBody)) {
      o.Verbatim = true;
    }
    if (t.Kind == K::Comment) {
      if (TextIs(i, u"{(*}"))
        W.InRegion = true;
      else if (TextIs(i, u"{*)}"))
        W.InRegion = false;
    }
    if (IsCommentish(i)) {
      PlaceComment(s);
      continue;
    }

    s.Word = WordOf(i);
    const std::uint16_t w = s.Word;
    s.Opener = IsOpener(i);
    s.Closer = IsCloser(i);
    if (s.Closer) W.Depth = std::max(0, W.Depth - 1);
    s.Structural = W.Depth == 0;
    if (s.Opener) ++W.Depth;
    if (w == pwBegin || w == pwThen || w == pwDo || w == pwImplementation || w == pwInitialization ||
        w == pwFinalization || w == pwRepeat || w == pwTry || w == pwExcept || w == pwFinally) {
      W.Depth = 0; // these never stand in brackets: a bracket left open by conditional code ends here
    }
    s.Level = ItemLevel(Top());
    s.Indent = W.AtStart ? s.Level : s.Level + 1;
    if (s.Structural) StructuralToken(s);

    PlaceLines(s);
    SetCaseAndSpace(s);
    SetBreakPermission(s);
    if (s.Structural || o.Verbatim)
      W.PendingBreak = s.BreakAfter && s.Structural;
    else
      W.PendingBreak = false;
    if (s.Structural) W.AtStart = s.NextAtStart;
    W.PrevSig = i;
  }
}

// Comments and directives: on the line of the code before them, or re-indented on their own.
void Layout::PlaceComment(const Step &s) {
  const TorlFormatToken &t = T[s.I];
  Slot &o = Out[s.I];
  const int level = ItemLevel(Top());
  o.Indent = W.AtStart ? level : level + 1;
  o.Space = !s.First;
  o.NoBreakBefore = true;
  if (t.Kind == K::Directive) o.Case = UpperDirectiveName;
  if (s.First) {
    o.Lines = 0;
    o.KeepColumn = t.Kind == K::Directive;
  } else if (t.LinesBefore == 0) {
    o.Lines = 0; // stays behind the code; a pending break moves past it
  } else {
    o.Lines = std::min<std::uint8_t>(t.LinesBefore, 2);
    W.PendingBreak = false;
    o.KeepColumn = t.Kind == K::Directive;
  }
}

// A token outside brackets: the frames it opens or closes and the breaks around it. The kinds are
// tried in order; the first that takes the token decides.
void Layout::StructuralToken(Step &s) {
  EndTypeHeader(s);
  if (W.AtStart && !W.ClassModifier) W.ItemFirst = s.I;
  const bool handled = DirectiveAfterHeader(s);
  if (!handled) LeaveBodilessRoutine(s);

  const std::uint16_t w = s.Word;
  s.NextSig = NextSignificant(s.I);
  s.NextWord = s.NextSig < T.size() ? WordOf(s.NextSig) : std::uint16_t(pwNone);
  s.RoutineWord =
      w == pwProcedure || w == pwFunction || w == pwConstructor || w == pwDestructor || w == pwOperator;
  const size_t p = W.PrevSig;
  s.PrevIsTypeIntro = p != size_t(-1) && (IsSym(p, '=') || IsSym(p, ':') || WordOf(p) == pwOf ||
                                          WordOf(p) == pwTo || IsOpener(p) || IsSym(p, ','));
  s.SectionWord =
      w == pwVar || w == pwConst || w == pwType || w == pwLabel || w == pwThreadvar || w == pwResourcestring;

  bool setClassModifier = false;
  if (handled) {
  } else if (ClassModifierWord(s)) {
    setClassModifier = true;
  } else if (BlockWord(s) || Semicolon(s) || StatementWord(s) || DeclarationWord(s)) {
  }
  W.ClassModifier = setClassModifier;
}

// A class, object or interface header ends where its first member begins.
void Layout::EndTypeHeader(Step &s) {
  if (Top().Kind != FK::TypeBody || Top().State == 0) return;
  const std::uint16_t w = s.Word;
  Frame &f = Top();
  if (IsSym(s.I, ';') || w == pwOf) {
    Pop();
  } else if (s.Closer || s.Opener) {
  } else if (f.State == 1 && (w == pwSealed || w == pwAbstract || w == pwHelper)) {
  } else if (f.State == 1 && w == pwFor) {
    f.State = 2;
  } else if (f.State == 2 && T[s.I].Kind == K::Word) {
    f.State = 3;
  } else if (f.State == 3 && IsSym(s.I, '.')) {
    f.State = 2;
  } else {
    f.State = 0;
    W.AtStart = true;
    s.BreakBefore = true;
    s.Level = ItemLevel(f);
    s.Indent = s.Level;
  }
}

// Directives after a header (cdecl; external 'c' name 'x'; and the like) stay on its line. True when
// the token is taken as one.
bool Layout::DirectiveAfterHeader(Step &s) {
  const std::uint16_t w = s.Word;
  Slot &o = Out[s.I];
  if (W.AtStart && W.DirContext && T[s.I].Kind == K::Word &&
      (Lexer::IsDirectiveWord(w) || w == pwInline || (w == pwPublic && !InsideTypeBody()))) {
    const size_t n = NextSignificant(s.I);
    const bool usedAsName = n < T.size() && (IsSym(n, ':') || IsSym(n, ':', '=') || IsSym(n, '.') ||
                                             IsSym(n, ',') || IsSym(n, '='));
    if (!usedAsName) {
      W.PendingBreak = false;
      W.InDirective = true;
      o.Case = LowerCase;
      if (Top().Kind == FK::Routine && Top().State == AfterHeader && (w == pwForward || w == pwExternal))
        Top().Flag = true;
      return true;
    }
  } else if (W.InDirective && Lexer::IsDirectiveWord(w)) {
    o.Case = LowerCase;
  }
  return false;
}

// A routine header was not followed by a body: leave it before anything else.
void Layout::LeaveBodilessRoutine(Step &s) {
  if (!W.AtStart || Top().Kind != FK::Routine || Top().State != AfterHeader) return;
  const std::uint16_t w = s.Word;
  const bool bodyStart = w == pwBegin || w == pwAsm || w == pwVar || w == pwConst || w == pwType ||
                         w == pwLabel || w == pwThreadvar || w == pwResourcestring || w == pwProcedure ||
                         w == pwFunction || w == pwConstructor || w == pwDestructor || w == pwOperator ||
                         w == pwClass || w == pwGeneric;
  if (!bodyStart) {
    Pop();
    s.Level = ItemLevel(Top());
    s.Indent = s.Level;
  }
}

// A header cannot stand inside statements: whatever is still open there was left by conditional
// code, so the layout starts again at the declarations around it.
void Layout::ResyncForHeader() {
  while (Stack.size() > 1) {
    const Frame &f = Top();
    if (f.Kind == FK::Root || f.Kind == FK::TypeBody || (f.Kind == FK::Routine && f.State != Body)) break;
    Pop();
  }
}

// class procedure, class var and the like.
bool Layout::ClassModifierWord(Step &s) {
  const std::uint16_t next = s.NextWord;
  if (!(W.AtStart && s.Word == pwClass && !W.ClassModifier &&
        (next == pwProcedure || next == pwFunction || next == pwConstructor || next == pwDestructor ||
         next == pwOperator || next == pwVar || next == pwThreadvar || next == pwProperty ||
         next == pwConst || next == pwType)))
    return false;
  if (next == pwVar || next == pwThreadvar || next == pwConst || next == pwType || next == pwProperty) {
    PopWhile([](const Frame &f) { return f.Kind == FK::Section; });
  } else {
    if (Top().Kind == FK::Routine && Top().State == AfterHeader) Pop();
    ResyncForHeader();
    PopWhile([](const Frame &f) { return f.Kind == FK::Section; });
    if (Top().Kind == FK::Routine && Top().State == AfterHeader) Pop();
  }
  s.Level = ItemLevel(Top());
  if (Top().Kind == FK::Routine && (next != pwVar && next != pwConst && next != pwType))
    s.Level = Top().Level + 1;
  s.Indent = s.Level;
  s.NextAtStart = true;
  return true;
}

// begin, asm, try, repeat, except, finally, until, end.
bool Layout::BlockWord(Step &s) {
  const std::uint16_t w = s.Word;
  if (w == pwBegin || w == pwAsm) {
    PopWhile([](const Frame &f) { return f.Kind == FK::Section; });
    Frame &f = Top();
    int lvl;
    bool routineBody = false;
    if (f.Kind == FK::Routine) {
      f.State = Body;
      lvl = f.Level;
      routineBody = true;
    } else if (W.AtStart && (f.Kind == FK::IfBody || f.Kind == FK::ElseBody || f.Kind == FK::DoBody)) {
      lvl = f.Level - 1;
    } else {
      lvl = ItemLevel(f);
    }
    Push(w == pwBegin ? FK::Block : FK::Asm, lvl);
    Top().RoutineBody = routineBody;
    s.Indent = Top().Level;
    s.BreakBefore = true;
    s.BreakAfter = w == pwBegin;
    s.NextAtStart = true;
  } else if (w == pwTry || w == pwRepeat) {
    Push(w == pwTry ? FK::Try : FK::Repeat, s.Level);
    s.Indent = Top().Level;
    s.BreakAfter = true;
    s.NextAtStart = true;
  } else if (w == pwExcept || w == pwFinally) {
    size_t k = Stack.size();
    while (k-- > 1 && Stack.size() - k <= SearchDepth && Stack[k].Kind != FK::Try &&
           (IsStmtFrame(Stack[k].Kind) || Stack[k].Kind == FK::Block || Stack[k].Kind == FK::Case ||
            Stack[k].Kind == FK::CaseElse || Stack[k].Kind == FK::Repeat))
      ;
    if (k > 0 && Stack[k].Kind == FK::Try) {
      Stack.resize(k + 1);
      Top().Flag = w == pwExcept;
      s.Indent = Top().Level;
    }
    s.BreakBefore = s.BreakAfter = true;
    s.NextAtStart = true;
  } else if (w == pwUntil) {
    size_t k = Stack.size();
    while (k-- > 1 && Stack.size() - k <= SearchDepth && Stack[k].Kind != FK::Repeat &&
           IsStmtFrame(Stack[k].Kind))
      ;
    if (k > 0 && Stack[k].Kind == FK::Repeat) {
      s.Indent = Stack[k].Level;
      Stack.resize(k);
    }
    s.BreakBefore = true;
  } else if (w == pwEnd) {
    EndWord(s);
  } else {
    return false;
  }
  return true;
}

void Layout::EndWord(Step &s) {
  if (Top().Kind == FK::Asm) {
    const bool routineBody = Top().RoutineBody;
    Pop();
    if (routineBody && Top().Kind == FK::Routine) Pop();
    return;
  }
  PopWhile([](const Frame &f) {
    return IsStmtFrame(f.Kind) || f.Kind == FK::Section || f.Kind == FK::CaseElse || f.Kind == FK::RecordCase;
  });
  const FK k = Top().Kind;
  if (k == FK::Block || k == FK::Try || k == FK::Repeat || k == FK::Case || k == FK::TypeBody) {
    s.Indent = Top().Level;
    const bool routineBody = Top().RoutineBody;
    Pop();
    if (routineBody && Top().Kind == FK::Routine) Pop();
  } else {
    s.Indent = ItemLevel(Top());
  }
  s.BreakBefore = true;
}

bool Layout::Semicolon(Step &s) {
  if (!IsSym(s.I, ';')) return false;
  PopWhile([](const Frame &f) { return IsStmtFrame(f.Kind); });
  bool header = W.HeaderItem || Top().Kind == FK::Section; // var X: Integer; cvar; external;
  if (Top().Kind == FK::Routine) {
    if (Top().State == Header) {
      Top().State = AfterHeader;
      header = true;
    } else if (Top().State == AfterHeader && Top().Flag) {
      Pop();
    }
  }
  W.DirContext = header || W.InDirective; // a directive may follow another one
  W.HeaderItem = false;
  W.InDirective = false;
  s.BreakAfter = true;
  s.NextAtStart = true;
  return true;
}

// then, do, if, while, for, with, on, case, of, a case label's colon, else, otherwise.
bool Layout::StatementWord(Step &s) {
  const std::uint16_t w = s.Word;
  if (w == pwThen || w == pwDo) {
    const FK head = w == pwThen ? FK::IfHead : FK::DoHead;
    int level = s.Level;
    if (Top().Kind == head) {
      level = Top().Level;
      Pop();
    }
    Push(w == pwThen ? FK::IfBody : FK::DoBody, level + 1);
    s.Indent = level + 1;
    s.BreakAfter = s.Join = s.NextAtStart = true;
  } else if (w == pwIf) {
    if (!s.First && W.PrevSig == s.Prev && WordOf(s.Prev) == pwElse && T[s.I].LinesBefore == 0 &&
        Top().Kind == FK::ElseBody) {
      const int level = Top().Level - 1; // else if: the chain stays at one level
      Pop();
      Push(FK::IfHead, level);
    } else {
      Push(FK::IfHead, s.Level);
      s.Indent = s.Level;
    }
  } else if (w == pwWhile || w == pwFor || w == pwWith ||
             (w == pwOn && W.AtStart && Top().Kind == FK::Try && Top().Flag)) {
    Push(FK::DoHead, s.Level);
    s.Indent = s.Level;
  } else if (w == pwCase) {
    Push(Top().Kind == FK::TypeBody || Top().Kind == FK::RecordCase ? FK::RecordCase : FK::Case, s.Level);
    s.Indent = s.Level;
  } else if (w == pwOf && (Top().Kind == FK::Case || Top().Kind == FK::RecordCase) && !Top().Flag) {
    Top().Flag = true;
    s.BreakAfter = s.NextAtStart = true;
  } else if (IsSym(s.I, ':') && Top().Kind == FK::Case && Top().Flag) {
    Push(FK::LabelBody, Top().Level + 2);
    s.NextAtStart = true;
  } else if (w == pwElse || (w == pwOtherwise && W.AtStart)) {
    ElseWord(s);
  } else {
    return false;
  }
  return true;
}

void Layout::ElseWord(Step &s) {
  PopWhile([](const Frame &f) { return f.Kind == FK::ElseBody || f.Kind == FK::DoBody; });
  if (Top().Kind == FK::IfBody && s.Word == pwElse) {
    const int body = Top().Level;
    Pop();
    Push(FK::ElseBody, body);
    s.Indent = body - 1;
    s.BreakBefore = true;
    s.BreakAfter = !(s.NextWord == pwIf && T[s.NextSig].LinesBefore == 0 && s.NextSig == s.I + 1);
    s.NextAtStart = true;
    return;
  }
  if (Top().Kind == FK::LabelBody) Pop();
  if (Top().Kind == FK::Case && Top().Flag) {
    s.Indent = Top().Level + 1;
    Push(FK::CaseElse, Top().Level + 1);
  } else if (Top().Kind == FK::Try && Top().Flag) {
    s.Indent = Top().Level;
    Push(FK::CaseElse, Top().Level);
  } else {
    s.Indent = ItemLevel(Top());
  }
  s.BreakBefore = s.BreakAfter = s.NextAtStart = true;
}

// Sections, routine headers, visibility, properties, unit parts and type bodies.
bool Layout::DeclarationWord(Step &s) {
  const std::uint16_t w = s.Word;
  const bool starts = W.AtStart || W.ClassModifier;
  if (s.SectionWord && starts && !s.PrevIsTypeIntro) {
    PopWhile([](const Frame &f) { return f.Kind == FK::Section; });
    if (Top().Kind == FK::Routine && Top().State == AfterHeader) Top().State = Decls;
    const int level = ItemLevel(Top());
    Push(FK::Section, level);
    s.Indent = level;
    s.BreakAfter = s.NextAtStart = true;
  } else if (s.RoutineWord && s.PrevIsTypeIntro) {
    W.HeaderItem = true; // a procedural type: its calling convention may follow the ;
  } else if (s.RoutineWord && starts) {
    RoutineHeader(s);
  } else if (Lexer::IsVisibility(w) && W.AtStart && InsideTypeBody()) {
    PopWhile([](const Frame &f) { return f.Kind == FK::Section; });
    s.Indent = Top().Level;
    Out[s.I].Case = LowerCase;
    s.BreakBefore = W.PrevSig == size_t(-1) || WordOf(W.PrevSig) != pwStrict;
    s.BreakAfter = w != pwStrict;
    s.NextAtStart = true;
  } else if (w == pwProperty && W.AtStart) {
    if (InsideTypeBody()) PopWhile([](const Frame &f) { return f.Kind == FK::Section; });
    s.Indent = ItemLevel(Top());
    W.HeaderItem = true;
  } else if (w == pwInterface && W.AtStart && !s.PrevIsTypeIntro) {
    Stack.resize(1);
    W.InInterface = true;
    s.Indent = 0;
    s.BreakAfter = s.NextAtStart = true;
  } else if (w == pwImplementation) {
    Stack.resize(1);
    W.InInterface = false;
    s.Indent = 0;
    s.BreakBefore = s.BreakAfter = s.NextAtStart = true;
  } else if (w == pwInitialization || w == pwFinalization) {
    Stack.resize(1);
    Push(FK::Block, 0);
    s.Indent = 0;
    s.BreakBefore = s.BreakAfter = s.NextAtStart = true;
  } else if (w == pwRecord) {
    Push(FK::TypeBody, s.Level);
    s.BreakAfter = s.NextAtStart = true;
  } else if ((w == pwClass || w == pwObject || w == pwInterface || w == pwDispinterface) &&
             W.PrevSig != size_t(-1) && (IsSym(W.PrevSig, '=') || WordOf(W.PrevSig) == pwPacked)) {
    Push(FK::TypeBody, s.Level);
    Top().State = 1;
  } else {
    return false;
  }
  return true;
}

void Layout::RoutineHeader(Step &s) {
  if (!W.ClassModifier) {
    ResyncForHeader();
    PopWhile([](const Frame &f) { return f.Kind == FK::Section; });
  }
  bool sibling = false;
  if (Top().Kind == FK::Routine && Top().State == AfterHeader) {
    Pop();
    sibling = true;
  }
  if (Top().Kind == FK::TypeBody || W.InInterface) {
    W.HeaderItem = true;
    s.Indent = ItemLevel(Top());
    return;
  }
  const bool nested = Top().Kind == FK::Routine;
  const int level = nested ? Top().Level + 1 : ItemLevel(Top());
  s.BlankBefore = !nested && !sibling && Top().Kind == FK::Root;
  Push(FK::Routine, level);
  Top().State = Header;
  s.Indent = level;
}

void Layout::PlaceLines(const Step &s) {
  const TorlFormatToken &t = T[s.I];
  Slot &o = Out[s.I];
  if (s.First) {
    o.Lines = 0;
  } else if (o.Verbatim) {
    o.Lines = t.LinesBefore;
  } else {
    std::uint8_t lines = std::min<std::uint8_t>(t.LinesBefore, 2);
    if (s.Join && !W.PendingBreak && !IsCommentish(s.Prev)) lines = 0;
    if (s.Structural && (W.PendingBreak || s.BreakBefore)) lines = std::max<std::uint8_t>(lines, 1);
    o.Lines = lines;
  }
  o.Indent = std::clamp(s.Indent, 0, MaxLevel + 1);
  if (s.BlankBefore && !s.First) {
    Out[W.ItemFirst].Lines = std::max<std::uint8_t>(Out[W.ItemFirst].Lines, 1);
    BlankLineBefore(W.ItemFirst);
  }
}

void Layout::SetCaseAndSpace(const Step &s) {
  const size_t i = s.I, prev = s.Prev;
  const TorlFormatToken &t = T[i];
  Slot &o = Out[i];
  if (t.Kind == K::Word && Lexer::IsReserved(s.Word))
    o.Case = LowerCase;
  else if (t.Kind == K::Number)
    o.Case = UpperCase;
  if (o.Verbatim) o.Case = KeepCase;
  if (s.First) return;

  const TorlFormatToken &p = T[prev];
  bool space = true;
  if (p.Kind == K::Other || t.Kind == K::Other || GuessedCaret(prev)) {
    space = t.SpaceBefore;
  } else if (IsSym(i, ';') || IsSym(i, ',') || s.Closer || IsSym(i, '.') || IsSym(i, '.', '.') ||
             IsSym(i, ':') || IsSym(prev, '.') || IsSym(prev, '.', '.') || IsOpener(prev) ||
             IsSym(prev, '@') || IsSym(prev, '@', '@')) {
    space = false;
  } else if (Generic[i] || Generic[prev] == 1) {
    space = false;
  } else if (t.Caret && IsOperand(prev)) {
    space = false;
  } else if ((IsSym(prev, '+') || IsSym(prev, '-')) && !(prev > 0 && IsOperand(prev - 1))) {
    space = false; // after a sign
  } else if (IsSym(i, '(') || IsSym(i, '[')) {
    const std::uint16_t pw = WordOf(prev);
    if (p.Kind == K::Word)
      space = Lexer::IsReserved(pw) && pw != pwNil && pw != pwProcedure && pw != pwFunction &&
              pw != pwConstructor && pw != pwDestructor && pw != pwClass && pw != pwObject &&
              pw != pwInterface && pw != pwDispinterface && pw != pwArray && pw != pwString && pw != pwFile &&
              pw != pwOperator && pw != pwInherited;
    else
      space = !(IsCloser(prev) || p.Caret || Generic[prev] == 2 || p.Kind == K::String);
  }
  // two symbols that were apart stay apart when together they would read as another token
  if (!space && t.SpaceBefore && p.Kind == K::Symbol && t.Kind == K::Symbol &&
      WouldMerge(S[p.Start + p.Length - 1], S[t.Start]))
    space = true;
  o.Space = space;
}

// Where a long line may be broken.
void Layout::SetBreakPermission(const Step &s) {
  const size_t i = s.I, prev = s.Prev;
  const TorlFormatToken &t = T[i];
  const std::uint16_t w = s.Word;
  Slot &o = Out[i];
  bool noBreak = o.Verbatim || t.Kind == K::Other || t.Kind == K::AsmBody;
  if (!s.First) {
    const TorlFormatToken &p = T[prev];
    noBreak = noBreak || p.Kind == K::Other || GuessedCaret(prev) || IsOpener(prev) || IsSym(prev, '.') ||
              IsSym(prev, ':') || IsSym(prev, '.', '.') || IsSym(prev, '@') || IsSym(prev, '@', '@') ||
              Generic[prev] == 1 ||
              ((IsSym(prev, '+') || IsSym(prev, '-')) && !(prev > 0 && IsOperand(prev - 1))) ||
              IsSym(i, ';') || IsSym(i, ',') || s.Closer || IsSym(i, '.') || IsSym(i, '.', '.') ||
              IsSym(i, ':') || t.Caret || Generic[i] || IsBinarySymbol(i) || w == pwThen || w == pwDo ||
              (IsOpener(i) && !o.Space) || w == pwOf || w == pwAnd || w == pwOr || w == pwXor || w == pwDiv ||
              w == pwMod || w == pwShl || w == pwShr || w == pwIn || w == pwIs || w == pwAs ||
              p.Kind == K::AsmBody;
  }
  o.NoBreakBefore = noBreak;
}

void Layout::AppendToken(QString &out, size_t i) const {
  const TorlFormatToken &t = T[i];
  const qsizetype at = out.size();
  out.append(QStringView(S + t.Start, t.Length));
  QChar *d = out.data() + at;
  switch (Out[i].Case) {
  case LowerCase:
    for (qsizetype k = 0; k < t.Length; ++k)
      if (d[k].unicode() >= 'A' && d[k].unicode() <= 'Z') d[k] = QChar(d[k].unicode() + 32);
    break;
  case UpperCase:
    for (qsizetype k = 0; k < t.Length; ++k)
      if (d[k].unicode() >= 'a' && d[k].unicode() <= 'z') d[k] = QChar(d[k].unicode() - 32);
    break;
  case UpperDirectiveName:
    for (qsizetype k = d[0] == u'{' ? 2 : 3; k < t.Length; ++k) {
      const char16_t c = d[k].unicode();
      if (c >= 'a' && c <= 'z')
        d[k] = QChar(c - 32);
      else if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
        break;
    }
    break;
  default:
    break;
  }
}

void AppendSpaces(QString &out, qsizetype n) {
  static const QString spaces(qsizetype(MaxLevel + 2) * IndentSize, QChar(u' '));
  out.append(QStringView(spaces).left(n));
}

// The text's own line break, the first one it uses.
QString Layout::LineBreak() const {
  for (qsizetype k = 0; k < N; ++k) {
    if (S[k] == '\r') return k + 1 < N && S[k + 1] == '\n' ? QStringLiteral("\r\n") : QStringLiteral("\r");
    if (S[k] == '\n') break;
  }
  return QStringLiteral("\n");
}

bool Layout::IsBlank(const TorlFormatToken &t) const {
  for (qsizetype k = t.Start; k < t.Start + t.Length; ++k)
    if (!(S[k] == ' ' || S[k] == '\t' || S[k] == '\n' || S[k] == '\r')) return false;
  return true;
}

QString Layout::Emit() {
  const QString eol = LineBreak();

  QString out;
  out.reserve(N + N / 8 + 16);
  qsizetype col = 0;       // length of the current output line so far
  qsizetype lineStart = 0; // where the current output line starts in out
  // the last place on this line where it may be broken
  qsizetype candOut = -1, candCol = 0;
  size_t candToken = 0;
  size_t resumeAt = size_t(-1); // a token that starts the line made by a wrap

  // the column after text appended from position from on, which may hold line breaks
  auto columnAfter = [&out, &lineStart](qsizetype from) {
    for (qsizetype k = out.size(); k-- > from;) {
      if (out[k] == u'\n' || out[k] == u'\r') {
        lineStart = k + 1;
        break;
      }
    }
    return out.size() - lineStart;
  };

  size_t i = 0;
  while (i < T.size()) {
    const TorlFormatToken &t = T[i];
    const Slot &o = Out[i];
    const qsizetype gapStart = i == 0 ? 0 : T[i - 1].Start + T[i - 1].Length;

    if (o.Verbatim) {
      if (t.Kind == K::Trailing && IsBlank(t)) {
        out += eol;
        return out;
      }
      const qsizetype from = out.size();
      out.append(QStringView(S + gapStart, t.Start - gapStart));
      AppendToken(out, i);
      col = columnAfter(from);
      candOut = -1;
      ++i;
      continue;
    }

    const bool lineBegins = i == 0 || o.Lines > 0 || i == resumeAt;
    if (lineBegins) {
      if (i != resumeAt) {
        for (int k = 0; k < o.Lines; ++k)
          out += eol;
        lineStart = out.size();
        if (o.KeepColumn) {
          qsizetype k = t.Start;
          while (k > gapStart && S[k - 1] != '\n' && S[k - 1] != '\r')
            --k;
          out.append(QStringView(S + k, t.Start - k));
        } else {
          AppendSpaces(out, qsizetype(o.Indent) * IndentSize);
        }
      }
      col = out.size() - lineStart;
      candOut = -1;
    } else {
      // a token on the current line: wrap before it when it would pass the column and an earlier
      // break point gains room
      qsizetype width = 0;
      while (width < t.Length && S[t.Start + width] != '\n' && S[t.Start + width] != '\r')
        ++width;
      const qsizetype end = col + (o.Space ? 1 : 0) + width;
      if (!o.NoBreakBefore) {
        candOut = out.size();
        candCol = col;
        candToken = i;
      }
      if (end > TorlPascalFormatter::WrapColumn && candOut >= 0 &&
          qsizetype(Out[candToken].Indent) * IndentSize < candCol) {
        out.truncate(candOut);
        out += eol;
        lineStart = out.size();
        AppendSpaces(out, qsizetype(Out[candToken].Indent) * IndentSize);
        resumeAt = candToken;
        i = candToken;
        candOut = -1;
        col = out.size() - lineStart;
        continue;
      }
      if (o.Space) out += QChar(u' ');
    }
    const qsizetype from = out.size();
    AppendToken(out, i);
    if (t.Kind == K::Comment || t.Kind == K::Directive) {
      col = columnAfter(from);
      if (lineStart > candOut) candOut = -1;
    } else {
      col = out.size() - lineStart;
    }
    ++i;
  }
  if (T.empty() || T.back().Kind != K::Trailing) out += eol;
  return out;
}

QString Layout::Run() {
  Sym.resize(T.size());
  for (size_t i = 0; i < T.size(); ++i) {
    const TorlFormatToken &t = T[i];
    if (t.Kind == K::Symbol && t.Length <= 2) Sym[i] = Code(S[t.Start], t.Length == 2 ? S[t.Start + 1] : 0);
  }
  MarkGenerics();
  Structure();
  return Emit();
}

bool SameNoCase(QStringView a, QStringView b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool SameToken(QStringView a, const TorlFormatToken &x, QStringView b, const TorlFormatToken &y) {
  if (x.Kind != y.Kind || x.Word != y.Word || x.Caret != y.Caret) return false;
  const QStringView p = a.mid(x.Start, x.Length);
  const QStringView q = b.mid(y.Start, y.Length);
  switch (x.Kind) {
  case K::Word:
    return x.Word != pwNone ? SameNoCase(p, q) : p == q;
  case K::Number:
    return SameNoCase(p, q);
  case K::Directive: {
    if (p.size() != q.size()) return false;
    qsizetype k = p.startsWith(u'{') ? 2 : 3;
    while (k < p.size() && (p[k].isLetterOrNumber() || p[k] == u'_'))
      ++k;
    return SameNoCase(p.left(k), q.left(k)) && p.mid(k) == q.mid(k);
  }
  case K::Trailing: {
    // whitespace alone after the final end. is written as one line break
    auto blank = [](QStringView s) {
      for (QChar c : s)
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r') return false;
      return true;
    };
    return p == q || (blank(p) && blank(q));
  }
  default:
    return p == q;
  }
}

} // namespace

bool TorlPascalFormatter::SameTokens(QStringView a, const std::vector<TorlFormatToken> &ta, QStringView b,
                                     const std::vector<TorlFormatToken> &tb, QString *difference) {
  // a final end. followed by nothing or by whitespace is the same text
  auto count = [](QStringView s, const std::vector<TorlFormatToken> &t) {
    size_t n = t.size();
    if (n && t[n - 1].Kind == K::Trailing) {
      bool blank = true;
      for (qsizetype k = t[n - 1].Start; k < t[n - 1].Start + t[n - 1].Length && blank; ++k)
        blank = s[k] == u' ' || s[k] == u'\t' || s[k] == u'\n' || s[k] == u'\r';
      if (blank) --n;
    }
    return n;
  };
  const size_t na = count(a, ta), nb = count(b, tb);
  const size_t n = std::min(na, nb);
  for (size_t k = 0; k < n; ++k) {
    if (!SameToken(a, ta[k], b, tb[k])) {
      if (difference)
        *difference = QStringLiteral("token %1 differs: \"%2\" became \"%3\"")
                          .arg(k + 1)
                          .arg(a.mid(ta[k].Start, std::min(ta[k].Length, 40)).toString(),
                               b.mid(tb[k].Start, std::min(tb[k].Length, 40)).toString());
      return false;
    }
  }
  if (na != nb) {
    if (difference) *difference = QStringLiteral("%1 tokens became %2").arg(na).arg(nb);
    return false;
  }
  return true;
}

bool TorlPascalFormatter::Format(QStringView text, TorlPascalMode defaultMode, QString &result,
                                 QString *error) {
  result.clear();
  std::vector<TorlFormatToken> tokens;
  if (!Lexer::Lex(text, defaultMode, tokens, error)) return false;
  QString formatted = Layout(text, tokens).Run();
  std::vector<TorlFormatToken> check;
  QString why;
  if (!Lexer::Lex(formatted, defaultMode, check, &why)) {
    if (error) *error = QStringLiteral("the formatted text could not be read back (%1)").arg(why);
    return false;
  }
  if (!SameTokens(text, tokens, formatted, check, &why)) {
    if (error) *error = QStringLiteral("formatting would change the program: %1").arg(why);
    return false;
  }
  result = std::move(formatted);
  return true;
}
