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
  void Structure();
  void BlankLineBefore(size_t first);
  QString Emit();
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

void Layout::Structure() {
  Stack.clear();
  Push(FK::Root, 0);
  bool atStart = true;        // the next significant token begins a statement or declaration
  bool pendingBreak = false;  // the previous token asks for a line break after it
  bool inRegion = false;      // between {(*} and {*)}
  bool inInterface = false;   // in a unit's interface part: routines have no body there
  bool dirContext = false;    // after the ; of a routine header, procedural type or property
  bool headerItem = false;    // the current item is a header whose directives may follow its ;
  bool inDirective = false;   // the current item is a directive (cdecl; external 'x' name 'y';)
  bool classModifier = false; // class procedure, class var...
  int depth = 0;
  size_t itemFirst = 0;
  size_t prevSig = size_t(-1);

  for (size_t i = 0; i < T.size(); ++i) {
    const TorlFormatToken &t = T[i];
    Slot &o = Out[i];
    const bool first = i == 0;
    const size_t prev = i - 1;

    if (inRegion || t.Kind == K::AsmBody || t.Kind == K::Trailing ||
        (t.Kind == K::Word && prevSig != size_t(-1) && T[prevSig].Kind == K::AsmBody)) {
      o.Verbatim = true;
    }
    if (t.Kind == K::Comment) {
      if (TextIs(i, u"{(*}"))
        inRegion = true;
      else if (TextIs(i, u"{*)}"))
        inRegion = false;
    }

    // Comments and directives: on the line of the code before them, or re-indented on their own.
    if (IsCommentish(i)) {
      const int level = ItemLevel(Top());
      o.Indent = atStart ? level : level + 1;
      o.Space = !first;
      o.NoBreakBefore = true;
      if (t.Kind == K::Directive) o.Case = UpperDirectiveName;
      if (first) {
        o.Lines = 0;
        o.KeepColumn = t.Kind == K::Directive;
      } else if (t.LinesBefore == 0) {
        o.Lines = 0; // stays behind the code; a pending break moves past it
      } else {
        o.Lines = std::min<std::uint8_t>(t.LinesBefore, 2);
        pendingBreak = false;
        o.KeepColumn = t.Kind == K::Directive;
      }
      continue;
    }

    const std::uint16_t w = WordOf(i);
    const bool opener = IsOpener(i);
    const bool closer = IsCloser(i);
    if (closer) depth = std::max(0, depth - 1);
    const bool structural = depth == 0;
    if (opener) ++depth;
    if (w == pwBegin || w == pwThen || w == pwDo || w == pwImplementation || w == pwInitialization ||
        w == pwFinalization || w == pwRepeat || w == pwTry || w == pwExcept || w == pwFinally) {
      depth = 0; // these never stand in brackets: a bracket left open by conditional code ends here
    }

    bool breakBefore = false, breakAfter = false, join = false, nextAtStart = false;
    bool blankBefore = false;
    int level = ItemLevel(Top());
    int indent = atStart ? level : level + 1;

    if (structural) {
      // a class, object or interface header ends where its first member begins
      if (Top().Kind == FK::TypeBody && Top().State != 0) {
        Frame &f = Top();
        if (IsSym(i, ';') || w == pwOf) {
          Pop();
        } else if (closer || opener) {
        } else if (f.State == 1 && (w == pwSealed || w == pwAbstract || w == pwHelper)) {
        } else if (f.State == 1 && w == pwFor) {
          f.State = 2;
        } else if (f.State == 2 && t.Kind == K::Word) {
          f.State = 3;
        } else if (f.State == 3 && IsSym(i, '.')) {
          f.State = 2;
        } else {
          f.State = 0;
          atStart = true;
          breakBefore = true;
          level = ItemLevel(f);
          indent = level;
        }
      }

      if (atStart && !classModifier) itemFirst = i;
      bool handled = false;
      bool setClassModifier = false;

      // directives after a header: cdecl; external 'c' name 'x'; and the like stay on its line
      if (atStart && dirContext && t.Kind == K::Word &&
          (Lexer::IsDirectiveWord(w) || w == pwInline || (w == pwPublic && !InsideTypeBody()))) {
        const size_t n = NextSignificant(i);
        const bool usedAsName = n < T.size() && (IsSym(n, ':') || IsSym(n, ':', '=') || IsSym(n, '.') ||
                                                 IsSym(n, ',') || IsSym(n, '='));
        if (!usedAsName) {
          pendingBreak = false;
          inDirective = true;
          o.Case = LowerCase;
          if (Top().Kind == FK::Routine && Top().State == AfterHeader && (w == pwForward || w == pwExternal))
            Top().Flag = true;
          handled = true;
        }
      } else if (inDirective && Lexer::IsDirectiveWord(w)) {
        o.Case = LowerCase;
      }

      // a routine header was not followed by a body: leave it before anything else
      if (!handled && atStart && Top().Kind == FK::Routine && Top().State == AfterHeader) {
        const bool bodyStart = w == pwBegin || w == pwAsm || w == pwVar || w == pwConst || w == pwType ||
                               w == pwLabel || w == pwThreadvar || w == pwResourcestring ||
                               w == pwProcedure || w == pwFunction || w == pwConstructor ||
                               w == pwDestructor || w == pwOperator || w == pwClass || w == pwGeneric;
        if (!bodyStart) {
          Pop();
          level = ItemLevel(Top());
          indent = level;
        }
      }

      const size_t nextSig = NextSignificant(i);
      const std::uint16_t nextWord = nextSig < T.size() ? WordOf(nextSig) : std::uint16_t(pwNone);
      const bool routineWord =
          w == pwProcedure || w == pwFunction || w == pwConstructor || w == pwDestructor || w == pwOperator;
      const bool prevIsTypeIntro =
          prevSig != size_t(-1) && (IsSym(prevSig, '=') || IsSym(prevSig, ':') || WordOf(prevSig) == pwOf ||
                                    WordOf(prevSig) == pwTo || IsOpener(prevSig) || IsSym(prevSig, ','));
      const bool sectionWord = w == pwVar || w == pwConst || w == pwType || w == pwLabel ||
                               w == pwThreadvar || w == pwResourcestring;

      auto resyncForHeader = [this] {
        // a header cannot stand inside statements: whatever is still open there was left by
        // conditional code, so the layout starts again at the declarations around it
        while (Stack.size() > 1) {
          const Frame &f = Top();
          if (f.Kind == FK::Root || f.Kind == FK::TypeBody || (f.Kind == FK::Routine && f.State != Body))
            break;
          Pop();
        }
      };

      if (handled) {
      } else if (atStart && w == pwClass && !classModifier &&
                 (nextWord == pwProcedure || nextWord == pwFunction || nextWord == pwConstructor ||
                  nextWord == pwDestructor || nextWord == pwOperator || nextWord == pwVar ||
                  nextWord == pwThreadvar || nextWord == pwProperty || nextWord == pwConst ||
                  nextWord == pwType)) {
        if (nextWord == pwVar || nextWord == pwThreadvar || nextWord == pwConst || nextWord == pwType ||
            nextWord == pwProperty) {
          PopWhile([](const Frame &f) { return f.Kind == FK::Section; });
        } else {
          if (Top().Kind == FK::Routine && Top().State == AfterHeader) Pop();
          resyncForHeader();
          PopWhile([](const Frame &f) { return f.Kind == FK::Section; });
          if (Top().Kind == FK::Routine && Top().State == AfterHeader) Pop();
        }
        level = ItemLevel(Top());
        if (Top().Kind == FK::Routine && (nextWord != pwVar && nextWord != pwConst && nextWord != pwType))
          level = Top().Level + 1;
        indent = level;
        setClassModifier = true;
        nextAtStart = true;
      } else if (w == pwBegin || w == pwAsm) {
        PopWhile([](const Frame &f) { return f.Kind == FK::Section; });
        Frame &f = Top();
        int lvl;
        bool routineBody = false;
        if (f.Kind == FK::Routine) {
          f.State = Body;
          lvl = f.Level;
          routineBody = true;
        } else if (atStart && (f.Kind == FK::IfBody || f.Kind == FK::ElseBody || f.Kind == FK::DoBody)) {
          lvl = f.Level - 1;
        } else {
          lvl = ItemLevel(f);
        }
        Push(w == pwBegin ? FK::Block : FK::Asm, lvl);
        Top().RoutineBody = routineBody;
        indent = Top().Level;
        breakBefore = true;
        breakAfter = w == pwBegin;
        nextAtStart = true;
      } else if (w == pwTry || w == pwRepeat) {
        Push(w == pwTry ? FK::Try : FK::Repeat, level);
        indent = Top().Level;
        breakAfter = true;
        nextAtStart = true;
      } else if (w == pwExcept || w == pwFinally) {
        size_t k = Stack.size();
        while (k-- > 1 && Stack.size() - k <= SearchDepth && Stack[k].Kind != FK::Try &&
               (IsStmtFrame(Stack[k].Kind) || Stack[k].Kind == FK::Block || Stack[k].Kind == FK::Case ||
                Stack[k].Kind == FK::CaseElse || Stack[k].Kind == FK::Repeat))
          ;
        if (k > 0 && Stack[k].Kind == FK::Try) {
          Stack.resize(k + 1);
          Top().Flag = w == pwExcept;
          indent = Top().Level;
        }
        breakBefore = breakAfter = true;
        nextAtStart = true;
      } else if (w == pwUntil) {
        size_t k = Stack.size();
        while (k-- > 1 && Stack.size() - k <= SearchDepth && Stack[k].Kind != FK::Repeat &&
               IsStmtFrame(Stack[k].Kind))
          ;
        if (k > 0 && Stack[k].Kind == FK::Repeat) {
          indent = Stack[k].Level;
          Stack.resize(k);
        }
        breakBefore = true;
      } else if (w == pwEnd) {
        if (Top().Kind == FK::Asm) {
          const bool routineBody = Top().RoutineBody;
          Pop();
          if (routineBody && Top().Kind == FK::Routine) Pop();
        } else {
          PopWhile([](const Frame &f) {
            return IsStmtFrame(f.Kind) || f.Kind == FK::Section || f.Kind == FK::CaseElse ||
                   f.Kind == FK::RecordCase;
          });
          const FK k = Top().Kind;
          if (k == FK::Block || k == FK::Try || k == FK::Repeat || k == FK::Case || k == FK::TypeBody) {
            indent = Top().Level;
            const bool routineBody = Top().RoutineBody;
            Pop();
            if (routineBody && Top().Kind == FK::Routine) Pop();
          } else {
            indent = ItemLevel(Top());
          }
          breakBefore = true;
        }
      } else if (IsSym(i, ';')) {
        PopWhile([](const Frame &f) { return IsStmtFrame(f.Kind); });
        bool header = headerItem || Top().Kind == FK::Section; // var X: Integer; cvar; external;
        if (Top().Kind == FK::Routine) {
          if (Top().State == Header) {
            Top().State = AfterHeader;
            header = true;
          } else if (Top().State == AfterHeader && Top().Flag) {
            Pop();
          }
        }
        dirContext = header || inDirective; // a directive may follow another one
        headerItem = false;
        inDirective = false;
        breakAfter = true;
        nextAtStart = true;
      } else if (w == pwThen) {
        int s = level;
        if (Top().Kind == FK::IfHead) {
          s = Top().Level;
          Pop();
        }
        Push(FK::IfBody, s + 1);
        indent = s + 1;
        breakAfter = join = nextAtStart = true;
      } else if (w == pwDo) {
        int s = level;
        if (Top().Kind == FK::DoHead) {
          s = Top().Level;
          Pop();
        }
        Push(FK::DoBody, s + 1);
        indent = s + 1;
        breakAfter = join = nextAtStart = true;
      } else if (w == pwIf) {
        if (!first && prevSig == prev && WordOf(prev) == pwElse && t.LinesBefore == 0 &&
            Top().Kind == FK::ElseBody) {
          const int s = Top().Level - 1; // else if: the chain stays at one level
          Pop();
          Push(FK::IfHead, s);
        } else {
          Push(FK::IfHead, level);
          indent = level;
        }
      } else if (w == pwWhile || w == pwFor || w == pwWith ||
                 (w == pwOn && atStart && Top().Kind == FK::Try && Top().Flag)) {
        Push(FK::DoHead, level);
        indent = level;
      } else if (w == pwCase) {
        Push(Top().Kind == FK::TypeBody || Top().Kind == FK::RecordCase ? FK::RecordCase : FK::Case, level);
        indent = level;
      } else if (w == pwOf && (Top().Kind == FK::Case || Top().Kind == FK::RecordCase) && !Top().Flag) {
        Top().Flag = true;
        breakAfter = nextAtStart = true;
      } else if (IsSym(i, ':') && Top().Kind == FK::Case && Top().Flag) {
        Push(FK::LabelBody, Top().Level + 2);
        nextAtStart = true;
      } else if (w == pwElse || (w == pwOtherwise && atStart)) {
        PopWhile([](const Frame &f) { return f.Kind == FK::ElseBody || f.Kind == FK::DoBody; });
        if (Top().Kind == FK::IfBody && w == pwElse) {
          const int body = Top().Level;
          Pop();
          Push(FK::ElseBody, body);
          indent = body - 1;
          breakBefore = true;
          breakAfter = !(nextWord == pwIf && T[nextSig].LinesBefore == 0 && nextSig == i + 1);
          nextAtStart = true;
        } else {
          if (Top().Kind == FK::LabelBody) Pop();
          if (Top().Kind == FK::Case && Top().Flag) {
            indent = Top().Level + 1;
            Push(FK::CaseElse, Top().Level + 1);
          } else if (Top().Kind == FK::Try && Top().Flag) {
            indent = Top().Level;
            Push(FK::CaseElse, Top().Level);
          } else {
            indent = ItemLevel(Top());
          }
          breakBefore = breakAfter = nextAtStart = true;
        }
      } else if (sectionWord && (atStart || classModifier) && !prevIsTypeIntro) {
        PopWhile([](const Frame &f) { return f.Kind == FK::Section; });
        if (Top().Kind == FK::Routine && Top().State == AfterHeader) Top().State = Decls;
        const int lvl = ItemLevel(Top());
        Push(FK::Section, lvl);
        indent = lvl;
        breakAfter = nextAtStart = true;
      } else if (routineWord && prevIsTypeIntro) {
        headerItem = true; // a procedural type: its calling convention may follow the ;
      } else if (routineWord && (atStart || classModifier)) {
        if (!classModifier) {
          resyncForHeader();
          PopWhile([](const Frame &f) { return f.Kind == FK::Section; });
        }
        bool sibling = false;
        if (Top().Kind == FK::Routine && Top().State == AfterHeader) {
          Pop();
          sibling = true;
        }
        if (Top().Kind == FK::TypeBody || inInterface) {
          headerItem = true;
          indent = ItemLevel(Top());
        } else {
          const bool nested = Top().Kind == FK::Routine;
          const int lvl = nested ? Top().Level + 1 : ItemLevel(Top());
          blankBefore = !nested && !sibling && Top().Kind == FK::Root;
          Push(FK::Routine, lvl);
          Top().State = Header;
          indent = lvl;
        }
      } else if (Lexer::IsVisibility(w) && atStart && InsideTypeBody()) {
        PopWhile([](const Frame &f) { return f.Kind == FK::Section; });
        indent = Top().Level;
        o.Case = LowerCase;
        breakBefore = prevSig == size_t(-1) || WordOf(prevSig) != pwStrict;
        breakAfter = w != pwStrict;
        nextAtStart = true;
      } else if (w == pwProperty && atStart) {
        if (InsideTypeBody()) PopWhile([](const Frame &f) { return f.Kind == FK::Section; });
        indent = ItemLevel(Top());
        headerItem = true;
      } else if (w == pwInterface && atStart && !prevIsTypeIntro) {
        Stack.resize(1);
        inInterface = true;
        indent = 0;
        breakAfter = nextAtStart = true;
      } else if (w == pwImplementation) {
        Stack.resize(1);
        inInterface = false;
        indent = 0;
        breakBefore = breakAfter = nextAtStart = true;
      } else if (w == pwInitialization || w == pwFinalization) {
        Stack.resize(1);
        Push(FK::Block, 0);
        indent = 0;
        breakBefore = breakAfter = nextAtStart = true;
      } else if (w == pwRecord) {
        Push(FK::TypeBody, level);
        breakAfter = nextAtStart = true;
      } else if ((w == pwClass || w == pwObject || w == pwInterface || w == pwDispinterface) &&
                 prevSig != size_t(-1) && (IsSym(prevSig, '=') || WordOf(prevSig) == pwPacked)) {
        Push(FK::TypeBody, level);
        Top().State = 1;
      }
      classModifier = setClassModifier;
    }

    // line breaks
    if (first) {
      o.Lines = 0;
    } else if (o.Verbatim) {
      o.Lines = t.LinesBefore;
    } else {
      std::uint8_t lines = std::min<std::uint8_t>(t.LinesBefore, 2);
      if (join && !pendingBreak && !IsCommentish(prev)) lines = 0;
      if (structural && (pendingBreak || breakBefore)) lines = std::max<std::uint8_t>(lines, 1);
      o.Lines = lines;
    }
    o.Indent = std::clamp(indent, 0, MaxLevel + 1);
    if (blankBefore && !first) {
      Out[itemFirst].Lines = std::max<std::uint8_t>(Out[itemFirst].Lines, 1);
      BlankLineBefore(itemFirst);
    }

    // case
    if (t.Kind == K::Word && Lexer::IsReserved(w))
      o.Case = LowerCase;
    else if (t.Kind == K::Number)
      o.Case = UpperCase;
    if (o.Verbatim) o.Case = KeepCase;

    // spaces
    if (!first) {
      const TorlFormatToken &p = T[prev];
      bool space = true;
      if (p.Kind == K::Other || t.Kind == K::Other || GuessedCaret(prev)) {
        space = t.SpaceBefore;
      } else if (IsSym(i, ';') || IsSym(i, ',') || closer || IsSym(i, '.') || IsSym(i, '.', '.') ||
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
                  pw != pwInterface && pw != pwDispinterface && pw != pwArray && pw != pwString &&
                  pw != pwFile && pw != pwOperator && pw != pwInherited;
        else
          space = !(IsCloser(prev) || p.Caret || Generic[prev] == 2 || p.Kind == K::String);
      }
      // two symbols that were apart stay apart when together they would read as another token
      if (!space && t.SpaceBefore && p.Kind == K::Symbol && t.Kind == K::Symbol &&
          WouldMerge(S[p.Start + p.Length - 1], S[t.Start]))
        space = true;
      o.Space = space;
    }

    // where a long line may be broken
    {
      bool noBreak = o.Verbatim || t.Kind == K::Other || t.Kind == K::AsmBody;
      if (!first) {
        const TorlFormatToken &p = T[prev];
        noBreak = noBreak || p.Kind == K::Other || GuessedCaret(prev) || IsOpener(prev) || IsSym(prev, '.') ||
                  IsSym(prev, ':') || IsSym(prev, '.', '.') || IsSym(prev, '@') || IsSym(prev, '@', '@') ||
                  Generic[prev] == 1 ||
                  ((IsSym(prev, '+') || IsSym(prev, '-')) && !(prev > 0 && IsOperand(prev - 1))) ||
                  IsSym(i, ';') || IsSym(i, ',') || closer || IsSym(i, '.') || IsSym(i, '.', '.') ||
                  IsSym(i, ':') || t.Caret || Generic[i] || IsBinarySymbol(i) || w == pwThen || w == pwDo ||
                  (IsOpener(i) && !o.Space) || w == pwOf || w == pwAnd || w == pwOr || w == pwXor ||
                  w == pwDiv || w == pwMod || w == pwShl || w == pwShr || w == pwIn || w == pwIs ||
                  w == pwAs || p.Kind == K::AsmBody;
      }
      o.NoBreakBefore = noBreak;
    }

    if (structural || o.Verbatim)
      pendingBreak = breakAfter && structural;
    else
      pendingBreak = false;
    if (structural) atStart = nextAtStart;
    prevSig = i;
  }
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

QString Layout::Emit() {
  // the text's own line break, the first one it uses
  QString eol = QStringLiteral("\n");
  for (qsizetype k = 0; k < N; ++k) {
    if (S[k] == '\r') {
      eol = k + 1 < N && S[k + 1] == '\n' ? QStringLiteral("\r\n") : QStringLiteral("\r");
      break;
    }
    if (S[k] == '\n') break;
  }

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
      if (t.Kind == K::Trailing) {
        bool blank = true;
        for (qsizetype k = t.Start; k < t.Start + t.Length && blank; ++k)
          blank = S[k] == ' ' || S[k] == '\t' || S[k] == '\n' || S[k] == '\r';
        if (blank) {
          out += eol;
          return out;
        }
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
