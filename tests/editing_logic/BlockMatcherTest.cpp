#include "editing/orlBlockMatcher.h"

#include <gtest/gtest.h>

namespace {
// The text of the partner of the word whose first letter is at the n-th occurrence of word.
std::string PartnerOf(const QByteArray &text, const char *word, int occurrence = 0) {
  qsizetype at = -1;
  for (int i = 0; i <= occurrence; ++i)
    at = text.indexOf(word, at + 1);
  const auto pair = TorlBlockMatcher::PartnerAt(TorlBlockMatcher::Pairs(text), int(at));
  if (!pair) return "none";
  return text.mid(pair->Close.Start, pair->Close.Length).toStdString() + "@" +
         std::to_string(pair->Close.Start);
}
} // namespace

TEST(BlockMatcher, FindsThePartnerOfEachBlockWord) {
  const QByteArray text = "begin\n"                 // 0
                          "  case x of 1: ; end;\n" // 6
                          "  try repeat until y; finally { end } end;\n"
                          "  s := 'begin';\n"
                          "END.\n";
  EXPECT_EQ(PartnerOf(text, "begin"), "END@" + std::to_string(text.indexOf("END")));
  EXPECT_EQ(PartnerOf(text, "END"), "begin@0");
  EXPECT_EQ(PartnerOf(text, "case"), "end@" + std::to_string(text.indexOf("end;")));
  EXPECT_EQ(PartnerOf(text, "repeat"), "until@" + std::to_string(text.indexOf("until")));
  EXPECT_EQ(PartnerOf(text, "try"), "end@" + std::to_string(text.indexOf("end;", text.indexOf("finally"))));
  // Inside a string or a comment a word is no block word.
  EXPECT_EQ(PartnerOf(text, "'begin'"), "none");
  EXPECT_EQ(PartnerOf(text, "{ end }"), "none");
}

TEST(BlockMatcher, DeclarationsAndVariantRecordsCloseWithTheirOwnEnd) {
  const QByteArray text = "type\n"
                          "  TFwd = class;\n"
                          "  TMeta = class of TFwd;\n"
                          "  TFwd = class(TObject) class function F: Integer; end;\n"
                          "  R = packed record case Tag: Byte of 0: (A: Integer); end;\n"
                          "procedure P; begin end;\n";
  EXPECT_EQ(PartnerOf(text, "class", 2), "end@" + std::to_string(text.indexOf("end;")));
  EXPECT_EQ(PartnerOf(text, "record"), "end@" + std::to_string(text.indexOf("end;", text.indexOf("record"))));
  EXPECT_EQ(PartnerOf(text, "begin"), "end@" + std::to_string(text.lastIndexOf("end;")));
  EXPECT_EQ(PartnerOf(text, "class", 0), "none");
  EXPECT_EQ(PartnerOf(text, "case"), "none");
}

TEST(BlockMatcher, UnbalancedTextLeavesTheOddWordsAlone) {
  // An end cannot close a repeat, nor an until a begin; a stray end has no partner.
  const QByteArray text = "end; repeat begin until x; end\r\nuntil y; begin";
  const auto pairs = TorlBlockMatcher::Pairs(text);
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(PartnerOf(text, "end"), "none");
  EXPECT_EQ(PartnerOf(text, "begin"), "end@" + std::to_string(text.indexOf("end\r")));
  EXPECT_EQ(PartnerOf(text, "repeat"), "until@" + std::to_string(text.indexOf("until y")));
  EXPECT_EQ(PartnerOf(text, "begin", 1), "none");
  // The caret right behind a word still finds it.
  const auto after = TorlBlockMatcher::PartnerAt(pairs, int(text.indexOf("repeat")) + 6);
  ASSERT_TRUE(after.has_value());
  EXPECT_EQ(after->Open.Length, 6);
}
