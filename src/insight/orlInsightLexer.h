#pragma once
// Tokens of Object Pascal source for the code model: identifiers with their keyword, numbers,
// strings, symbols and compiler directives, with 0-based lines and UTF-16 columns. Comments are
// kept aside so declarations can take the one written above them.

#include <QString>

#include <vector>

enum class TorlInsightTokenKind : quint8 { Eof, Identifier, Number, String, Symbol, Directive };

// Reserved and context words the declaration parser looks for; everything else is kwNone.
enum TorlInsightKeyword : quint8 {
  kwNone,
  kwAbsolute,
  kwAbstract,
  kwAnd,
  kwArray,
  kwAs,
  kwAsm,
  kwAutomated,
  kwBegin,
  kwCase,
  kwClass,
  kwConst,
  kwConstructor,
  kwCppclass,
  kwDefault,
  kwDeprecated,
  kwDestructor,
  kwDispinterface,
  kwDiv,
  kwDo,
  kwDownto,
  kwElse,
  kwEnd,
  kwExcept,
  kwExperimental,
  kwExports,
  kwExternal,
  kwFile,
  kwFinalization,
  kwFinally,
  kwFor,
  kwForward,
  kwFunction,
  kwGeneric,
  kwGoto,
  kwHelper,
  kwIf,
  kwImplementation,
  kwIn,
  kwInherited,
  kwInitialization,
  kwInterface,
  kwIs,
  kwLabel,
  kwLibrary,
  kwMod,
  kwNil,
  kwNot,
  kwObjcclass,
  kwObjccategory,
  kwObjcprotocol,
  kwObject,
  kwOf,
  kwOperator,
  kwOr,
  kwOut,
  kwPacked,
  kwPlatform,
  kwPrivate,
  kwProcedure,
  kwProgram,
  kwProperty,
  kwProtected,
  kwPublic,
  kwPublished,
  kwRaise,
  kwRecord,
  kwRepeat,
  kwResourcestring,
  kwSealed,
  kwSet,
  kwShl,
  kwShr,
  kwSpecialize,
  kwStrict,
  kwThen,
  kwThreadvar,
  kwTo,
  kwTry,
  kwType,
  kwUnimplemented,
  kwUnit,
  kwUntil,
  kwUses,
  kwVar,
  kwWhile,
  kwWith,
  kwXor,
  kwConstref,
  kwPackage,
  kwOtherwise,
};

struct TorlInsightToken {
  TorlInsightTokenKind Kind = TorlInsightTokenKind::Eof;
  TorlInsightKeyword Keyword = kwNone;
  quint8 File = 0; // which file of the parse (0: the main one, then include files)
  int Start = 0;   // offset in that file's text
  int Length = 0;
  int Line = 0, Column = 0;
  int Comment = -1;     // the first comment between the previous token and this one (index into the
  int CommentCount = 0; // lexer's comments), and how many there are
};

struct TorlInsightComment {
  int StartLine = 0, EndLine = 0;
  int Start = 0, Length = 0;       // the comment's text without its delimiters
  bool SameLineAsPrevious = false; // written after a token on the same line
};

class TorlInsightLexer {
public:
  TorlInsightLexer(const QString &text, quint8 file);
  // The next token; Eof at the end (and for ever after).
  void Next(TorlInsightToken &token);
  const QString &Text() const { return FText; }
  const std::vector<TorlInsightComment> &Comments() const { return FComments; }
  static TorlInsightKeyword KeywordOf(const QChar *s, int length);
  // For directives: the text between "{$" (or "(*$") and the closing delimiter.
  QString DirectiveText(const TorlInsightToken &token) const { return FText.mid(token.Start, token.Length); }

private:
  void SkipBlanks();
  void SkipDigits();
  // A comment or a directive at FPos; true for a directive, which is the token.
  bool ScanBlockComment(TorlInsightToken &token);
  void ScanLineComment(TorlInsightToken &token);
  void KeepComment(TorlInsightToken &token, int startLine, int start, int length);
  void ScanIdentifier(TorlInsightToken &token);
  void ScanNumber(TorlInsightToken &token);
  void ScanString(TorlInsightToken &token);
  void ScanSymbol(TorlInsightToken &token);
  void NewLine(int at) {
    ++FLine;
    FLineStart = at + 1;
  }
  QString FText;
  const QChar *FData;
  int FSize;
  int FPos = 0;
  int FLine = 0, FLineStart = 0;
  int FLastTokenLine = -1;
  quint8 FFile;
  std::vector<TorlInsightComment> FComments;
};
