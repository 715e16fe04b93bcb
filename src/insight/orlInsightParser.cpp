/*
 * Builds a file model from one Pascal file in a single recursive-descent pass over tokens fetched
 * from TorlInsightSource, which also adds include files to the model. Run reads the module header
 * and then calls DeclLoop, which sends section keywords to parsers for uses, constants, types,
 * variables, labels and routines; routine bodies and initialization blocks go through SkipBody,
 * which records only with statements. AddDecl adds each declaration at its name, and EndDecl later
 * widens it to the last consumed token, FPrev, filling its one-line detail and trailing doc.
 * Recovery favours progress: loops force a Next when a round consumed nothing, and FDepth caps
 * recursion at 150.
 */
#include "insight/orlInsightParser.h"

#include "insight/orlInsightSource.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <deque>
#include <memory>
#include <string_view>
#include <unordered_set>

namespace {

using K = TorlInsightSymbolKind;

using TTok = TorlInsightSourceToken;

// Routine directives: after a header, a word from this list and what follows it up to the next
// semicolon belong to the header.
bool IsDirectiveWord(const QString &lower) {
  // Keys are lower-case literals, so callers pass a lower-cased word, and the view built below
  // only borrows the QString's buffer during the lookup. Some entries, "of", "is", "object" and
  // "nested", are also type words, which ParseRoutine filters out again.
  static const std::unordered_set<std::u16string_view> words = {u"abstract",
                                                                u"alias",
                                                                u"assembler",
                                                                u"cdecl",
                                                                u"cppdecl",
                                                                u"deprecated",
                                                                u"dynamic",
                                                                u"export",
                                                                u"external",
                                                                u"far",
                                                                u"far16",
                                                                u"final",
                                                                u"forward",
                                                                u"hardfloat",
                                                                u"inline",
                                                                u"interrupt",
                                                                u"iocheck",
                                                                u"local",
                                                                u"message",
                                                                u"ms_abi_default",
                                                                u"ms_abi_cdecl",
                                                                u"mwpascal",
                                                                u"near",
                                                                u"noreturn",
                                                                u"nostackframe",
                                                                u"oldfpccall",
                                                                u"overload",
                                                                u"override",
                                                                u"pascal",
                                                                u"platform",
                                                                u"public",
                                                                u"register",
                                                                u"reintroduce",
                                                                u"safecall",
                                                                u"saveregisters",
                                                                u"softfloat",
                                                                u"static",
                                                                u"stdcall",
                                                                u"syscall",
                                                                u"sysv_abi_default",
                                                                u"sysv_abi_cdecl",
                                                                u"unimplemented",
                                                                u"varargs",
                                                                u"vectorcall",
                                                                u"virtual",
                                                                u"winapi",
                                                                u"experimental",
                                                                u"compilerproc",
                                                                u"internproc",
                                                                u"internconst",
                                                                u"rtlproc",
                                                                u"enumerator",
                                                                u"weakexternal",
                                                                u"cblock",
                                                                u"optional",
                                                                u"required",
                                                                u"dispid",
                                                                u"cvar",
                                                                u"library",
                                                                u"is",
                                                                u"of",
                                                                u"nested",
                                                                u"object",
                                                                u"fpcrtl",
                                                                u"section"};
  return words.count(
      std::u16string_view(reinterpret_cast<const char16_t *>(lower.utf16()), size_t(lower.size())));
}

class TParser {
public:
  // FSource is given a reference to FModel, so FModel must be constructed first; the member order
  // at the end of the class keeps that.
  TParser(const QString &path, const QString &text, const TorlInsightParseSettings &settings)
      : FSource(path, text, settings, FModel) {}

  // Next primes FTok before anything looks at it. The model is moved out at the end, so each
  // parser serves one Run, and Parse makes a fresh one per call.
  TorlInsightFileModel Run() {
    Next();
    ParseHeader();
    DeclLoop(-1, true);
    Finish();
    return std::move(FModel);
  }

private:
  enum class Section { None, Interface, Implementation, Program };

  // FPrev keeps the token just left, which end positions, Slice and the doc lookups rely on.
  // Tokens already peeked come from FAhead first, so order is kept. FTokenCount, the count of
  // consumed tokens, is the progress measure that the recovery loops compare.
  void Next() {
    FPrev = FTok;
    if (!FAhead.empty()) {
      FTok = FAhead.front();
      FAhead.pop_front();
    } else {
      FTok = FSource.Fetch();
    }
    ++FTokenCount;
  }

  // Fills the lookahead queue up to k tokens without consuming them. The returned reference points
  // into FAhead and is used only before the next Next, which may pop it.
  const TTok &Peek(size_t k = 1) {
    while (FAhead.size() < k)
      FAhead.push_back(FSource.Fetch());
    return FAhead[k - 1];
  }

  const QString &TextOf(const TTok &t) const { return FSource.Text(t.Source); }
  QString Str(const TTok &t) const {
    // A token carrying an Override text is read as that text instead of its slice of the source.
    return t.Override.isNull() ? TextOf(t).mid(t.Start, t.Length) : t.Override;
  }
  // Interns names through FNames, so every declaration with the same spelling shares one QString
  // buffer.
  QString Name(const TTok &t) {
    const QString s = Str(t);
    auto it = FNames.constFind(s);
    if (it != FNames.constEnd()) return *it;
    FNames.insert(s, s);
    return s;
  }
  QString Lower(const TTok &t) const { return Str(t).toLower(); }

  bool Eof() const { return FTok.Kind == TorlInsightTokenKind::Eof; }
  bool IsKw(TorlInsightKeyword k) const {
    return FTok.Kind == TorlInsightTokenKind::Identifier && FTok.Keyword == k;
  }
  static bool IsKw(const TTok &t, TorlInsightKeyword k) {
    return t.Kind == TorlInsightTokenKind::Identifier && t.Keyword == k;
  }
  // Matches one-character symbols only; a two-character token such as `:=` never matches `:` here,
  // and IsSym2 handles those.
  bool IsSym(const TTok &t, char16_t c) const {
    return t.Kind == TorlInsightTokenKind::Symbol && t.Length == 1 && TextOf(t)[t.Start] == c;
  }
  bool IsSym(char16_t c) const { return IsSym(FTok, c); }
  bool IsSym2(const TTok &t, const char *s) const {
    return t.Kind == TorlInsightTokenKind::Symbol && t.Length == 2 &&
           TextOf(t)[t.Start] == QLatin1Char(s[0]) && TextOf(t)[t.Start + 1] == QLatin1Char(s[1]);
  }
  // A case-insensitive match on the token's text, used for words that are not in the keyword
  // table, such as "bitpacked".
  bool IsWord(const char *lower) const {
    return FTok.Kind == TorlInsightTokenKind::Identifier &&
           Str(FTok).compare(QLatin1String(lower), Qt::CaseInsensitive) == 0;
  }

  // A word that may name a declaration: any identifier but the reserved words.
  static bool IsName(const TTok &t) {
    // Reserved words give false. Context words like `public`, `strict`, `default`, `helper` or
    // `out` can still name a declaration, so a field called Default is accepted.
    if (t.Kind != TorlInsightTokenKind::Identifier) return false;
    switch (t.Keyword) {
    case kwNone:
    case kwAbsolute:
    case kwAbstract:
    case kwAutomated:
    case kwCppclass:
    case kwDefault:
    case kwDeprecated:
    case kwExperimental:
    case kwExternal:
    case kwForward:
    case kwHelper:
    case kwObjcclass:
    case kwObjccategory:
    case kwObjcprotocol:
    case kwOtherwise:
    case kwOut:
    case kwPlatform:
    case kwPrivate:
    case kwProtected:
    case kwPublic:
    case kwPublished:
    case kwSealed:
    case kwStrict:
    case kwUnimplemented:
    case kwConstref:
    case kwPackage:
    case kwGeneric:
    case kwSpecialize:
      return true;
    default:
      return false;
    }
  }
  bool IsName() const { return IsName(FTok); }

  void Error(const TTok &at, const QString &message) { NoteInsightError(FModel, at, message); }
  // Adds where it stopped: `(end of file)` at Eof, otherwise the offending text, as in
  // `declaration expected at "foo"`.
  void Error(const QString &message) {
    Error(FTok, Eof() ? message + QStringLiteral(" (end of file)")
                      : message + QStringLiteral(" at \"%1\"").arg(Str(FTok)));
  }

  // Skips to the semicolon ending the current part at bracket depth 0 (not consumed); stops early at
  // a closing bracket of an outer level, at `end` and at words that start a new section.
  void SkipToSemicolon() {
    // depth counts `(`, `[` and `(.`. A closer met at depth 0 belongs to an enclosing construct,
    // so the skip stops there unconsumed, as at the `)` after `X: Integer = 5` inside a parameter
    // list.
    int depth = 0;
    while (!Eof()) {
      if (FTok.Kind == TorlInsightTokenKind::Symbol) {
        if (IsSym(u'(') || IsSym(u'[') || IsSym2(FTok, "(."))
          ++depth;
        else if (IsSym(u')') || IsSym(u']') || IsSym2(FTok, ".)")) {
          if (depth == 0) return;
          --depth;
        } else if (IsSym(u';')) {
          if (depth == 0) return;
          // An unclosed bracket: a section starting on the next line ends the damage here.
          const TTok &next = Peek();
          // Only a section word on a later line counts, so `c = (1, 2;` followed by `var x` on the
          // next line stops here and the var section is still read.
          if (next.Line > FTok.Line && next.Kind == TorlInsightTokenKind::Identifier) {
            switch (next.Keyword) {
            case kwVar:
            case kwConst:
            case kwType:
            case kwProcedure:
            case kwFunction:
            case kwImplementation:
            case kwBegin:
            case kwConstructor:
            case kwDestructor:
            case kwResourcestring:
            case kwThreadvar:
            case kwUses:
            case kwLabel:
              return;
            default:
              break;
            }
          }
        }
      } else if (FTok.Kind == TorlInsightTokenKind::Identifier && depth == 0) {
        switch (FTok.Keyword) {
        case kwEnd:
        case kwImplementation:
        case kwInitialization:
        case kwFinalization:
        case kwBegin:
        case kwType:
        case kwVar:
        case kwConst:
        case kwProcedure:
        case kwFunction:
        case kwConstructor:
        case kwDestructor:
        case kwRecord:
        case kwClass:
        case kwObject:
        case kwUses:
        case kwResourcestring:
        case kwThreadvar:
          return;
        default:
          break;
        }
      }
      Next();
    }
  }
  // When the skip stopped at something other than `;`, that token is left in place for the
  // caller's loop.
  void EndPart() {
    SkipToSemicolon();
    if (IsSym(u';')) Next();
  }

  // ---- declarations

  int AddDecl(K kind, const TTok &name, const TTok &start, int parent) {
    TorlInsightDecl d;
    d.Name = Name(name);
    d.Kind = kind;
    d.File = name.File;
    d.Parent = parent;
    d.StartLine = start.File == name.File ? start.Line : name.Line;
    d.StartColumn = start.File == name.File ? start.Column : name.Column;
    d.NameLine = name.Line;
    d.NameColumn = name.Column;
    d.NameLength = name.Length;
    d.EndLine = name.Line;
    d.EndColumn = name.Column + name.Length;
    // Outside any unit or program section, as in an include file read alone, neither section flag
    // is set.
    if (FSection == Section::Interface)
      d.Flags |= dfInterface;
    else if (FSection == Section::Implementation || FSection == Section::Program)
      d.Flags |= dfImplementation;
    // Members of structures and locals of routines take the current visibility; ParseRoutine
    // resets it to Default before reading locals.
    if (parent >= 0) d.Visibility = FVisibility;
    d.Doc = DocBefore(start);
    // In `// counters`, then `var`, then `N: Integer;` on separate lines, the comment sits above
    // `var`, not above N, so N takes it; a comment directly above N still wins.
    if (d.Doc.isEmpty() && start.CommentCount == 0 && FPrev.Source == start.Source &&
        (IsKw(FPrev, kwVar) || IsKw(FPrev, kwConst) || IsKw(FPrev, kwType) || IsKw(FPrev, kwThreadvar) ||
         IsKw(FPrev, kwResourcestring)))
      d.Doc = DocBefore(FPrev); // the first of a section: its comment is above the section's word
    FModel.Decls.push_back(std::move(d));
    return int(FModel.Decls.size()) - 1;
  }

  // The end moves only forward and only within the declaration's file, so calling this again after
  // more tokens, as ParseRoutine does after each directive, just widens the range. Detail is set
  // only while still empty.
  void EndDecl(int index, const TTok &start) {
    TorlInsightDecl &d = FModel.Decls[size_t(index)];
    if (FPrev.File == d.File &&
        (FPrev.Line > d.EndLine || (FPrev.Line == d.EndLine && FPrev.Column + FPrev.Length > d.EndColumn))) {
      d.EndLine = FPrev.Line;
      d.EndColumn = FPrev.Column + FPrev.Length;
    }
    if (d.Detail.isEmpty()) d.Detail = Slice(start, FPrev);
    // A trailing comment counts as doc only when it starts on the line where the declaration
    // ended, as in `X: Integer; // count`, which gives the doc "count".
    if (d.Doc.isEmpty() && FTok.CommentCount > 0) {
      const TorlInsightComment &c = FSource.Comments(FTok.Source)[size_t(FTok.Comment)];
      if (c.SameLineAsPrevious && FTok.Source == FPrev.Source && c.StartLine == FPrev.Line)
        d.Doc = CommentText(FTok.Source, c);
    }
  }

  // Falls back to the first token's text when the two tokens lie in different sources or out of
  // order. It reads at most 2000 characters, collapses whitespace runs, and cuts anything past 300
  // characters to its first 297 plus "...".
  QString Slice(const TTok &from, const TTok &to) const {
    if (from.Source != to.Source || to.Start < from.Start) return Str(from);
    const int length = std::min(to.Start + to.Length - from.Start, 2000);
    QString s = TextOf(from).mid(from.Start, length).simplified();
    if (s.size() > 300) s = s.left(297) + QStringLiteral("...");
    return s;
  }

  QString CommentText(int source, const TorlInsightComment &c) const {
    return FSource.Text(source).mid(c.Start, c.Length).trimmed();
  }

  QString DocBefore(const TTok &t) const {
    if (t.CommentCount == 0) return {};
    const auto &comments = FSource.Comments(t.Source);
    int last = t.Comment + t.CommentCount - 1;
    if (comments[size_t(last)].SameLineAsPrevious || comments[size_t(last)].EndLine < t.Line - 1) return {};
    int first = last;
    while (first > t.Comment && !comments[size_t(first - 1)].SameLineAsPrevious &&
           comments[size_t(first - 1)].EndLine + 1 >= comments[size_t(first)].StartLine)
      --first;
    QStringList parts;
    for (int i = first; i <= last; ++i)
      parts << CommentText(t.Source, comments[size_t(i)]);
    QString doc = parts.join(u'\n').trimmed();
    if (doc.size() > 2000) doc = doc.left(2000);
    return doc;
  }

  // Only unit, program, library and package open a header; otherwise nothing is read and the
  // section stays None, as for an include file read alone.
  void ParseHeader() {
    K kind;
    if (IsKw(kwUnit))
      kind = K::Unit;
    else if (IsKw(kwProgram))
      kind = K::Program;
    else if (IsKw(kwLibrary) || IsKw(kwPackage))
      kind = K::Library;
    else
      return;
    const TTok start = FTok;
    Next();
    if (!IsName()) {
      Error(QStringLiteral("name expected"));
      return;
    }
    TTok name = FTok;
    QString full = Str(name);
    Next();
    // A dotted name like `My.App.Core` is joined into the module name, while the declaration keeps
    // the first part's position; a dot not followed by a word is left unread.
    while (IsSym(u'.') && Peek().Kind == TorlInsightTokenKind::Identifier) {
      Next();
      full += u'.' + Str(FTok);
      Next();
    }
    FModel.ModuleName = full;
    FModel.ModuleKind = kind;
    const int d = AddDecl(kind, name, start, -1);
    FModel.Decls[size_t(d)].Name = full;
    // The module's own declaration is always flagged as interface, even for a program.
    FModel.Decls[size_t(d)].Flags |= dfInterface;
    EndPart();
    EndDecl(d, start);
    // Anything but a unit has no interface part, so everything after the header counts as
    // implementation.
    if (kind != K::Unit) FSection = Section::Program;
  }

  // Declarations up to a body or the end: the top level of a file, or a routine's local part.
  void DeclLoop(int parent, bool top) {
    int last = -1;
    while (!Eof()) {
      // last holds the count at the start of the previous round. If that round consumed nothing,
      // one token is dropped, so a stray token can never stall the loop.
      if (FTokenCount == last) Next();
      last = FTokenCount;
      const int before = FTokenCount;
      if (FTok.Kind == TorlInsightTokenKind::Identifier) {
        switch (FTok.Keyword) {
        case kwInterface:
          if (!top) return;
          FSection = Section::Interface;
          Next();
          break;
        case kwImplementation:
          if (!top) return;
          FSection = Section::Implementation;
          Next();
          break;
        case kwUses:
          ParseUses();
          break;
        case kwConst:
          ParseConsts(parent, K::Constant);
          break;
        case kwResourcestring:
          ParseConsts(parent, K::ResourceString);
          break;
        case kwType:
          ParseTypes(parent);
          break;
        case kwVar:
          ParseVars(parent, K::Variable);
          break;
        case kwThreadvar:
          ParseVars(parent, K::ThreadVariable);
          break;
        case kwLabel:
          ParseLabels(parent);
          break;
        case kwProcedure:
        case kwFunction:
        case kwConstructor:
        case kwDestructor:
        case kwOperator:
          ParseRoutine(parent, false, false);
          break;
        case kwClass:
        case kwGeneric:
          // For `class procedure` or `generic function`, the keyword is consumed here, so
          // ParseRoutine sees the routine word and takes the keyword from FPrev as the start.
          if (IsRoutineKeyword(Peek())) {
            const bool isClass = IsKw(kwClass);
            Next();
            ParseRoutine(parent, isClass, false);
          } else {
            Error(QStringLiteral("declaration expected"));
            Next();
          }
          break;
        // Top-level property and exports clauses are skipped without being recorded.
        case kwExports:
        case kwProperty:
          Next();
          EndPart();
          break;
        case kwBegin:
        case kwAsm:
          if (!top) return;
          // After a program's main block, a `.` ends the file and nothing after it is read.
          SkipBody(0);
          if (IsSym(u'.')) {
            FFinished = true;
            return;
          }
          break;
        case kwInitialization:
        case kwFinalization:
          if (!top) return;
          Next();
          // These blocks have no `begin`, so the skip starts at depth 1 and the closing `end`
          // takes it to 0.
          SkipBody(1);
          if (IsSym(u'.')) {
            FFinished = true;
            return;
          }
          break;
        case kwEnd:
          if (!top) return;
          Next();
          if (IsSym(u'.')) {
            FFinished = true;
            return; // the compiler reads nothing after `end.`
          }
          break;
        default:
          Error(QStringLiteral("declaration expected"));
          Next();
          break;
        }
      } else {
        // Attributes in brackets are skipped, and a stray `;` is passed over without an error.
        if (IsSym(u'['))
          SkipBrackets();
        else if (!IsSym(u';'))
          Error(QStringLiteral("declaration expected"));
        if (FTokenCount == before) Next();
      }
      if (FTokenCount == before) Next();
    }
  }

  static bool IsRoutineKeyword(const TTok &t) {
    return IsKw(t, kwProcedure) || IsKw(t, kwFunction) || IsKw(t, kwConstructor) || IsKw(t, kwDestructor) ||
           IsKw(t, kwOperator);
  }

  // Called at a `[`. It counts nesting, so `[a[1]]` is consumed through its outer `]`, which is
  // consumed too.
  void SkipBrackets() {
    int depth = 0;
    while (!Eof()) {
      if (IsSym(u'['))
        ++depth;
      else if (IsSym(u']') && --depth <= 0) {
        Next();
        return;
      }
      Next();
    }
  }

  // Each entry may be dotted (`System.SysUtils`) and may name its file: `in 'x.pas'` keeps the
  // text between the quotes, "x.pas". Entries read after implementation are marked as such, and a
  // clause spanning several lines gets a fold of kind 2.
  void ParseUses() {
    const TTok start = FTok;
    Next();
    while (IsName()) {
      TorlInsightUse use;
      use.Name = Str(FTok);
      use.File = FTok.File;
      use.Line = FTok.Line;
      use.Column = FTok.Column;
      use.Implementation = FSection == Section::Implementation;
      Next();
      while (IsSym(u'.') && Peek().Kind == TorlInsightTokenKind::Identifier) {
        Next();
        use.Name += u'.' + Str(FTok);
        Next();
      }
      if (IsKw(kwIn)) {
        Next();
        if (FTok.Kind == TorlInsightTokenKind::String) {
          use.InFile = Str(FTok).mid(1).chopped(1);
          Next();
        }
      }
      FModel.Uses.push_back(use);
      if (!IsSym(u',')) break;
      Next();
    }
    if (!IsSym(u';')) Error(QStringLiteral("; expected after the uses list"));
    EndPart();
    if (FPrev.Line > start.Line && FPrev.File == start.File)
      FModel.Folds.push_back({start.File, start.Line, FPrev.Line, 2});
  }

  // Labels may be numbers or names, as in `label 10, Done;`, and each becomes a Label declaration
  // ending at itself.
  void ParseLabels(int parent) {
    Next();
    while (FTok.Kind == TorlInsightTokenKind::Identifier || FTok.Kind == TorlInsightTokenKind::Number) {
      const int d = AddDecl(K::Label, FTok, FTok, parent);
      Next();
      EndDecl(d, FPrev);
      if (!IsSym(u',')) break;
      Next();
    }
    EndPart();
  }

  // A directive word after a header or a procedural type (cdecl; external 'c' name 'x';).
  bool SkipTrailingDirective(bool allowVisibility) {
    if (FTok.Kind != TorlInsightTokenKind::Identifier) return false;
    if (IsSym(Peek(), u';')) {
      // `name;` declares nothing: a directive, or a macro standing for one ({$define extdecl:=cdecl})
      Next();
      Next();
      return true;
    }
    if (!allowVisibility && (IsKw(kwPublic) || IsKw(kwPrivate) || IsKw(kwProtected) || IsKw(kwPublished)))
      return false;
    if (!IsDirectiveWord(Lower(FTok))) return false;
    const TTok &next = Peek();
    if (IsSym(next, u':') || IsSym(next, u',') || IsSym(next, u'=') || IsSym(next, u'<') ||
        IsSym2(next, ":="))
      return false; // a name after all
    EndPart();
    return true;
  }

  bool IsVisibilityWord() const {
    return IsKw(kwPrivate) || IsKw(kwProtected) || IsKw(kwPublic) || IsKw(kwPublished) || IsKw(kwStrict) ||
           IsKw(kwAutomated);
  }
  bool InStructure(int parent) const { return parent >= 0 && FModel.Decls[size_t(parent)].IsStructure(); }

  // Inside a structure the list ends at a visibility word, so ParseMembers can apply it. A typed
  // constant `X: T = ...` keeps T as its type, and the value is skipped.
  void ParseConsts(int parent, K kind) {
    Next();
    while (IsName() && !(InStructure(parent) && IsVisibilityWord())) {
      if (SkipTrailingDirective(true)) continue;
      const TTok start = FTok;
      const int d = AddDecl(kind, FTok, FTok, parent);
      Next();
      if (IsSym(u':')) {
        Next();
        FModel.Decls[size_t(d)].TypeName = ParseTypeRef(d);
      }
      if (IsSym(u'=')) {
        Next();
        SkipToSemicolon();
      } else {
        Error(QStringLiteral("= expected in a constant"));
        SkipToSemicolon();
      }
      if (!EndListedDecl(d, start)) break;
    }
  }

  // Ends a declaration of a const or type list at its ";"; false when no ";" follows, so the list
  // is over.
  bool EndListedDecl(int d, TTok start) {
    const bool more = IsSym(u';');
    if (more) Next();
    EndDecl(d, start);
    return more;
  }

  // In `generic TList<T> = class`, `generic` is skipped but kept as the start. The generic
  // parameters after the name become TypeParameter children of the type.
  void ParseTypes(int parent) {
    Next();
    while (IsName() && !(InStructure(parent) && IsVisibilityWord())) {
      if (SkipTrailingDirective(true)) continue;
      const TTok start = FTok;
      if (IsKw(kwGeneric) && IsName(Peek())) Next();
      const int d = AddDecl(K::Type, FTok, start, parent);
      Next();
      // Nested type names in an implementation: `TOuter.TInner = ...` is not valid; a dotted name
      // here is skipped to its last part.
      while (IsSym(u'.') && IsName(Peek())) {
        Next();
        FModel.Decls[size_t(d)].Name = Name(FTok);
        Next();
      }
      if (IsSym(u'<')) ParseGenericParams(d);
      // Without `=` the declaration is still kept, with its range up to where the part was
      // skipped.
      if (!IsSym(u'=')) {
        Error(QStringLiteral("= expected in a type"));
        EndPart();
        EndDecl(d, start);
        continue;
      }
      Next();
      ParseTypeDef(d, start);
      // Leftovers after the definition, such as hint words, are skipped up to the `;`.
      SkipToSemicolon();
      if (!EndListedDecl(d, start)) break;
    }
  }

  // Names become TypeParameter children, and a constraint after `:` is skipped to the next `;`
  // group or the closing `>`. Stopping also at `=`, `(` and `end` keeps a missing `>` from
  // swallowing the definition.
  void ParseGenericParams(int owner) {
    Next();
    while (!Eof() && !IsSym(u'>') && !IsSym(u'=') && !IsSym(u'(') && !IsKw(kwEnd)) {
      if (IsName()) {
        const int p = AddDecl(K::TypeParameter, FTok, FTok, owner);
        Next();
        EndDecl(p, FPrev);
      } else if (IsSym(u':')) {
        // constraints up to the next parameter group
        while (!Eof() && !IsSym(u';') && !IsSym(u'>') && !IsSym(u'=') && !IsSym(u'('))
          Next();
        if (IsSym(u';')) Next();
      } else {
        Next();
      }
    }
    if (IsSym(u'>')) Next();
  }

  void ParseTypeDef(int d, const TTok &start) {
    // FDepth is shared with ParseTypeRef, ParseVariant and ParseRoutine, so mutual recursion
    // through any mix of them stops at 150 levels.
    if (++FDepth > 150) {
      --FDepth;
      Error(QStringLiteral("types nested too deeply"));
      SkipToSemicolon();
      return;
    }
    // In `type Integer` (a distinct type) the `type` word is dropped, but `type helper` is left
    // for the helper branch below.
    if (IsKw(kwType) && !IsKw(Peek(), kwHelper)) Next();
    if (IsKw(kwPacked) || IsWord("bitpacked")) Next();
    // The pointer is used only in branches that add no declaration before using it. Elsewhere the
    // code indexes Decls afresh, since any AddDecl may reallocate the vector.
    TorlInsightDecl *decl = &FModel.Decls[size_t(d)];
    if (IsKw(kwClass)) {
      Next();
      // A metaclass `class of TFoo` keeps the kind Type, with the target in TypeName.
      if (IsKw(kwOf)) {
        Next();
        const QString target = ParseTypeRef(d);
        FModel.Decls[size_t(d)].TypeName = target;
      } else if (IsSym(u';')) {
        decl->Kind = K::Class;
        decl->Flags |= dfForward;
      } else if (IsKw(kwHelper)) {
        ParseHelper(d, start);
      } else {
        ParseStruct(d, K::Class, start);
      }
    } else if (IsKw(kwObject) || IsKw(kwObjcclass) || IsKw(kwCppclass) || IsKw(kwObjcprotocol) ||
               IsKw(kwObjccategory)) {
      // Objective-C and C++ class kinds are all recorded as Class. `object;` is not a forward
      // declaration; it goes to ParseStruct, which returns at the `;`.
      const K kind = IsKw(kwObject) ? K::Object : K::Class;
      Next();
      if (IsSym(u';') && kind != K::Object) {
        decl->Kind = kind;
        decl->Flags |= dfForward;
      } else {
        ParseStruct(d, kind, start);
      }
    } else if (IsKw(kwRecord)) {
      Next();
      if (IsKw(kwHelper))
        ParseHelper(d, start);
      else
        ParseStruct(d, K::Record, start);
    } else if (IsKw(kwType) && IsKw(Peek(), kwHelper)) {
      Next();
      ParseHelper(d, start);
    } else if (IsKw(kwInterface) || IsKw(kwDispinterface)) {
      Next();
      if (IsSym(u';')) {
        decl->Kind = K::Interface;
        decl->Flags |= dfForward;
      } else {
        ParseStruct(d, K::Interface, start);
      }
    } else if (IsSym(u'(')) {
      decl->Kind = K::Enum;
      ParseEnum(d);
    } else {
      // Anything else, such as an alias, pointer, array, set, range or procedural type, is kept as
      // text in TypeName.
      const QString target = ParseTypeRef(d);
      FModel.Decls[size_t(d)].TypeName = target;
    }
    --FDepth;
  }

  // Called at `(`. Members become EnumMember children of owner with Default visibility, even
  // inside a class. A value after `=` or `:=` is skipped while tracking paren depth, so `a =
  // Ord(1), b` splits only at the second comma. On a bad token it reports and returns without
  // consuming, leaving recovery to the caller.
  void ParseEnum(int owner) {
    Next();
    while (!Eof()) {
      if (IsName()) {
        const int m = AddDecl(K::EnumMember, FTok, FTok, owner);
        FModel.Decls[size_t(m)].Visibility = TorlInsightVisibility::Default;
        Next();
        if (IsSym(u'=') || IsSym2(FTok, ":=")) {
          int depth = 0;
          while (!Eof() && !(depth == 0 && (IsSym(u',') || IsSym(u')'))) && !IsSym(u';')) {
            if (IsSym(u'('))
              ++depth;
            else if (IsSym(u')'))
              --depth;
            Next();
          }
        }
        EndDecl(m, FPrev);
      }
      if (IsSym(u',')) {
        Next();
      } else if (IsSym(u')')) {
        Next();
        return;
      } else {
        Error(QStringLiteral(", or ) expected in an enumeration"));
        return;
      }
    }
  }

  // Handles `helper(TBase) for TFoo<T>`: the parenthesized ancestor goes to TypeName, and the
  // extended type, a dotted name plus any generic arguments, goes to Qualifier. Detail is set
  // here, so it shows just the header before the members are read.
  void ParseHelper(int d, const TTok &start) {
    TorlInsightDecl &decl = FModel.Decls[size_t(d)];
    decl.Kind = K::Helper;
    Next(); // helper
    if (IsSym(u'(')) {
      Next();
      FModel.Decls[size_t(d)].TypeName = ParseTypeRef(d);
      while (!Eof() && !IsSym(u')') && !IsSym(u';'))
        Next();
      if (IsSym(u')')) Next();
    }
    if (IsKw(kwFor)) {
      Next();
      QString extended;
      while (FTok.Kind == TorlInsightTokenKind::Identifier) {
        extended += Str(FTok);
        Next();
        if (!IsSym(u'.')) break;
        extended += u'.';
        Next();
      }
      if (IsSym(u'<')) extended += SkipAngles();
      FModel.Decls[size_t(d)].Qualifier = extended;
    } else {
      Error(QStringLiteral("for expected in a helper"));
    }
    FModel.Decls[size_t(d)].Detail = Slice(start, FPrev);
    ParseMembers(d);
  }

  // Modifier words before the ancestor list are skipped. Of the ancestor list only the first type
  // is kept, with a leading "specialize " (11 characters) removed, so `class(specialize
  // TList<Integer>, IFoo)` records "TList<Integer>".
  void ParseStruct(int d, K kind, const TTok &start) {
    FModel.Decls[size_t(d)].Kind = kind;
    while (IsKw(kwAbstract) || IsKw(kwSealed) || IsWord("external"))
      Next();
    if (IsSym(u'(')) {
      Next();
      QString first = ParseTypeRef(d);
      if (first.startsWith(QLatin1String("specialize "), Qt::CaseInsensitive)) first = first.mid(11);
      FModel.Decls[size_t(d)].TypeName = first;
      int depth = 0;
      while (!Eof() && !(depth == 0 && IsSym(u')')) && !IsSym(u';')) {
        if (IsSym(u'('))
          ++depth;
        else if (IsSym(u')'))
          --depth;
        Next();
      }
      if (IsSym(u')')) Next();
    }
    FModel.Decls[size_t(d)].Detail = Slice(start, FPrev);
    if (IsSym(u';')) return;         // TFoo = class(TBar); declares no members
    if (IsSym(u'[')) SkipBrackets(); // an interface's GUID
    ParseMembers(d);
    const TorlInsightDecl &decl = FModel.Decls[size_t(d)];
    // A structure spanning several lines gets a fold of kind 0 from its start to its `end`.
    if (FPrev.File == decl.File && FPrev.Line > decl.StartLine)
      FModel.Folds.push_back({decl.File, decl.StartLine, FPrev.Line, 0});
  }

  // Visibility is saved and restored, so a nested structure cannot change the enclosing one's, and
  // every structure starts at Default. `strict` applies only to the next private or protected, and
  // `class` marks only the next member. `class var` makes FClassVars flag every following field
  // until the next visibility word.
  void ParseMembers(int owner) {
    const TorlInsightVisibility savedVisibility = FVisibility;
    FVisibility = TorlInsightVisibility::Default;
    FClassVars = false;
    bool classMember = false;
    bool strict = false;
    int last = -1;
    while (!Eof()) {
      if (FTokenCount == last) Next(); // nothing was read in the last round: never loop on the same token
      last = FTokenCount;
      const int before = FTokenCount;
      if (FTok.Kind == TorlInsightTokenKind::Identifier) {
        switch (FTok.Keyword) {
        case kwEnd:
          // The `end` is consumed; the section words below return without consuming, so the outer
          // loop sees them.
          Next();
          FVisibility = savedVisibility;
          return;
        case kwImplementation:
        case kwBegin:
        case kwInitialization:
        case kwFinalization:
          Error(QStringLiteral("end expected"));
          FVisibility = savedVisibility;
          return;
        case kwStrict:
          strict = true;
          Next();
          // `continue` skips the progress guard at the bottom; these branches always consume a
          // token.
          continue;
        case kwPrivate:
          FVisibility = strict ? TorlInsightVisibility::StrictPrivate : TorlInsightVisibility::Private;
          FClassVars = false;
          strict = false;
          Next();
          continue;
        case kwProtected:
          FVisibility = strict ? TorlInsightVisibility::StrictProtected : TorlInsightVisibility::Protected;
          FClassVars = false;
          strict = false;
          Next();
          continue;
        case kwPublic:
        case kwAutomated:
          FVisibility = TorlInsightVisibility::Public;
          FClassVars = false;
          Next();
          continue;
        case kwPublished:
          FVisibility = TorlInsightVisibility::Published;
          FClassVars = false;
          Next();
          continue;
        case kwClass:
          classMember = true;
          Next();
          continue;
        case kwVar:
        case kwThreadvar:
          Next();
          // A plain `var` clears FClassVars, and `class var` sets it.
          FClassVars = classMember;
          classMember = false;
          continue;
        case kwConst:
          ParseConsts(owner, K::Constant);
          continue;
        case kwType:
          ParseTypes(owner);
          continue;
        case kwProcedure:
        case kwFunction:
        case kwConstructor:
        case kwDestructor:
        case kwOperator:
          ParseRoutine(owner, classMember, true);
          classMember = false;
          continue;
        // `generic` before a routine is dropped and the routine word is read next round, keeping
        // any pending `class`.
        case kwGeneric:
          if (IsRoutineKeyword(Peek())) {
            Next();
            continue;
          }
          break;
        case kwProperty:
          ParseProperty(owner, classMember);
          classMember = false;
          continue;
        case kwCase:
          ParseVariant(owner);
          continue;
        default:
          break;
        }
      }
      if (IsName() && IsSym(Peek(), u';')) {
        Next(); // a macro standing for a directive
        Next();
      } else if (IsName()) {
        ParseFieldGroup(owner, K::Field, classMember || FClassVars);
        classMember = false;
      } else if (IsSym(u'[')) {
        SkipBrackets();
      } else if (IsSym(u';')) {
        Next();
      } else {
        Error(QStringLiteral("member expected"));
        if (FTokenCount == before) Next();
      }
      if (FTokenCount == before) Next();
    }
    FVisibility = savedVisibility;
    Error(QStringLiteral("end expected"));
  }

  // case [Tag:] T of 1: (fields); 2, 3: (fields) -- the variant part of a record.
  void ParseVariant(int owner) {
    // Past the depth limit it drops one token and returns, so the caller's guard keeps things
    // moving.
    if (++FDepth > 150) {
      --FDepth;
      Next();
      return;
    }
    Next();
    if (IsName() && IsSym(Peek(), u':')) {
      const TTok start = FTok;
      const int tag = AddDecl(K::Field, FTok, FTok, owner);
      Next();
      Next();
      FModel.Decls[size_t(tag)].TypeName = Str(FTok);
      EndDecl(tag, start);
    }
    while (!Eof() && !IsKw(kwOf) && !IsKw(kwEnd))
      Next();
    if (IsKw(kwOf)) Next();
    while (!Eof() && !IsKw(kwEnd) && !IsSym(u')')) {
      const int before = FTokenCount;
      // labels up to the colon
      while (!Eof() && !IsSym(u':') && !IsKw(kwEnd) && !IsSym(u')') && !IsSym(u'('))
        Next();
      if (IsSym(u':')) Next();
      if (IsSym(u'(')) {
        Next();
        while (!Eof() && !IsSym(u')') && !IsKw(kwEnd)) {
          const int inner = FTokenCount;
          if (IsKw(kwCase))
            ParseVariant(owner);
          else if (IsName())
            ParseFieldGroup(owner, K::Field, false);
          else
            Next();
          if (FTokenCount == inner) Next();
        }
        if (IsSym(u')')) Next();
      }
      if (IsSym(u';')) Next();
      if (FTokenCount == before) Next();
    }
    --FDepth;
  }

  // `A, B: Integer;` adds both names and reads the type once, so an inline record's fields become
  // children of the first name only. Callers call this only at a name, so names is never empty
  // when front() is read.
  void ParseFieldGroup(int parent, K kind, bool classMember) {
    std::vector<int> names;
    const TTok start = FTok;
    while (IsName()) {
      names.push_back(AddDecl(kind, FTok, FTok, parent));
      Next();
      if (!IsSym(u',')) break;
      Next();
    }
    QString type;
    if (IsSym(u':')) {
      Next();
      type = ParseTypeRef(names.front());
    } else {
      Error(QStringLiteral(": expected"));
    }
    SkipToSemicolon();
    if (IsSym(u';')) Next();
    // Each range ends at the consumed `;`, and Detail is replaced by the short form, as in "A:
    // Integer".
    for (int n : names) {
      EndDecl(n, start);
      TorlInsightDecl &d = FModel.Decls[size_t(n)];
      d.TypeName = type;
      if (classMember) d.Flags |= dfClassMember;
      d.Detail = d.Name + QStringLiteral(": ") + type;
    }
  }

  // A directive after a variable, as in `X: Integer; cvar;`, is met at the top of the loop and
  // skipped.
  void ParseVars(int parent, K kind) {
    Next();
    while (IsName()) {
      if (SkipTrailingDirective(true)) continue;
      ParseFieldGroup(parent, kind, false);
    }
  }

  // An index list such as `[Index: Integer]` is kept as Params, brackets included. The type is a
  // dotted name with optional `specialize` and generic arguments, and read, write and other
  // specifiers are skipped up to the `;`. A following `default;` marks the default array property
  // and is consumed here.
  void ParseProperty(int owner, bool classMember) {
    const TTok start = FTok;
    Next();
    if (!IsName()) {
      Error(QStringLiteral("property name expected"));
      EndPart();
      return;
    }
    const int d = AddDecl(K::Property, FTok, start, owner);
    if (classMember) FModel.Decls[size_t(d)].Flags |= dfClassMember;
    Next();
    if (IsSym(u'[')) {
      const TTok open = FTok;
      SkipBrackets();
      FModel.Decls[size_t(d)].Params = Slice(open, FPrev);
    }
    if (IsSym(u':')) {
      Next();
      QString type;
      if (IsKw(kwSpecialize)) {
        Next();
        type = QStringLiteral("specialize ");
      }
      while (FTok.Kind == TorlInsightTokenKind::Identifier && IsName()) {
        type += Str(FTok);
        Next();
        if (!IsSym(u'.')) break;
        type += u'.';
        Next();
      }
      if (IsSym(u'<')) type += SkipAngles();
      FModel.Decls[size_t(d)].TypeName = type;
    }
    SkipToSemicolon();
    EndDecl(d, start);
    if (IsSym(u';')) Next();
    if (IsKw(kwDefault) && IsSym(Peek(), u';')) {
      Next();
      Next();
    }
  }

  // Called at `<`; it consumes through the matching `>` and returns the text, such as "<TKey,
  // TValue>". It stops unconsumed at `;`, `=` or `)`, which cannot be inside, and then returns
  // only what was read.
  QString SkipAngles() {
    const TTok open = FTok;
    int depth = 0;
    while (!Eof()) {
      if (IsSym(u'<'))
        ++depth;
      else if (IsSym(u'>') && --depth == 0) {
        Next();
        break;
      } else if (IsSym(u';') || IsSym(u'=') || IsSym(u')'))
        break;
      Next();
    }
    return Slice(open, FPrev);
  }

  // A type as written in a variable, field, parameter or result; inline records and enumerations
  // become children of `owner`. Answers the type's text.
  QString ParseTypeRef(int owner) {
    if (++FDepth > 150) {
      --FDepth;
      Error(QStringLiteral("types nested too deeply"));
      return {};
    }
    const TTok start = FTok;
    if (IsKw(kwPacked) || IsWord("bitpacked")) Next();
    QString result;
    // An inline `record`, `object` or `class` (but not `class of`) adds its fields as children of
    // owner. The owner's kind is put back afterwards, and the text kept is just the first word,
    // such as "record".
    if (IsKw(kwRecord) || IsKw(kwObject) || (IsKw(kwClass) && !IsKw(Peek(), kwOf))) {
      const K kind = IsKw(kwRecord) ? K::Record : IsKw(kwObject) ? K::Object : K::Class;
      Next();
      const K ownerKind = FModel.Decls[size_t(owner)].Kind;
      ParseStruct(owner, kind, start);
      // A variable keeps its kind; only its fields come from the structure.
      FModel.Decls[size_t(owner)].Kind = ownerKind;
      result = Str(start);
    } else if (IsSym(u'(')) {
      ParseEnum(owner);
      result = Slice(start, FPrev);
    } else {
      // A type ends at depth 0 at `;`, `=`, `,` or `:=`, or at a closer of an outer bracket. A `:`
      // ends it too, except after `)` or `function`, so `function(X: Integer): Boolean` keeps its
      // result type.
      int depth = 0;
      while (!Eof()) {
        if (FTok.Kind == TorlInsightTokenKind::Symbol) {
          if (IsSym(u'(') && depth == 0 && IsKw(FPrev, kwOf)) {
            ParseEnum(owner); // set of (a, b): the values are names too
            continue;
          }
          if (IsSym(u'(') || IsSym(u'[') || IsSym(u'<'))
            ++depth;
          else if (IsSym(u')') || IsSym(u']') || IsSym(u'>')) {
            if (depth == 0) break;
            --depth;
          } else if (depth == 0 && (IsSym(u';') || IsSym(u'=') || IsSym(u',') || IsSym2(FTok, ":=")))
            break;
          else if (depth == 0 && IsSym(u':') && !IsSym(FPrev, u')') && !IsKw(FPrev, kwFunction))
            break;
        } else if (FTok.Kind == TorlInsightTokenKind::Identifier && depth == 0) {
          if (IsKw(kwRecord) || IsKw(kwObject)) {
            if (IsKw(kwObject) && IsKw(FPrev, kwOf)) { // procedure of object
              Next();
              continue;
            }
            // array of record ... end
            const K ownerKind = FModel.Decls[size_t(owner)].Kind;
            const K kind = IsKw(kwRecord) ? K::Record : K::Object;
            Next();
            ParseStruct(owner, kind, start);
            FModel.Decls[size_t(owner)].Kind = ownerKind;
            continue;
          }
          // Hint words, `absolute`, `default`, `end` and section words end the type without being
          // part of it; `const` does too, except in `array of const`.
          switch (FTok.Keyword) {
          case kwEnd:
          case kwAbsolute:
          case kwDeprecated:
          case kwPlatform:
          case kwExperimental:
          case kwUnimplemented:
          case kwDefault:
          case kwImplementation:
          case kwBegin:
          case kwType:
          case kwVar:
          case kwInitialization:
          case kwFinalization:
            goto done;
          case kwConst:
            if (!IsKw(FPrev, kwOf)) // array of const
              goto done;
            break;
          default:
            break;
          }
          // After a complete type a word is a specifier (read, write, index...): the type ends.
          if (FTok.Start != start.Start && !IsTypeContinuation(FTok) && !IsTypePrefix(FPrev)) break;
        }
        Next();
      }
    done:
      // When nothing was read (FTok still at the start), or when tokens come out of order across
      // sources, the result is empty instead of a wrong slice.
      result = Slice(start, FPrev);
      if (FPrev.Start < start.Start || FTok.Start == start.Start) result.clear();
    }
    --FDepth;
    return result;
  }

  // `of` and `is` continue a type, and so does "nested", as in `procedure of object` or `procedure
  // is nested`.
  bool IsTypeContinuation(const TTok &t) const {
    if (t.Keyword == kwOf || t.Keyword == kwIs) return true;
    return Str(t).compare(QLatin1String("nested"), Qt::CaseInsensitive) == 0;
  }
  // After these, a word still belongs to the type: `.`, `^`, `:` and words like array, set, of,
  // specialize, procedure or "reference", as in `reference to procedure`.
  bool IsTypePrefix(const TTok &t) const {
    if (t.Kind == TorlInsightTokenKind::Symbol) return IsSym(t, u'.') || IsSym(t, u'^') || IsSym(t, u':');
    switch (t.Keyword) {
    case kwOf:
    case kwArray:
    case kwSet:
    case kwFile:
    case kwPacked:
    case kwSpecialize:
    case kwClass:
    case kwProcedure:
    case kwFunction:
    case kwTo:
    case kwIs:
    case kwType:
      return true;
    default: {
      const QString w = Str(t);
      return w.compare(QLatin1String("bitpacked"), Qt::CaseInsensitive) == 0 ||
             w.compare(QLatin1String("reference"), Qt::CaseInsensitive) == 0;
    }
    }
  }

  // Called at `(`. Each group is an optional modifier, optional attributes, names, an optional
  // type and an optional default value. Parameters become Parameter children of the routine with
  // Default visibility, and inline types in them become children of the routine itself. Params
  // ends up as the whole list's text, parentheses included.
  void ParseParams(int owner) {
    const TTok open = FTok;
    Next();
    while (!Eof() && !IsSym(u')')) {
      const int before = FTokenCount;
      if (IsKw(kwConst) || IsKw(kwVar) || IsKw(kwOut) || IsKw(kwConstref)) Next();
      if (IsSym(u'[')) SkipBrackets();
      std::vector<int> names;
      while (FTok.Kind == TorlInsightTokenKind::Identifier && IsName()) {
        names.push_back(AddDecl(K::Parameter, FTok, FTok, owner));
        Next();
        EndDecl(names.back(), FPrev);
        if (!IsSym(u',')) break;
        Next();
      }
      QString type;
      if (IsSym(u':')) {
        Next();
        type = ParseTypeRef(owner);
      }
      for (int n : names) {
        FModel.Decls[size_t(n)].TypeName = type;
        FModel.Decls[size_t(n)].Detail =
            FModel.Decls[size_t(n)].Name + (type.isEmpty() ? QString() : QStringLiteral(": ") + type);
        FModel.Decls[size_t(n)].Visibility = TorlInsightVisibility::Default;
      }
      if (IsSym(u'=')) {
        int depth = 0;
        while (!Eof() && !(depth == 0 && (IsSym(u';') || IsSym(u')')))) {
          if (IsSym(u'('))
            ++depth;
          else if (IsSym(u')'))
            --depth;
          Next();
        }
      }
      if (IsSym(u';'))
        Next();
      else if (!IsSym(u')')) {
        Error(QStringLiteral("; or ) expected in parameters"));
        // stop at what cannot be in a parameter list
        if (IsKw(kwBegin) || IsKw(kwVar) || IsKw(kwEnd) || IsKw(kwImplementation) || IsRoutineKeyword(FTok))
          break;
      }
      if (FTokenCount == before) Next();
    }
    if (IsSym(u')')) Next();
    FModel.Decls[size_t(owner)].Params = Slice(open, FPrev);
  }

  // The FDepth guard also covers routines nested inside routines.
  void ParseRoutine(int parent, bool classMember, bool inStruct) {
    if (++FDepth > 150) {
      --FDepth;
      Error(QStringLiteral("routines nested too deeply"));
      Next();
      EndPart();
      return;
    }
    // When DeclLoop or ParseMembers consumed `class` or `generic` just before, that keyword is the
    // start, so Detail reads "class function ...".
    const TTok start = FPrev.Kind == TorlInsightTokenKind::Identifier &&
                               (IsKw(FPrev, kwClass) || IsKw(FPrev, kwGeneric)) && FPrev.Source == FTok.Source
                           ? FPrev
                           : FTok;
    K kind = K::Procedure;
    switch (FTok.Keyword) {
    case kwFunction:
      kind = K::Function;
      break;
    case kwConstructor:
      kind = K::Constructor;
      break;
    case kwDestructor:
      kind = K::Destructor;
      break;
    case kwOperator:
      kind = K::Operator;
      break;
    default:
      break;
    }
    Next();
    // The name: Name, Class.Name, Outer.Inner.Name, Generic<T>.Name; operators may be symbols.
    TTok name = FTok;
    QStringList parts;
    bool haveName = false;
    // Parts collect a dotted name: `TFoo<T>.Bar` gives the parts TFoo and Bar, and the generic
    // arguments are skipped. An operator's name may be one symbol such as `+` or `:=`, and
    // operators take no dotted parts.
    while (!Eof()) {
      if (FTok.Kind == TorlInsightTokenKind::Identifier ||
          (kind == K::Operator && FTok.Kind == TorlInsightTokenKind::Symbol && !IsSym(u'(') && !haveName)) {
        name = FTok;
        parts << Str(FTok);
        haveName = true;
        Next();
      } else {
        break;
      }
      if (IsSym(u'<') && kind != K::Operator) {
        if (IsSym(Peek(), u'>') || IsName(Peek())) {
          // generic parameters of a part: skip (the routine's own are added below)
          FGenericStart = FTokenCount;
          SkipAngles();
        }
      }
      if (IsSym(u'.') && kind != K::Operator) {
        Next();
        continue;
      }
      break;
    }
    if (!haveName) {
      Error(QStringLiteral("routine name expected"));
      --FDepth;
      EndPart();
      return;
    }
    // All parts but the last form the qualifier, so `TOuter.TInner.Run` has the qualifier
    // "TOuter.TInner" and the name Run.
    const QString qualifier = QStringList(parts.mid(0, parts.size() - 1)).join(u'.');
    // A procedure or function declared in a structure, or defined with a qualifier, is recorded as
    // a Method.
    if ((kind == K::Procedure || kind == K::Function) && (inStruct || !qualifier.isEmpty())) kind = K::Method;
    const int d = AddDecl(kind, name, start, parent);
    {
      TorlInsightDecl &decl = FModel.Decls[size_t(d)];
      decl.Qualifier = qualifier;
      if (classMember) decl.Flags |= dfClassMember;
      if (kind == K::Function) decl.Kind = K::Function;
    }
    if (IsSym(u'(')) ParseParams(d);
    // `operator +(a, b: T) r: T;` names its result; the name is skipped so the type is read next.
    if (kind == K::Operator && IsName() && IsSym(Peek(), u':')) Next(); // operator result name
    if (IsSym(u':')) {
      Next();
      FModel.Decls[size_t(d)].TypeName = ParseTypeRef(d);
    }
    // Detail is the header text plus `;`, as in "function Sum(A, B: Integer): Integer;".
    FModel.Decls[size_t(d)].Detail = Slice(start, FPrev) + u';';
    if (IsSym(u';'))
      Next();
    else
      Error(QStringLiteral("; expected after a routine header"));
    EndDecl(d, start);
    // Directives
    for (;;) {
      if (IsSym(u'[')) {
        SkipBrackets();
        if (IsSym(u';')) Next();
        continue;
      }
      if (FTok.Kind != TorlInsightTokenKind::Identifier) break;
      const QString word = Lower(FTok);
      if (inStruct && (IsKw(kwPublic) || IsKw(kwPrivate) || IsKw(kwProtected) || IsKw(kwPublished))) break;
      if (FSource.IsDefined(word) && IsSym(Peek(), u';')) {
        Next(); // a macro standing for directives
        Next();
        continue;
      }
      // "of", "is", "object" and "nested" are in the directive list but belong to procedural
      // types, so they end the loop.
      if (!IsDirectiveWord(word) || word == u"of" || word == u"is" || word == u"object" || word == u"nested")
        break;
      if (IsSym(Peek(), u':') || IsSym(Peek(), u',') || IsSym(Peek(), u'='))
        break; // a variable or type named like a directive
      TorlInsightDecl &decl = FModel.Decls[size_t(d)];
      if (word == u"forward")
        decl.Flags |= dfForward;
      else if (word == u"external" || word == u"weakexternal")
        decl.Flags |= dfExternal;
      else if (word == u"overload")
        decl.Flags |= dfOverload;
      EndPart();
      EndDecl(d, start);
    }
    const TorlInsightDecl &decl = FModel.Decls[size_t(d)];
    // A routine has a body only outside structures and outside the interface, and not when it is
    // forward or external.
    bool body = !inStruct && !decl.Has(dfForward) && !decl.Has(dfExternal) && FSection != Section::Interface;
    if (body && FSection == Section::None && parent < 0) {
      // An include file without a unit around it: a header followed by another header is a declaration.
      body = IsKw(kwBegin) || IsKw(kwAsm) || IsKw(kwVar) || IsKw(kwConst) || IsKw(kwType) || IsKw(kwLabel);
    }
    if (body) {
      FModel.Decls[size_t(d)].Flags |= dfBody;
      const TorlInsightVisibility saved = FVisibility;
      FVisibility = TorlInsightVisibility::Default;
      // Locals are read as children of the routine; DeclLoop returns at begin or asm, leaving that
      // word unread.
      DeclLoop(d, false);
      FVisibility = saved;
      if (IsKw(kwBegin) || IsKw(kwAsm)) {
        SkipBody(0);
        if (IsSym(u';')) Next();
      } else {
        Error(QStringLiteral("begin expected"));
      }
      EndDecl(d, start);
      const TorlInsightDecl &done = FModel.Decls[size_t(d)];
      // A body spanning several lines gets a fold of kind 0.
      if (done.EndLine > done.StartLine) FModel.Folds.push_back({done.File, done.StartLine, done.EndLine, 0});
    }
    --FDepth;
  }

  // A statement block from `begin` (or `asm`) through its `end`, reading only `with` statements.
  // startDepth 1: already inside (initialization, finalization).
  void SkipBody(int startDepth) {
    // Depth is the block depth at which a with ends, and Block says whether its statement is a
    // begin block.
    struct TPending {
      TorlInsightWith With;
      int Depth;
      bool Block;
    };
    std::vector<TPending> pending;
    // Copies the with, ends it at FPrev when in the same file or collapses it to its start
    // otherwise, and removes it. Callers walk pending backwards, so the erase does not skip
    // entries.
    auto close = [&](size_t i) {
      TorlInsightWith w = pending[i].With;
      if (FPrev.File == w.File) {
        w.EndLine = FPrev.Line;
        w.EndColumn = FPrev.Column + FPrev.Length;
      } else {
        w.EndLine = w.StartLine;
        w.EndColumn = w.StartColumn;
      }
      FModel.Withs.push_back(w);
      pending.erase(pending.begin() + qsizetype(i));
    };
    int depth = startDepth;
    bool blockWith = false;
    while (!Eof()) {
      if (FTok.Kind == TorlInsightTokenKind::Identifier) {
        switch (FTok.Keyword) {
        // An asm block is skipped as a unit up to its first `end`, with no nesting inside; at
        // depth 0 that end also ends the body.
        case kwAsm:
          Next();
          while (!Eof() && !IsKw(kwEnd))
            Next();
          if (depth == 0) {
            Next();
            goto finished;
          }
          Next();
          continue;
        // case and try also close with end, so they raise the depth just as begin does.
        case kwBegin:
        case kwCase:
        case kwTry:
          ++depth;
          // The begin right after `with ... do` sets that with's depth, so it closes at the
          // matching end.
          if (blockWith && IsKw(kwBegin)) pending.back().Depth = depth;
          blockWith = false;
          Next();
          continue;
        case kwEnd:
          Next();
          --depth;
          // A block with closes when its begin's end comes back to the level it opened at; a plain
          // with closes when an end drops below its level. For example, a with at depth 1 meets
          // `begin`, which makes depth 2 and records 2. The matching end brings depth back to 1,
          // and 2 == 1 + 1 closes it.
          for (size_t i = pending.size(); i-- > 0;)
            if ((pending[i].Block && pending[i].Depth == depth + 1) ||
                (!pending[i].Block && pending[i].Depth > depth))
              close(i);
          if (depth <= 0) goto finished;
          continue;
        case kwWith: {
          TPending p;
          p.With.File = FTok.File;
          p.With.StartLine = FTok.Line;
          p.With.StartColumn = FTok.Column;
          Next();
          QString expression;
          int parens = 0;
          // Expressions are built by joining token texts without spaces, so `with a.b, c do` gives
          // "a.b" and "c"; commas inside brackets stay in the text.
          while (!Eof() && !(parens == 0 && IsKw(kwDo)) && !IsSym(u';') && !IsKw(kwEnd) && !IsKw(kwBegin)) {
            if (IsSym(u'(') || IsSym(u'['))
              ++parens;
            else if (IsSym(u')') || IsSym(u']'))
              --parens;
            if (parens == 0 && IsSym(u',')) {
              p.With.Expressions << expression;
              expression.clear();
            } else {
              expression += Str(FTok);
            }
            Next();
          }
          if (!expression.isEmpty()) p.With.Expressions << expression;
          if (IsKw(kwDo)) Next();
          p.Depth = depth;
          p.Block = IsKw(kwBegin);
          blockWith = p.Block;
          pending.push_back(p);
          continue;
        }
        case kwFinalization:
          // Inside an initialization block started at depth 1, finalization just carries on the
          // same skip; anywhere else it means an unclosed block.
          if (depth == 1 && startDepth == 1) {
            Next();
            continue;
          }
          [[fallthrough]];
        case kwProcedure:
        case kwFunction:
        case kwConstructor:
        case kwDestructor:
        case kwImplementation:
        case kwInitialization:
          // Cannot be in a statement: the block was never closed.
          Error(QStringLiteral("end expected"));
          goto finished;
        default:
          break;
        }
      } else if (IsSym(u';')) {
        Next();
        for (size_t i = pending.size(); i-- > 0;)
          if (!pending[i].Block && pending[i].Depth == depth) close(i);
        continue;
      }
      Next();
    }
  finished:
    // Withs still open when the body ends or breaks off are closed at FPrev.
    while (!pending.empty())
      close(pending.size() - 1);
  }

  // A missing {$endif} is reported only when the parse did not reach a closing `end.`; comment
  // folds are made last, after all tokens are read.
  void Finish() {
    if (FSource.ConditionOpen() && !FFinished) Error(FTok, QStringLiteral("{$endif} missing"));
    FSource.FoldComments();
  }

  TorlInsightFileModel FModel; // before FSource, which adds include files to it
  TorlInsightSource FSource;
  // The interning table for Name, where key and value are the same string.
  QHash<QString, QString> FNames;
  // Tokens peeked but not yet consumed, oldest first.
  std::deque<TTok> FAhead;
  TTok FTok, FPrev;
  // Tokens consumed so far; the recovery loops compare it before and after a round.
  int FTokenCount = 0;
  // The current nesting of types, variants and routines, capped at 150.
  int FDepth = 0;
  int FGenericStart = 0;
  // Set by `class var` in a structure; it makes the following fields class members.
  bool FClassVars = false;
  // Set once `end.` or the `.` after a main block is reached.
  bool FFinished = false;
  // The part of the file being read; AddDecl turns it into dfInterface or dfImplementation.
  Section FSection = Section::None;
  // Applied by AddDecl to members and locals.
  TorlInsightVisibility FVisibility = TorlInsightVisibility::Default;
};

} // namespace

// Each call builds a new parser, so no state carries over between files.
TorlInsightFileModel TorlInsightParser::Parse(const QString &path, const QString &text,
                                              const TorlInsightParseSettings &settings) {
  TParser parser(path, text, settings);
  return parser.Run();
}

QString TorlInsightParser::FindInclude(const QString &name, const QString &fromFile, const QString &mainFile,
                                       const QStringList &includeFolders) {
  QString clean = name.trimmed();
  clean.replace(u'\\', u'/');
  if (clean.isEmpty()) return {};
  QStringList names{clean};
  if (QFileInfo(clean).suffix().isEmpty())
    names << clean + QStringLiteral(".inc") << clean + QStringLiteral(".pp")
          << clean + QStringLiteral(".pas");
  auto tryIn = [&](const QString &folder) -> QString {
    for (const QString &n : names) {
      for (const QString &candidate : {n, n.toLower()}) {
        const QString path = QDir::isAbsolutePath(candidate) ? candidate : folder + u'/' + candidate;
        const QFileInfo info(path);
        if (info.isFile()) return QDir::cleanPath(info.absoluteFilePath());
      }
    }
    return {};
  };
  QStringList folders{QFileInfo(fromFile).absolutePath(), QFileInfo(mainFile).absolutePath()};
  folders << includeFolders;
  for (const QString &folder : folders) {
    const QString found = tryIn(folder);
    if (!found.isEmpty()) return found;
  }
  return {};
}
