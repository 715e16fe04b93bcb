/*
 * Checks the Pascal comment toggles against tables and CommentedLineRange. The line toggle removes
 * a // that follows any indent, or else puts // at column 0. The brace toggle removes one
 * enclosing pair of braces, or else wraps the whole text in braces.
 */
#include "editing/orlPascalComments.h"

#include <gtest/gtest.h>

namespace {

TEST(PascalComments, ToggleLineTable) {
  const struct {
    const char *In, *Out;
  } cases[] = {
      {"x := 1;", "//x := 1;"}, {"  //x", "  x"}, {"  x", "//  x"}, {"//  x", "  x"},
      {"\t// y", "\t y"},       {"", "//"},       {"//", ""},       {"x // trailing", "//x // trailing"},
      {"/x", "///x"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(TogglePascalLineComment(QString::fromUtf8(c.In)), QString::fromUtf8(c.Out)) << c.In;
}

// Toggling is not its own inverse when // follows an indent. Removing it keeps the indent, and
// adding it puts // at column 0, so "  //x" goes to "  x", then to "//  x", and only from then on
// does it alternate.
TEST(PascalComments, ToggleTwiceRoundTrips) {
  const QString line = QStringLiteral("  //x");
  const QString once = TogglePascalLineComment(line);
  const QString twice = TogglePascalLineComment(once);
  EXPECT_EQ(twice, QStringLiteral("//  x"));
  EXPECT_EQ(TogglePascalLineComment(twice), once);
}

// The braces are removed only when the text both starts with { and ends with }. A lone brace gets
// wrapped like any other text, so "{" becomes "{{}".
TEST(PascalComments, ToggleBraceTable) {
  const struct {
    const char *In, *Out;
  } cases[] = {
      {"abc", "{abc}"}, {"{abc}", "abc"}, {"{abc", "{{abc}"}, {"abc}", "{abc}}"},
      {"{}", ""},       {"{", "{{}"},     {"}", "{}}"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(TogglePascalBraceComment(QString::fromUtf8(c.In)), QString::fromUtf8(c.Out)) << c.In;
}

TEST(PascalComments, LineRange) {
  // Selection from line 3 col 5 to line 6 col 1 (0-based: 2..5, end column 0) toggles 3, 4, 5.
  EXPECT_EQ(CommentedLineRange(true, 2, 5, 0, 5).First, 2);
  EXPECT_EQ(CommentedLineRange(true, 2, 5, 0, 5).Last, 4);
  EXPECT_EQ(CommentedLineRange(true, 2, 5, 3, 5).Last, 5);
  // Without a selection, both ends are the line given as the last argument.
  EXPECT_EQ(CommentedLineRange(false, 0, 0, 0, 7).First, 7);
  EXPECT_EQ(CommentedLineRange(false, 0, 0, 0, 7).Last, 7);
}

} // namespace
