#include "compilation/orlCompilerMessageParser.h"

#include <gtest/gtest.h>

using Kind = TorlCompilerMessageKind;

TEST(CompilerMessageParser, ReadsRealCompilerLines) {
  struct Case {
    const char *line;
    Kind kind;
    const char *file;
    int line_;
    int column;
    const char *text;
  };
  // Lines written by fpc 3.2.2 on Linux.
  const Case cases[] = {
      {"unit1.pas(8,14) Error: Identifier not found \"y\"", Kind::Error, "unit1.pas", 8, 14,
       "Identifier not found \"y\""},
      {"unit1.pas(11) Fatal: There were 1 errors compiling module, stopping", Kind::Fatal, "unit1.pas", 11, 0,
       "There were 1 errors compiling module, stopping"},
      {"hello.pas(2,6) Fatal: Can't find unit unit1 used by hello", Kind::Fatal, "hello.pas", 2, 6,
       "Can't find unit unit1 used by hello"},
      {"w.pas(7,18) Warning: Variable \"i\" does not seem to be initialized", Kind::Warning, "w.pas", 7, 18,
       "Variable \"i\" does not seem to be initialized"},
      {"hello.pas(3,5) Note: Local variable \"x\" not used", Kind::Note, "hello.pas", 3, 5,
       "Local variable \"x\" not used"},
      {"w.pas(5,13) Hint: Parameter \"a\" not used", Kind::Hint, "w.pas", 5, 13, "Parameter \"a\" not used"},
      {"/tmp/my project/main file.pas(1,1) Error: x", Kind::Error, "/tmp/my project/main file.pas", 1, 1,
       "x"},
      {"[0.012] w.pas(7,18) Warning: Variable \"i\"", Kind::Warning, "w.pas", 7, 18, "Variable \"i\""},
      // Only a number in brackets is a time stamp: a relative name may start with a bracketed word.
      {"[old] w.pas(7,18) Error: x", Kind::Error, "[old] w.pas", 7, 18, "x"},
      // Full paths (-vb) in folders whose names hold parentheses.
      {"/tmp/p (copy)/hello.pas(3,3) Error: x", Kind::Error, "/tmp/p (copy)/hello.pas", 3, 3, "x"},
      {"/tmp/v(2)/u.pas(4) Fatal: y", Kind::Fatal, "/tmp/v(2)/u.pas", 4, 0, "y"},
      // Kinds without a position.
      {"Fatal: Compilation aborted", Kind::Fatal, "", 0, 0, "Compilation aborted"},
      {"Error: /usr/bin/ppcx64 returned an error exitcode", Kind::Error, "", 0, 0,
       "/usr/bin/ppcx64 returned an error exitcode"},
      {"Hint: Start of reading config file /etc/fpc.cfg", Kind::Hint, "", 0, 0,
       "Start of reading config file /etc/fpc.cfg"},
      // Lines that are no messages.
      {"Copyright (c) 1993-2021 by Florian Klaempfl and others", Kind::None, "", 0, 0, nullptr},
      {"Free Pascal Compiler version 3.2.2+dfsg-20 [2023/03/30] for x86_64", Kind::None, "", 0, 0, nullptr},
      {"Compiling ./sub/unit1.pas", Kind::None, "", 0, 0, nullptr},
      {"Linking /tmp/cfp/p/hello", Kind::None, "", 0, 0, nullptr},
      {"16 lines compiled, 0.0 sec", Kind::None, "", 0, 0, nullptr},
      {"1 warning(s) issued", Kind::None, "", 0, 0, nullptr},
      {"foo(12,x) Error: not a position", Kind::None, "", 0, 0, nullptr},
      {"foo(12) Sometimes: not a kind", Kind::None, "", 0, 0, nullptr},
      {"(12,5) Error: no file", Kind::None, "", 0, 0, nullptr},
      {"ErrorX: almost", Kind::None, "", 0, 0, nullptr},
      {"", Kind::None, "", 0, 0, nullptr},
  };
  for (const Case &c : cases) {
    const TorlCompilerMessage m = TorlCompilerMessageParser::Parse(QString::fromUtf8(c.line));
    SCOPED_TRACE(c.line);
    EXPECT_EQ(m.Kind, c.kind);
    EXPECT_EQ(m.FileName, QString::fromUtf8(c.file));
    EXPECT_EQ(m.Line, c.line_);
    EXPECT_EQ(m.Column, c.column);
    EXPECT_EQ(m.Text, c.text ? QString::fromUtf8(c.text) : QString::fromUtf8(c.line));
  }
}

TEST(CompilerMessageParser, JumpTargetReadsTheLenientWay) {
  struct Case {
    const char *line;
    bool found;
    const char *file;
    int number;
  };
  const Case cases[] = {
      {"hello.pas(12,5) Error: x", true, "hello.pas", 12}, {"hello.pas(12) Fatal: x", true, "hello.pas", 12},
      {"hello.pas(abc) x", true, "hello.pas", 0},          {"hello.pas(7", true, "hello.pas", 7},
      {"Copyright (c) 1993", true, "Copyright ", 0},       {"Compiling hello.pas", false, "", 0},
  };
  for (const Case &c : cases) {
    const TorlMessageTarget t = TorlCompilerMessageParser::Target(QString::fromUtf8(c.line));
    SCOPED_TRACE(c.line);
    EXPECT_EQ(t.Found, c.found);
    EXPECT_EQ(t.FileName, QString::fromUtf8(c.file));
    EXPECT_EQ(t.Line, c.number);
  }
}

TEST(CompilerMessageParser, LinesFullOfParenthesesAreReadInOnePass) {
  // Each "(" used to be followed by a scan to the line's end: with eight million characters that was
  // a quarter of an hour of work, past the test's time-out (and the panel parses each row it paints).
  // The position is still found at the end, after every "(" before it was tried.
  const qsizetype n = 4'000'000;
  const QString opens = QString("a(").repeated(n) + "b(1,2) Fatal: x";
  TorlCompilerMessage m = TorlCompilerMessageParser::Parse(opens);
  EXPECT_EQ(m.Kind, TorlCompilerMessageKind::Fatal);
  EXPECT_EQ(m.FileName.size(), 2 * n + 1);
  EXPECT_EQ(m.Line, 1);
  EXPECT_EQ(m.Column, 2);

  // Digits and commas after every "(", and no ")" at all.
  const QString digits = QString("x(12,34").repeated(n / 2);
  m = TorlCompilerMessageParser::Parse(digits);
  EXPECT_EQ(m.Kind, TorlCompilerMessageKind::None);
  EXPECT_EQ(m.Text, digits);

  // A position followed by a long word and no colon, over and over.
  const QString words = QString("f(1) ").repeated(n / 4) + QString(n, u'W');
  EXPECT_EQ(TorlCompilerMessageParser::Parse(words).Kind, TorlCompilerMessageKind::None);
}
