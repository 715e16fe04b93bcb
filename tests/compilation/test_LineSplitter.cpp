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
  };
  for (const SplitCase &c : cases) {
    TorlLineSplitter splitter(QStringConverter::Utf8);
    std::vector<TorlOutputLine> lines;
    for (const QByteArray &read : c.reads)
      splitter.Feed(read, lines);
    EXPECT_EQ(lines, c.expected) << c.name << ": got " << Describe(lines);
  }
}
