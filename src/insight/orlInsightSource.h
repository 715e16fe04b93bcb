#pragma once
// The tokens the insight parser reads: the main file's, with conditional compilation followed
// ({$ifdef}, {$if}, {$else}, {$define}, {$mode}, {$macro} names) and {$I} include files read in
// their place. Include files join the model's file list; {$region}s and comments become its folds.

#include "insight/orlInsightDefines.h"
#include "insight/orlInsightLexer.h"
#include "insight/orlInsightModel.h"
#include "insight/orlInsightParser.h"

#include <QHash>
#include <memory>
#include <utility>
#include <vector>

struct TorlInsightSourceToken : TorlInsightToken {
  int Source = 0;   // which lexer produced it (an include file read twice has two)
  QString Override; // the name a macro stands for, when the token is one
};

// Counts an error of the parse in model; the first one is kept with its place.
void NoteInsightError(TorlInsightFileModel &model, const TorlInsightToken &at, const QString &message);

class TorlInsightSource {
public:
  // model: the parse's model; path becomes its first file.
  TorlInsightSource(const QString &path, const QString &text, const TorlInsightParseSettings &settings,
                    TorlInsightFileModel &model);

  // The next token the compiler would see; Eof at the end of the main file.
  TorlInsightSourceToken Fetch();
  // The whole text of a source (the main file, an include file).
  const QString &Text(int source) const { return Lexer(source).Text(); }
  const std::vector<TorlInsightComment> &Comments(int source) const { return Lexer(source).Comments(); }
  bool IsDefined(const QString &name) const { return FDefines.IsDefined(name); }
  // A {$if} or {$ifdef} is still waiting for its {$endif}.
  bool ConditionOpen() const { return !FConditions.empty(); }
  // Folds for the comments of every file read: one over several lines, a run of line comments.
  void FoldComments();

private:
  struct TSource {
    std::unique_ptr<TorlInsightLexer> Lexer;
    quint8 File;
  };
  struct TCondition {
    bool ParentActive, Active, Taken;
  };

  const TorlInsightLexer &Lexer(int source) const { return *FSources[size_t(source)].Lexer; }
  void Substitute(TorlInsightSourceToken &t);
  bool Active() const;
  void Directive(const TorlInsightSourceToken &t);
  void Include(QString name, const TorlInsightSourceToken &at);

  const TorlInsightParseSettings &FSettings;
  TorlInsightFileModel &FModel;
  TorlInsightDefines FDefines;
  QHash<QString, int> FPathIndex;
  std::vector<TSource> FSources;
  std::vector<int> FStack;
  std::vector<TCondition> FConditions;
  std::vector<std::pair<quint8, int>> FRegions;
  bool FMacros = false;
};
