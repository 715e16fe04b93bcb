#include "editing/orlPascalFolding.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace {

// What a stack entry stands for. Every kind but InterfaceSection adds a fold level.
enum TBlock : std::uint8_t {
  bkNone,
  bkBegin,
  bkTry,
  bkCase,
  bkRepeat,
  bkBody, // record, class, object, interface and helper bodies
  bkAsm,
  bkRoutine,     // a routine's heading, before its body
  bkRoutineBody, // the body's begin or asm, folded with the heading
  bkSplitBody,   // a body inside {$if} or {$region} below its heading: its end closes the heading too
  bkUses,
  bkRegion,
  bkIf,
  bkInterfaceSection // a unit's interface part: routine headings there have no bodies
};

constexpr int StackBits = 18;
constexpr int MaxStacks = 1 << StackBits;
constexpr int LineCommentBit = 1 << StackBits;
static_assert(StackBits + 1 == TorlPascalFolding::CarryBits);
constexpr int MaxDepth = TorlPascalFolding::FoldLevelNumberMask - TorlPascalFolding::FoldLevelBase - 4;
// How far up the stack a search for an entry looks; real code nests far less.
constexpr int SearchDepth = 64;

// The interned stacks: a stack is the id of its top node, whose parent is the stack below it, so equal
// stacks are one number. Nodes are never freed; when the table is full a push is dropped, which only
// flattens the folds of a pathological text. Used from the thread that runs the editors only.
class TStacks {
public:
  static TStacks &Instance() {
    static TStacks stacks;
    return stacks;
  }

  bool Valid(int stack) const { return stack >= 0 && stack < static_cast<int>(FNodes.size()); }
  TBlock Top(int stack) const { return FNodes[static_cast<std::size_t>(stack)].Kind; }
  int Pop(int stack) const { return FNodes[static_cast<std::size_t>(stack)].Parent; }
  int Depth(int stack) const { return FNodes[static_cast<std::size_t>(stack)].Depth; }

  int Push(int stack, TBlock kind) {
    const std::uint32_t key = (static_cast<std::uint32_t>(stack) << 4) | kind;
    const auto found = FIndex.find(key);
    if (found != FIndex.end()) return found->second;
    const int depth = Depth(stack) + (kind == bkInterfaceSection ? 0 : 1);
    if (static_cast<int>(FNodes.size()) >= MaxStacks || depth > MaxDepth) return stack;
    FNodes.push_back({stack, kind, depth});
    const int id = static_cast<int>(FNodes.size()) - 1;
    FIndex.emplace(key, id);
    return id;
  }

  // The nearest entry of kind, or 0 when there is none near the top.
  int Find(int stack, TBlock kind) const {
    for (int n = 0; stack != 0 && n < SearchDepth; ++n, stack = Pop(stack))
      if (Top(stack) == kind) return stack;
    return 0;
  }

  // The stack without its nearest entry of kind; the entries above it stay.
  int Remove(int stack, TBlock kind) {
    TBlock above[SearchDepth];
    int count = 0;
    int at = stack;
    while (at != 0 && Top(at) != kind) {
      if (count == SearchDepth) return stack;
      above[count++] = Top(at);
      at = Pop(at);
    }
    if (at == 0) return stack;
    at = Pop(at);
    while (count > 0)
      at = Push(at, above[--count]);
    return at;
  }

private:
  struct TNode {
    int Parent;
    TBlock Kind;
    int Depth;
  };
  TStacks() { FNodes.push_back({0, bkNone, 0}); }
  std::vector<TNode> FNodes;
  std::unordered_map<std::uint32_t, int> FIndex;
};

// The significant token before the current one, as far as the folds care.
enum TPrevious : std::uint8_t {
  pvOther,
  pvEquals,
  pvColon,
  pvComma,
  pvOpenParen,
  pvOf,
  pvTo,
  pvPacked,
  pvTypeAlias
};

bool IsClassLike(std::string_view w) {
  return w == "class" || w == "object" || w == "interface" || w == "dispinterface" || w == "objcclass" ||
         w == "objcprotocol" || w == "objccategory" || w == "cppclass";
}

bool IsRoutineWord(std::string_view w) {
  return w == "procedure" || w == "function" || w == "constructor" || w == "destructor" || w == "operator";
}

bool ClosedByEnd(TBlock kind) {
  return kind == bkBegin || kind == bkTry || kind == bkCase || kind == bkBody || kind == bkAsm ||
         kind == bkRoutineBody || kind == bkSplitBody;
}

// One line's walk over its tokens.
struct TFolder {
  TStacks &Stacks;
  int Stack;
  TPrevious Previous = pvOther;
  // After "= class" (and the like) it is not yet known whether a body follows: "class;" and
  // "class(TBase);" are forward or short declarations, "class of" a class reference. The body's entry
  // is pushed at once and dropped again when one of those shows.
  bool PendingBody = false;
  int PendingParens = 0;
  bool PendingAfterParens = false;

  void Push(TBlock kind) { Stack = Stacks.Push(Stack, kind); }
  void Pop() { Stack = Stacks.Pop(Stack); }
  TBlock Top() const { return Stacks.Top(Stack); }
  // Whether a routine heading waits for its body below the {$if} and {$region} entries on top.
  bool HeadingBelowDirectives() const {
    int at = Stack;
    for (int n = 0; at != 0 && n < SearchDepth; ++n, at = Stacks.Pop(at)) {
      const TBlock kind = Stacks.Top(at);
      if (kind == bkRoutine) return true;
      if (kind != bkIf && kind != bkRegion) return false;
    }
    return false;
  }

  // Settles a pending body with the next significant token; true when the token was taken by it.
  bool Settle(char symbol, std::string_view word) {
    if (!PendingBody) return false;
    if (PendingParens > 0) {
      if (symbol == '(') ++PendingParens;
      if (symbol == ')' && --PendingParens == 0) PendingAfterParens = true;
      return false;
    }
    if (symbol == ';' || (!PendingAfterParens && word == "of")) {
      if (Top() == bkBody) Pop();
      PendingBody = false;
      return true;
    }
    if (symbol == '(' && !PendingAfterParens) {
      PendingParens = 1;
      return false;
    }
    PendingBody = false;
    return false;
  }

  void Other() {
    Settle(0, {});
    Previous = pvOther;
  }

  void Word(std::string_view w, bool dotFollows) {
    if (Settle(0, w)) {
      Previous = pvOf;
      return;
    }
    const TPrevious previous = Previous;
    Previous = pvOther;
    if (w == "begin" || w == "asm") {
      if (Top() == bkRoutine) {
        Pop();
        Push(bkRoutineBody);
      } else if (HeadingBelowDirectives()) {
        Push(bkSplitBody); // "procedure P; {$ifdef X} begin ... end; {$else} ..."
      } else {
        Push(w == "begin" ? bkBegin : bkAsm);
      }
    } else if (w == "end") {
      if (dotFollows) {
        Stack = 0; // the end of the unit or program
        return;
      }
      while (Top() == bkRoutine || Top() == bkUses)
        Pop();
      const bool splitBody = Top() == bkSplitBody;
      if (ClosedByEnd(Top())) Pop();
      if (splitBody && HeadingBelowDirectives()) Stack = Stacks.Remove(Stack, bkRoutine);
    } else if (w == "try") {
      Push(bkTry);
    } else if (w == "repeat") {
      Push(bkRepeat);
    } else if (w == "until") {
      if (Top() == bkRepeat) Pop();
    } else if (w == "case") {
      // A record's variant part ends with the record.
      if (Top() != bkBody) Push(bkCase);
    } else if (w == "record") {
      if (previous == pvEquals || previous == pvColon || previous == pvOf || previous == pvPacked)
        Push(bkBody);
    } else if (IsClassLike(w)) {
      if (previous == pvEquals || previous == pvPacked) {
        Push(bkBody);
        PendingBody = true;
        PendingParens = 0;
        PendingAfterParens = false;
      } else if (w == "interface" && !Stacks.Find(Stack, bkInterfaceSection)) {
        Push(bkInterfaceSection);
      }
    } else if (w == "implementation") {
      if (const int section = Stacks.Find(Stack, bkInterfaceSection)) Stack = Stacks.Pop(section);
    } else if (IsRoutineWord(w)) {
      // Not a procedural type ("= procedure", ": function"), nor a heading without a body.
      const bool typeContext = previous == pvEquals || previous == pvColon || previous == pvComma ||
                               previous == pvOpenParen || previous == pvOf || previous == pvTo;
      if (!typeContext && Top() != bkBody && !Stacks.Find(Stack, bkInterfaceSection)) Push(bkRoutine);
    } else if (w == "forward" || w == "external") {
      if (Top() == bkRoutine) Pop();
    } else if (w == "uses") {
      Push(bkUses);
    } else if (w == "packed" || w == "bitpacked") {
      Previous = pvPacked;
    } else if (w == "of") {
      Previous = pvOf;
    } else if (w == "to") {
      Previous = pvTo;
    } else if (w == "type") {
      if (previous == pvEquals) Previous = pvTypeAlias;
    } else if (w == "helper") {
      if (previous == pvTypeAlias) Push(bkBody); // "= type helper for Integer"
    }
  }

  // One character of a run of symbols; before and after are its neighbours in the run (0 at its ends).
  void Symbol(char c, char before, char after) {
    Settle(c, {});
    switch (c) {
    case ';':
      if (Top() == bkUses) Pop();
      Previous = pvOther;
      break;
    case '=':
      Previous = (before == '<' || before == '>' || before == ':') ? pvOther : pvEquals;
      break;
    case ':':
      Previous = after == '=' ? pvOther : pvColon;
      break;
    case ',':
      Previous = pvComma;
      break;
    case '(':
      Previous = pvOpenParen;
      break;
    default:
      Previous = pvOther;
    }
  }

  void Directive(std::string_view name) {
    if (name == "region") {
      Push(bkRegion);
    } else if (name == "endregion") {
      Stack = Stacks.Remove(Stack, bkRegion);
    } else if (name == "if" || name == "ifdef" || name == "ifndef" || name == "ifopt" || name == "ifc") {
      Push(bkIf);
    } else if (name == "else" || name == "elseif" || name == "elsec" || name == "elifc") {
      // Each branch starts from what was open at the {$if}.
      if (const int open = Stacks.Find(Stack, bkIf)) Stack = open;
    } else if (name == "endif" || name == "ifend" || name == "endc") {
      Stack = Stacks.Remove(Stack, bkIf);
    }
  }

  // The directives in a run of directive bytes; continued is true when the run goes on with a directive
  // opened on an earlier line, whose name is not on this line.
  void Directives(const char *s, int n, bool continued) {
    int p = 0;
    auto skipTo = [&](int from) {
      for (int k = from; k < n; ++k) {
        if (s[k] == '}') return k + 1;
        if (s[k] == '*' && k + 1 < n && s[k + 1] == ')') return k + 2;
      }
      return n;
    };
    if (continued) p = skipTo(0);
    while (p < n) {
      int nameStart = -1;
      if (s[p] == '{' && p + 1 < n && s[p + 1] == '$')
        nameStart = p + 2;
      else if (s[p] == '(' && p + 2 < n && s[p + 1] == '*' && s[p + 2] == '$')
        nameStart = p + 3;
      if (nameStart < 0) {
        ++p;
        continue;
      }
      char name[16];
      int length = 0;
      int k = nameStart;
      for (; k < n && length < static_cast<int>(sizeof name); ++k) {
        const char c = s[k];
        if (c >= 'A' && c <= 'Z')
          name[length++] = static_cast<char>(c + 32);
        else if (c >= 'a' && c <= 'z')
          name[length++] = c;
        else
          break;
      }
      Directive(std::string_view(name, static_cast<std::size_t>(length)));
      p = skipTo(k);
    }
  }
};

} // namespace

bool TorlPascalFolding::IsLineComment(const char *text, int length, int stateBefore) {
  if (TorlPascalTokenizer::InComment(stateBefore)) return false;
  int i = 0;
  while (i < length && static_cast<unsigned char>(text[i]) <= ' ')
    ++i;
  return i + 1 < length && text[i] == '/' && text[i + 1] == '/';
}

TorlPascalFolding::TLine TorlPascalFolding::FoldLine(const char *text, int length, const std::uint8_t *kinds,
                                                     int stateBefore, int stateAfter, int carryBefore,
                                                     bool nextIsLineComment) {
  TStacks &stacks = TStacks::Instance();
  int stack = carryBefore & (MaxStacks - 1);
  if (carryBefore < 0 || !stacks.Valid(stack)) {
    stack = 0;
    carryBefore = InitialCarry;
  }
  const bool previousIsLineComment = carryBefore & LineCommentBit;
  const bool isLineComment = IsLineComment(text, length, stateBefore);

  TFolder folder{stacks, stack};
  int i = 0;
  while (i < length) {
    int j = i + 1;
    while (j < length && kinds[j] == kinds[i])
      ++j;
    switch (static_cast<TorlPascalTokenKind>(kinds[i])) {
    case TorlPascalTokenKind::Space:
    case TorlPascalTokenKind::Comment:
    case TorlPascalTokenKind::Asm:
      break;
    case TorlPascalTokenKind::Key: {
      char word[20];
      const int n = j - i;
      if (n < static_cast<int>(sizeof word)) {
        for (int k = 0; k < n; ++k) {
          const char c = text[i + k];
          word[k] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
        }
        folder.Word(std::string_view(word, static_cast<std::size_t>(n)), j < length && text[j] == '.');
      } else {
        folder.Other();
      }
      break;
    }
    case TorlPascalTokenKind::Symbol:
      for (int k = i; k < j; ++k)
        folder.Symbol(text[k], k > i ? text[k - 1] : 0, k + 1 < j ? text[k + 1] : 0);
      break;
    case TorlPascalTokenKind::Directive:
      folder.Directives(text + i, j - i, i == 0 && TorlPascalTokenizer::InComment(stateBefore));
      break;
    default:
      folder.Other();
    }
    i = j;
  }

  const int start = FoldLevelBase + stacks.Depth(stack) +
                    (TorlPascalTokenizer::InComment(stateBefore) ? 1 : 0) +
                    (previousIsLineComment && isLineComment ? 1 : 0);
  const int end = FoldLevelBase + stacks.Depth(folder.Stack) +
                  (TorlPascalTokenizer::InComment(stateAfter) ? 1 : 0) +
                  (isLineComment && nextIsLineComment ? 1 : 0);
  TLine line;
  line.Level = std::min(start, FoldLevelNumberMask) | (end > start ? FoldLevelHeaderFlag : 0);
  line.Carry = folder.Stack | (isLineComment ? LineCommentBit : 0);
  return line;
}

std::vector<int> TorlPascalFolding::FoldLevels(const QByteArray &text) {
  struct TSource {
    qsizetype Start;
    int Length;
    int StateBefore;
    int StateAfter;
    std::vector<std::uint8_t> Kinds;
  };
  std::vector<TSource> lines;
  int state = TorlPascalTokenizer::InitialState;
  qsizetype start = 0;
  while (start <= text.size()) {
    qsizetype end = text.indexOf('\n', start);
    if (end < 0) end = text.size();
    qsizetype length = end - start;
    if (length > 0 && text.at(start + length - 1) == '\r') --length;
    TSource line{start, static_cast<int>(length), state, 0, std::vector<std::uint8_t>(std::size_t(length))};
    state = TorlPascalTokenizer::StyleLine(text.constData() + start, line.Length, state, line.Kinds.data());
    line.StateAfter = state;
    lines.push_back(std::move(line));
    start = end + 1;
  }
  std::vector<int> levels;
  levels.reserve(lines.size());
  int carry = InitialCarry;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const TSource &line = lines[n];
    const bool nextIsComment = n + 1 < lines.size() && IsLineComment(text.constData() + lines[n + 1].Start,
                                                                     lines[n + 1].Length, line.StateAfter);
    const TLine fold = FoldLine(text.constData() + line.Start, line.Length, line.Kinds.data(),
                                line.StateBefore, line.StateAfter, carry, nextIsComment);
    levels.push_back(fold.Level);
    carry = fold.Carry;
  }
  return levels;
}
