/*
 * Turns the main file's text into the token stream the compiler would see. Fetch pulls from the
 * lexer on top of a stack of sources and sends every directive to Directive. It drops tokens in
 * inactive conditional branches and substitutes macro names. Directive keeps a stack of open
 * conditions and the defines, and hands {$I} to Include, which pushes a new lexer whose Eof later
 * pops back to the includer. An include file keeps one index in the model's file list when it is
 * read again, but each reading gets its own source.
 */
#include "insight/orlInsightSource.h"

#include <optional>

// Every error raises the count, but only the first one is formatted, with its line and column
// shown counting from one.
void NoteInsightError(TorlInsightFileModel &model, const TorlInsightToken &at, const QString &message) {
  if (model.ErrorCount++ == 0)
    model.FirstError = QStringLiteral("%1:%2:%3: %4")
                           .arg(model.Files.value(at.File))
                           .arg(at.Line + 1)
                           .arg(at.Column + 1)
                           .arg(message);
}

// The main file is file 0 and source 0, and the source stack starts with it alone.
TorlInsightSource::TorlInsightSource(const QString &path, const QString &text,
                                     const TorlInsightParseSettings &settings, TorlInsightFileModel &model)
    : FSettings(settings), FModel(model), FDefines(settings.Defines) {
  FModel.Files << path;
  FPathIndex.insert(path, 0);
  FSources.push_back({std::make_unique<TorlInsightLexer>(text, 0), 0});
  FStack.push_back(0);
}

TorlInsightSourceToken TorlInsightSource::Fetch() {
  for (;;) {
    TorlInsightSourceToken t;
    const int source = FStack.back();
    FSources[size_t(source)].Lexer->Next(t);
    t.Source = source;
    t.File = FSources[size_t(source)].File;
    // The end of an include file pops back to the file that included it, and reading goes on right
    // after its {$I}; only the main file's end is returned.
    if (t.Kind == TorlInsightTokenKind::Eof) {
      if (FStack.size() > 1) {
        FStack.pop_back();
        continue;
      }
      return t;
    }
    // Directives are handled even inside inactive branches, so that nested {$ifdef} and {$endif}
    // stay paired there.
    if (t.Kind == TorlInsightTokenKind::Directive) {
      Directive(t);
      continue;
    }
    if (!Active()) continue;
    if (FMacros && t.Kind == TorlInsightTokenKind::Identifier) Substitute(t);
    return t;
  }
}

// {$define Name:=Other} under {$macro on}: the token reads as the name it stands for.
void TorlInsightSource::Substitute(TorlInsightSourceToken &t) {
  // Only a value that is a single identifier of at most 64 characters replaces the name: with
  // {$define X:=Integer} the token X reads as Integer, while a value such as 1+2 leaves X as it
  // is.
  const QString value = FDefines.Value(Text(t.Source).mid(t.Start, t.Length));
  if (value.isEmpty() || value.size() > 64) return;
  for (qsizetype i = 0; i < value.size(); ++i)
    if (!(value[i].isLetterOrNumber() || value[i] == u'_') || (i == 0 && value[i].isDigit())) return;
  t.Override = value;
  // The keyword is looked up again, so a macro standing for a keyword acts as that keyword.
  t.Keyword = TorlInsightLexer::KeywordOf(value.constData(), int(value.size()));
}

bool TorlInsightSource::Active() const {
  return FConditions.empty() || FConditions.back().Active;
}

// name is the leading run of letters, digits and underscores, upper-cased; for IFDEF DEBUG it is
// IFDEF, and both rest and firstWord are DEBUG.
void TorlInsightSource::Directive(const TorlInsightSourceToken &t) {
  const QString text = FSources[size_t(t.Source)].Lexer->DirectiveText(t);
  int i = 0;
  while (i < text.size() && (text[i].isLetterOrNumber() || text[i] == u'_'))
    ++i;
  const QString name = text.left(i).toUpper();
  const QString rest = text.mid(i).trimmed();
  int w = 0;
  while (w < rest.size() && (rest[w].isLetterOrNumber() || rest[w] == u'_'))
    ++w;
  const QString firstWord = rest.left(w);
  if (name == u"IFDEF" || name == u"IFNDEF" || name == u"IF" || name == u"IFC" || name == u"IFOPT") {
    // Under an inactive parent nothing is evaluated and the branch stays off; Taken starts equal
    // to value, so after a true {$if} no later {$else} or {$elseif} can turn on.
    const bool parent = Active();
    bool value = false;
    if (parent) {
      if (name == u"IFDEF")
        value = FDefines.IsDefined(firstWord);
      else if (name == u"IFNDEF")
        value = !FDefines.IsDefined(firstWord);
      else if (name == u"IFOPT")
        value = false; // switch states are not followed
      else
        value = FDefines.Evaluate(rest);
    }
    FConditions.push_back({parent, value, value});
    return;
  }
  // A branch turns on only when its parent is active and no earlier branch of the same {$if} was
  // taken; an unmatched {$elseif}, {$else} or {$endif} is ignored.
  if (name == u"ELSEIF" || name == u"ELIFC") {
    if (FConditions.empty()) return;
    TCondition &c = FConditions.back();
    c.Active = c.ParentActive && !c.Taken && FDefines.Evaluate(rest);
    c.Taken = c.Taken || c.Active;
    return;
  }
  if (name == u"ELSE" || name == u"ELSEC") {
    if (FConditions.empty()) return;
    TCondition &c = FConditions.back();
    c.Active = c.ParentActive && !c.Taken;
    c.Taken = true;
    return;
  }
  if (name == u"ENDIF" || name == u"IFEND" || name == u"ENDC") {
    if (!FConditions.empty()) FConditions.pop_back();
    return;
  }
  // Defines, modes, macros, includes and regions inside inactive branches have no effect.
  if (!Active()) return;
  if (name == u"DEFINE" || name == u"DEFINEC" || name == u"SETC") {
    // With := the name before it gets the text after it as value, as {$define A:=B}; {$setc} also
    // takes a plain =; requiring a position above zero keeps an empty name from being defined.
    const int assign = rest.indexOf(QLatin1String(":="));
    if (assign > 0)
      FDefines.Define(rest.left(assign), rest.mid(assign + 2));
    else if (name == u"SETC" && rest.indexOf(u'=') > 0)
      FDefines.Define(rest.left(rest.indexOf(u'=')), rest.mid(rest.indexOf(u'=') + 1));
    else if (!firstWord.isEmpty())
      FDefines.Define(firstWord);
  } else if (name == u"UNDEF") {
    FDefines.Undefine(firstWord);
  } else if (name == u"MACRO") {
    FMacros = firstWord.compare(QLatin1String("on"), Qt::CaseInsensitive) == 0 || firstWord == u"+";
  } else if (name == u"MODE") {
    FDefines.SetMode(firstWord);
  } else if (name == u"I" || name == u"INCLUDE") {
    Include(rest, t);
  } else if (name == u"REGION") {
    // Regions form a stack of (file, line); an {$endregion} folds only when it is in the same file
    // and on a later line, and it closes the innermost region either way.
    FRegions.push_back({t.File, t.Line});
  } else if (name == u"ENDREGION") {
    if (!FRegions.empty()) {
      if (FRegions.back().first == t.File && t.Line > FRegions.back().second)
        FModel.Folds.push_back({t.File, FRegions.back().second, t.Line, 3});
      FRegions.pop_back();
    }
  }
}

void TorlInsightSource::Include(QString name, const TorlInsightSourceToken &at) {
  // {$I+} and {$I-} switch I/O checking; {$I %DATE%} inserts a compile-time text.
  if (name.isEmpty() || name == u"+" || name == u"-" || name.startsWith(u'%')) return;
  // A quoted name is taken up to its closing quote, spaces included; an unquoted one ends at its
  // first space.
  if (name.startsWith(u'\'')) {
    const int close = name.indexOf(u'\'', 1);
    name = name.mid(1, close < 0 ? -1 : close - 1);
  } else {
    name = name.section(u' ', 0, 0);
  }
  const QString from = FModel.Files.value(at.File);
  const QString path =
      TorlInsightParser::FindInclude(name, from, FModel.Files.first(), FSettings.IncludeFolders);
  if (path.isEmpty()) {
    NoteInsightError(FModel, at, QStringLiteral("include file %1 not found").arg(name));
    return;
  }
  // A file including itself (directly or not), or an endless chain, stops here.
  for (int source : FStack)
    if (FModel.Files.value(FSources[size_t(source)].File) == path) return;
  // Only files still open on the stack count as a cycle, so one file included twice in sequence is
  // read both times; past 32 nested sources or 4000 lexers the include is dropped without an
  // error.
  if (FStack.size() > 32 || FSources.size() > 4000) return;
  std::optional<QString> text = FSettings.ReadFile ? FSettings.ReadFile(path) : std::nullopt;
  if (!text) {
    NoteInsightError(FModel, at, QStringLiteral("include file %1 cannot be read").arg(path));
    return;
  }
  // A file read again keeps its first index; new files stop at 255 because the index is stored in
  // a quint8.
  int file = FPathIndex.value(path, -1);
  if (file < 0) {
    if (FModel.Files.size() >= 255) return;
    file = int(FModel.Files.size());
    FModel.Files << path;
    FPathIndex.insert(path, file);
  }
  FSources.push_back({std::make_unique<TorlInsightLexer>(*text, quint8(file)), quint8(file)});
  FStack.push_back(int(FSources.size()) - 1);
}

void TorlInsightSource::FoldComments() {
  for (const TSource &source : FSources) {
    const auto &comments = source.Lexer->Comments();
    for (size_t i = 0; i < comments.size(); ++i) {
      int start = comments[i].StartLine, end = comments[i].EndLine;
      // A run of line comments folds as one.
      size_t j = i;
      while (j + 1 < comments.size() && comments[j + 1].StartLine == comments[j].EndLine + 1 &&
             !comments[j + 1].SameLineAsPrevious && comments[j + 1].StartLine == comments[j + 1].EndLine &&
             comments[j].StartLine == comments[j].EndLine)
        ++j;
      end = comments[j].EndLine;
      if (end > start) FModel.Folds.push_back({source.File, start, end, 1});
      i = j;
    }
  }
}
