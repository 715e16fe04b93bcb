#include "compilation/orlLineSplitter.h"

#include <gtest/gtest.h>

namespace {
struct SplitCase {
  const char *name;
  std::vector<QByteArray> reads;
  std::vector<TorlOutputLine> expected;
};

TorlOutputLine Whole(const char *text) {
  return {QString::fromUtf8(text), true};
}
TorlOutputLine Part(const char *text) {
  return {QString::fromUtf8(text), false};
}

std::string Describe(const std::vector<TorlOutputLine> &lines) {
  std::string s;
  for (const TorlOutputLine &line : lines)
    s += (line.Complete ? "[" : "<") + line.Text.toStdString() + (line.Complete ? "] " : "> ");
  return s;
}
} // namespace

TEST(LineSplitter, SplitsReadsIntoLines) {
  const std::vector<SplitCase> cases = {
      {"lf", {"a\nb\n"}, {Whole("a"), Whole("b")}},
      {"crlf", {"a\r\nb\r\n"}, {Whole("a"), Whole("b")}},
      {"cr alone", {"a\rb\r"}, {Whole("a"), Whole("b")}},
      {"crlf across reads", {"a\r", "\nb\n"}, {Whole("a"), Whole("b")}},
      {"cr then text in next read", {"a\r", "b\n"}, {Whole("a"), Whole("b")}},
      {"empty lines kept", {"\n\r\n\n"}, {Whole(""), Whole(""), Whole("")}},
      {"lf cr is two ends", {"a\n\rb\n"}, {Whole("a"), Whole(""), Whole("b")}},
      {"nul bytes dropped", {QByteArray("a\0b\n\0", 6)}, {Whole("ab")}},
      {"unfinished rest grows",
       {"ab", "cd", "ef\ng"},
       {Part("ab"), Part("abcd"), Whole("abcdef"), Part("g")}},
      {"unfinished not repeated when unchanged",
       {"ab", QByteArray("\0", 1), "\n"},
       {Part("ab"), Whole("ab")}},
      {"unfinished at end stays unfinished", {"x\nlast"}, {Whole("x"), Part("last")}},
      {"utf-8 character split across reads", {"caf\xC3", "\xA9\n"}, {Part("caf"), Whole("caf\xC3\xA9")}},
      // A read ending in a byte that cannot start UTF-8 text must not take a byte of the next read.
      {"invalid byte at the end of a read", {"a\xDF", "#b\n"}, {Part("a"), Whole("a\xC3\x9F#b")}},
      {"legacy line does not swallow the next line's end",
       {"caf\xE9", "\nhello.pp(3,1) Fatal: x\n"},
       {Part("caf"), Whole("caf\xC3\xA9"), Whole("hello.pp(3,1) Fatal: x")}},
      // Each line is decoded on its own: one legacy line leaves the UTF-8 lines around it alone.
      // A UTF-8 file name keeps its name when the message quotes legacy bytes.
      {"utf-8 name with a legacy message",
       {"caf\xC3\xA9.pas(3,1) Error: \"\xE9\"\n"},
       {Whole("caf\xC3\xA9.pas(3,1) Error: \"\xC3\xA9\"")}},
      {"windows-1252 line between utf-8 lines",
       {"\xC3\xA9\n\x80 \x93x\x94\n\xE2\x82\xAC\n"},
       {Whole("\xC3\xA9"), Whole("\xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D"), Whole("\xE2\x82\xAC")}},
  };
  for (const SplitCase &c : cases) {
    TorlLineSplitter splitter;
    std::vector<TorlOutputLine> lines;
    for (const QByteArray &read : c.reads)
      splitter.Feed(read, lines);
    EXPECT_EQ(lines, c.expected) << c.name << ": got " << Describe(lines);
  }
}

TEST(LineSplitter, FinishHandsOnTheRestAsAWholeLine) {
  TorlLineSplitter splitter;
  std::vector<TorlOutputLine> lines;
  splitter.Feed("one\nhello.pp(3,3) Fatal: Syntax error", lines);
  splitter.Finish(lines);
  splitter.Finish(lines); // nothing left the second time
  EXPECT_EQ(lines, (std::vector<TorlOutputLine>{Whole("one"), Part("hello.pp(3,3) Fatal: Syntax error"),
                                                Whole("hello.pp(3,3) Fatal: Syntax error")}))
      << Describe(lines);
}

TEST(LineSplitter, EverySplitOfTheBytesGivesTheSameLines) {
  // Line ends of every kind, a NUL, UTF-8 and Windows-1252 text, cut into two or three reads at
  // every pair of places.
  static const char raw[] = "a\r\nb\rc\n\r\nd\0e\xC3\xA9\xE2\x82\xAC\nf\xE9g\r\xF0\x9F\x98\x80h";
  const QByteArray bytes(raw, sizeof(raw) - 1);
  auto wholeLines = [](const std::vector<QByteArray> &reads) {
    TorlLineSplitter splitter;
    std::vector<TorlOutputLine> lines;
    for (const QByteArray &read : reads)
      splitter.Feed(read, lines);
    splitter.Finish(lines);
    std::vector<TorlOutputLine> whole;
    for (const TorlOutputLine &line : lines)
      if (line.Complete) whole.push_back(line);
    return whole;
  };
  const std::vector<TorlOutputLine> expected = wholeLines({bytes});
  ASSERT_EQ(expected.size(), 7u) << Describe(expected);
  for (qsizetype i = 0; i <= bytes.size(); ++i)
    for (qsizetype j = i; j <= bytes.size(); ++j)
      ASSERT_EQ(wholeLines({bytes.left(i), bytes.mid(i, j - i), bytes.mid(j)}), expected) << i << "," << j;
}

// A line past the limit keeps its first bytes, cut at a character's start, and a note of the rest;
// however it arrives, it is reported whole only once, and its unfinished reports stop growing.
TEST(LineSplitter, CutsLinesPastTheLimit) {
  const QByteArray longLine = QByteArray(6, 'x') + "\xC3\xA9" + QByteArray(100, 'y');
  for (const qsizetype readSize : {qsizetype(1), qsizetype(5), qsizetype(1000)}) {
    TorlLineSplitter splitter(7);
    std::vector<TorlOutputLine> lines;
    const QByteArray bytes = longLine + "\nshort\n" + longLine;
    for (qsizetype at = 0; at < bytes.size(); at += readSize)
      splitter.Feed(bytes.mid(at, readSize), lines);
    splitter.Finish(lines);
    std::vector<TorlOutputLine> whole;
    qsizetype longestPart = 0;
    for (const TorlOutputLine &line : lines)
      if (line.Complete)
        whole.push_back(line);
      else
        longestPart = std::max(longestPart, line.Text.size());
    const TorlOutputLine cut = Whole("xxxxxx \xE2\x80\xA6 [line cut: 102 more bytes]");
    EXPECT_EQ(whole, (std::vector<TorlOutputLine>{cut, Whole("short"), cut})) << readSize;
    EXPECT_LE(longestPart, 6);
  }
}
