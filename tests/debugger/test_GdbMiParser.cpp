// gdb's machine interface output, line by line: records taken from real gdb 13 sessions.
#include "debugger/orlGdbMiRecord.h"

#include <gtest/gtest.h>

using TKind = TorlMiRecord::TKind;

// The character after an optional digit token picks the kind: ^ result, * exec, = notify, +
// status, ~ console, @ target, & log. "(gdb) " is the prompt. Records without a token report -1
// and streams have an empty class. The last case shows that a trailing carriage return is
// accepted.
TEST(GdbMiParser, RealRecords) {
  const struct {
    const char *Line;
    TKind Kind;
    qint64 Token;
    const char *Class;
  } cases[] = {
      {"(gdb) ", TKind::Prompt, -1, ""},
      {"1^done", TKind::Result, 1, "done"},
      {"4^running", TKind::Result, 4, "running"},
      {"*running,thread-id=\"all\"", TKind::ExecAsync, -1, "running"},
      {"=thread-group-started,id=\"i1\",pid=\"8015\"", TKind::NotifyAsync, -1, "thread-group-started"},
      {"33^error,msg=\"No symbol \\\"nosuch\\\" in current context.\"", TKind::Result, 33, "error"},
      {"+download,{section=\".text\",section-size=\"6668\",total-size=\"9880\"}", TKind::StatusAsync, -1,
       "download"},
      {"~\"Reading symbols from out/p...\\n\"", TKind::ConsoleStream, -1, ""},
      {"@\"hello\"", TKind::TargetStream, -1, ""},
      {"&\"warning: can't find linker symbol for virtual table for `TOBJ' value\\n\"", TKind::LogStream, -1,
       ""},
      {"12^done,value=\"{A = 7, B = 0x45d018 'hello'}\"\r", TKind::Result, 12, "done"},
  };
  for (const auto &c : cases) {
    TorlMiRecord record;
    QString error;
    // On failure the error text is filled in and printed, so a rejected real line says why.
    ASSERT_TRUE(TorlGdbMiParser::ParseLine(c.Line, record, &error)) << c.Line << ": " << error.toStdString();
    EXPECT_EQ(record.Kind, c.Kind) << c.Line;
    EXPECT_EQ(record.Token, c.Token) << c.Line;
    EXPECT_EQ(record.Class, QLatin1String(c.Class)) << c.Line;
  }
}

TEST(GdbMiParser, StoppedRecordWithNestedTuplesAndLists) {
  TorlMiRecord record;
  ASSERT_TRUE(TorlGdbMiParser::ParseLine(
      R"(*stopped,reason="breakpoint-hit",disp="keep",bkptno="1",frame={addr="0x00000000004010e5",func="WORK",args=[{name="N",value="4"},{name="S",value="0x45d018 'abc'"}],file="q.pas",fullname="/tmp/dbgx/q.pas",line="17",arch="i386:x86-64"},thread-id="1",stopped-threads="all",core="0")",
      record));
  EXPECT_EQ(record.Results.Get("reason"), "breakpoint-hit");
  // Results indexed by name give a value whose kind tells a tuple from a list or a plain string.
  const TorlMiValue &frame = record.Results["frame"];
  EXPECT_EQ(frame.Kind(), TorlMiValue::TKind::Tuple);
  EXPECT_EQ(frame.Get("fullname"), "/tmp/dbgx/q.pas");
  EXPECT_EQ(frame.Get("line"), "17");
  const TorlMiValue &args = frame["args"];
  ASSERT_EQ(args.Kind(), TorlMiValue::TKind::List);
  ASSERT_EQ(args.Items().size(), 2);
  // Items holds name/value pairs, and .second is the element itself, here the second argument
  // tuple.
  EXPECT_EQ(args.Items()[1].second.Get("value"), "0x45d018 'abc'");
  // An absent name yields a none value instead of failing, so lookups can be chained.
  EXPECT_TRUE(record.Results["missing"].IsNone());
}

TEST(GdbMiParser, ListsOfResultsEmptyValuesAndStreams) {
  TorlMiRecord record;
  ASSERT_TRUE(TorlGdbMiParser::ParseLine(
      R"(7^done,stack=[frame={level="0",func="fpc_raiseexception"},frame={level="1",func="main",line="26"}],empty={},none=[])",
      record));
  const TorlMiValue &stack = record.Results["stack"];
  ASSERT_EQ(stack.Items().size(), 2);
  // In a list of results each item keeps its "frame" name in .first.
  EXPECT_EQ(stack.Items()[0].first, "frame");
  EXPECT_EQ(stack.Items()[1].second.Get("line"), "26");
  // "{}" still reads as a tuple and "[]" as a list, so an empty value keeps its kind.
  EXPECT_EQ(record.Results["empty"].Kind(), TorlMiValue::TKind::Tuple);
  EXPECT_EQ(record.Results["none"].Kind(), TorlMiValue::TKind::List);

  // Escapes: C ones, octal bytes forming UTF-8, hex.
  ASSERT_TRUE(TorlGdbMiParser::ParseLine(R"(~"a\tb\\c\"d\n\303\251\x41")", record));
  // The two octal bytes are gathered and decoded together as UTF-8, not as one character each, and
  // \x41 adds "A" after them.
  EXPECT_EQ(record.Text, QString::fromUtf8("a\tb\\c\"d\n\xc3\xa9"
                                           "A"));
}

TEST(GdbMiParser, RejectsWhatIsNotMi) {
  const char *lines[] = {
      "Hello from the program",    // the debugged program writing to gdb's output
      "^",                         // no class
      "1^done,",                   // a result is missing
      "^done,a=\"open",            // unfinished string
      "^done,a={b=\"1\"",          // unfinished tuple
      "^done,a=[\"1\",",           // unfinished list
      "^done,a=1",                 // a value must be quoted
      "~\"text\" trailing",        // a stream is one string
      "5~\"text\"",                // streams carry no token
      "99999999999999999999^done", // a token beyond 64 bits
      "^done,a=\"\\",              // escape at the end
  };
  for (const char *line : lines) {
    TorlMiRecord record;
    QString error;
    // Each line breaks the grammar at a different point. The parser must return false rather than
    // yield a partial record.
    EXPECT_FALSE(TorlGdbMiParser::ParseLine(line, record, &error)) << line;
  }
  // Deep nesting is refused, not recursed into without end.
  TorlMiRecord record;
  // With 100000 opening brackets the parser has to stop at a depth bound and report failure
  // instead of exhausting the stack.
  const QByteArray deep = "^done,a=" + QByteArray(100000, '[') + QByteArray(100000, ']');
  EXPECT_FALSE(TorlGdbMiParser::ParseLine(deep, record));
}

TEST(GdbMiParser, QuotedArgumentsReadBack) {
  for (const QString &text : {QStringLiteral("/tmp/a b/c.pas:12"), QStringLiteral("s = 'x\"y'\\z"),
                              QString::fromUtf8("Ünïcode\tand\nlines")}) {
    // QuoteCString must produce text that ParseCString reads back unchanged, including spaces,
    // quotes, backslashes, non-ASCII letters, tabs and newlines.
    const QByteArray quoted = TorlGdbMiParser::QuoteCString(text);
    qsizetype pos = 0;
    QString back;
    ASSERT_TRUE(TorlGdbMiParser::ParseCString(quoted, pos, back));
    EXPECT_EQ(back, text);
    // pos must land exactly at the end, showing the quoted string was consumed whole and nothing
    // trailed it.
    EXPECT_EQ(pos, quoted.size());
  }
}
