#pragma once
// The code insight engine: answers questions about Object Pascal code (completion, declarations,
// symbols, references) from a tolerant declaration parser and an index of the project's and the
// compiler's library sources. Qt Core only; the language server is a thin protocol layer over it.
//
// Positions are 0-based lines and 0-based UTF-16 columns (as QString indexes and as the Language
// Server Protocol counts them). Files are absolute, clean paths.
//
// Threading: the engine indexes on its own background threads. Queries may be called from any one
// thread at a time; each takes a cancel flag that it checks often and answers empty when it is set.

#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

struct TorlInsightOptions {
  QString RootFolder;         // the project folder (or the file's folder without a project)
  QStringList UnitFolders;    // -Fu folders and the search path setting, in the compiler's order
  QStringList IncludeFolders; // -Fi folders
  QString FpcSourceFolder;    // the FreePascal library sources; empty: autodetect
  QStringList Defines;        // -d switches of the current compile mode
  QString Mode;               // the compile mode's -M value (fpc, objfpc, delphi, tp, macpas); empty: fpc
  QString CacheFolder;        // where the index cache lives; empty: $XDG_CACHE_HOME/quorvel
};

enum class TorlInsightSymbolKind {
  Unit,
  Program,
  Library,
  Namespace,
  Constant,
  ResourceString,
  Type,
  Variable,
  ThreadVariable,
  Field,
  Property,
  Label,
  Procedure,
  Function,
  Method,
  Constructor,
  Destructor,
  Operator,
  Class,
  Object,
  Record,
  Interface,
  Helper,
  Enum,
  EnumMember,
  TypeParameter,
  Parameter,
};

struct TorlSourceRange {
  QString File;
  int StartLine = 0, StartColumn = 0, EndLine = 0, EndColumn = 0;
};

struct TorlInsightSymbol {
  QString Name;
  TorlInsightSymbolKind Kind = TorlInsightSymbolKind::Variable;
  QString Detail; // the declaration as written, on one line ("function IntToStr(Value: Longint): string;")
  QString Documentation;          // the comment right above the declaration (or on its line after it)
  QString ContainerName;          // the unit, class or routine that declares it
  TorlSourceRange Range;          // the whole declaration
  TorlSourceRange SelectionRange; // the name
  std::vector<TorlInsightSymbol> Children;
};

struct TorlCompletionItem {
  QString Label;
  TorlInsightSymbolKind Kind = TorlInsightSymbolKind::Variable;
  QString Detail;
  QString Documentation;
  QString InsertText;
};

struct TorlSignature {
  QString Label; // "IntToStr(Value: Longint): string"
  QString Documentation;
  std::vector<std::pair<int, int>> Parameters; // [start, end) of each parameter within Label
};

struct TorlSignatureHelp {
  std::vector<TorlSignature> Signatures;
  int ActiveSignature = 0;
  int ActiveParameter = 0;
};

struct TorlHover {
  QString Declaration;
  QString Documentation;
  TorlSourceRange Range; // the identifier hovered
};

struct TorlFoldingRange {
  int StartLine = 0, EndLine = 0;
  QString Kind; // "comment", "imports", "region" or empty
};

using TorlCancelFlag = std::atomic_bool;

struct TorlInsightIndexStats {
  int Files = 0;   // files in the index
  int Symbols = 0; // their global symbols
  int Read = 0;    // files read by the last indexing run (the rest came from the cache)
};

class TorlInsightEngine {
public:
  explicit TorlInsightEngine(TorlInsightOptions options);
  ~TorlInsightEngine();
  TorlInsightEngine(const TorlInsightEngine &) = delete;
  TorlInsightEngine &operator=(const TorlInsightEngine &) = delete;

  // A new mode, search path or defines: what depends on them is read again.
  void SetOptions(TorlInsightOptions options);
  // Starts indexing the project and the library sources in the background (once; later calls
  // only pick up what changed).
  void StartIndexing();
  bool IsIndexing() const;
  TorlInsightIndexStats IndexStats() const;

  // The text of an open editor wins over the file on disk until it is closed.
  void OpenDocument(const QString &file, const QString &text);
  void ChangeDocument(const QString &file, const QString &text);
  void CloseDocument(const QString &file);
  // Files changed, created or deleted outside: read again when next needed.
  void FilesChanged(const QStringList &files);

  std::vector<TorlCompletionItem> Complete(const QString &file, int line, int column,
                                           const TorlCancelFlag &cancel);
  std::optional<TorlSignatureHelp> SignatureHelp(const QString &file, int line, int column,
                                                 const TorlCancelFlag &cancel);
  std::optional<TorlHover> Hover(const QString &file, int line, int column, const TorlCancelFlag &cancel);
  // To the declaration; from a method's implementation, to its declaration in the class.
  std::vector<TorlSourceRange> Declaration(const QString &file, int line, int column,
                                           const TorlCancelFlag &cancel);
  // From a method's (or forward routine's) declaration to its body.
  std::vector<TorlSourceRange> Implementation(const QString &file, int line, int column,
                                              const TorlCancelFlag &cancel);
  std::vector<TorlInsightSymbol> DocumentSymbols(const QString &file, const TorlCancelFlag &cancel);
  std::vector<TorlInsightSymbol> WorkspaceSymbols(const QString &query, const TorlCancelFlag &cancel);
  std::vector<TorlFoldingRange> FoldingRanges(const QString &file, const TorlCancelFlag &cancel);
  // Uses of the symbol at the position within the project (and the open documents).
  std::vector<TorlSourceRange> References(const QString &file, int line, int column, bool includeDeclaration,
                                          const TorlCancelFlag &cancel);
  // Uses of the symbol at the position within the same file.
  std::vector<TorlSourceRange> Highlights(const QString &file, int line, int column,
                                          const TorlCancelFlag &cancel);

private:
  struct TPrivate;
  std::unique_ptr<TPrivate> d;
};
