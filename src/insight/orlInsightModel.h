#pragma once
// What the declaration parser reads from one Pascal file (and the files it includes): its
// declarations with their ranges, its uses clauses, `with` statements and foldable regions. Small
// and flat so it is cheap to keep and to write to the index cache.

#include "insight/orlInsightEngine.h"

#include <QDataStream>
#include <QString>
#include <QStringList>

#include <vector>

enum TorlInsightDeclFlag : quint16 {
  dfInterface = 1, // in a unit's interface (seen by users of the unit)
  dfForward = 2,   // forward routine or class
  dfExternal = 4,
  dfBody = 8,         // a routine with its body here; its locals are its children
  dfClassMember = 16, // class method, class var, class property
  dfOverload = 32,
  dfImplementation = 64 // in a unit's implementation or a program's block
};

enum class TorlInsightVisibility : quint8 {
  Default,
  Private,
  StrictPrivate,
  Protected,
  StrictProtected,
  Public,
  Published
};

struct TorlInsightDecl {
  QString Name;
  QString Detail; // the declaration on one line
  QString Doc;
  QString TypeName;  // the type of a variable, field, property, constant or parameter; a function's result;
                     // a class's first ancestor; the target of a type alias
  QString Qualifier; // "TFoo" of a method body "TFoo.Bar"; the extended type of a helper
  QString Params;    // "(A: Integer; const B: string)" of routines and indexed properties
  TorlInsightSymbolKind Kind = TorlInsightSymbolKind::Variable;
  TorlInsightVisibility Visibility = TorlInsightVisibility::Default;
  quint16 Flags = 0;
  quint8 File = 0; // index into the model's files
  qint32 Parent = -1;
  qint32 StartLine = 0, StartColumn = 0, EndLine = 0, EndColumn = 0;
  qint32 NameLine = 0, NameColumn = 0, NameLength = 0;

  bool Has(TorlInsightDeclFlag flag) const { return Flags & flag; }
  bool IsRoutine() const;
  bool IsStructure() const; // class, object, record, interface, helper
};

struct TorlInsightUse {
  QString Name;
  QString InFile; // uses X in 'x.pas'
  quint8 File = 0;
  qint32 Line = 0, Column = 0;
  bool Implementation = false;
};

struct TorlInsightWith {
  QStringList Expressions; // "a.b" for `with a.b, c do`, in order
  quint8 File = 0;
  qint32 StartLine = 0, StartColumn = 0, EndLine = 0, EndColumn = 0;
};

struct TorlInsightFold {
  quint8 File = 0;
  qint32 StartLine = 0, EndLine = 0;
  quint8 Kind = 0; // 0 none, 1 comment, 2 imports, 3 region
};

struct TorlInsightFileModel {
  QStringList Files; // [0] the file parsed, then its include files as first met
  QString ModuleName;
  TorlInsightSymbolKind ModuleKind =
      TorlInsightSymbolKind::Namespace; // Unit, Program, Library; Namespace: none
  std::vector<TorlInsightDecl> Decls;
  std::vector<TorlInsightUse> Uses;
  std::vector<TorlInsightWith> Withs;
  std::vector<TorlInsightFold> Folds;
  int ErrorCount = 0;
  QString FirstError; // "line:column: message" of the first place the parser could not read

  // Declarations whose parent is `parent` (-1: the top level), in order.
  std::vector<int> ChildrenOf(int parent) const;
};

QDataStream &operator<<(QDataStream &stream, const TorlInsightFileModel &model);
QDataStream &operator>>(QDataStream &stream, TorlInsightFileModel &model);
