#pragma once
// Reads the position and kind out of one line of FreePascal compiler output.

#include <QString>

enum class TorlCompilerMessageKind { None, Fatal, Error, Warning, Note, Hint };

struct TorlCompilerMessage {
  TorlCompilerMessageKind Kind = TorlCompilerMessageKind::None;
  // Empty for a line without a source position ("Fatal: Compilation aborted").
  QString FileName;
  int Line = 0;
  // 0 when the compiler gave only a line ("unit1.pas(11) Fatal: ...").
  int Column = 0;
  // The message after "Kind: ", or the whole line when it has no kind.
  QString Text;
};

// Where a double-clicked message line points, read the lenient way: the file is the text before the
// first "(", the line number what follows up to ")" (only its part before a ","); a part that is not
// a number counts as 0. Found is false for a line without "(".
struct TorlMessageTarget {
  bool Found = false;
  QString FileName;
  int Line = 0;
};

class TorlCompilerMessageParser {
public:
  // Lines such as
  //   hello.pas(12,5) Error: Identifier not found "y"
  //   unit1.pas(11) Fatal: There were 1 errors compiling module, stopping
  //   Fatal: Compilation aborted
  //   Error: /usr/bin/ppcx64 returned an error exitcode
  //   [0.012] w.pas(7,18) Warning: ...             (the time stamps of -vr/-va)
  // Anything else has kind None and no position.
  static TorlCompilerMessage Parse(const QString &line);
  static TorlMessageTarget Target(const QString &line);
  static TorlCompilerMessageKind KindFromWord(QStringView word);
  // The line without the time stamp that verbose output (-vr, -va) puts before it: "[0.012] " (a
  // number in brackets, nothing else).
  static QStringView WithoutTimeStamp(QStringView line);
};
