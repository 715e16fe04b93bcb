/*
 * Drives TorlTextSearch through a parameterised table of forward and backward searches over a
 * range of the text, then calls FindAll, ReplaceAllMatches and WordAt directly. Each row gives the
 * text, pattern, options, direction, range and the expected match. The option sets show that a
 * search ignores case unless match case is set, and that whole word and regular expressions
 * combine with it.
 */
#include "editing/orlTextSearch.h"

#include <gtest/gtest.h>

namespace {

struct SearchCase {
  const char *Name;
  const char *Text;
  const char *Pattern;
  TorlSearchOptions Options;
  bool Backwards;
  int From, To;                      // -1 = end of text
  int ExpectedStart, ExpectedLength; // -1 = not found
};

class SearchTable : public ::testing::TestWithParam<SearchCase> {};

TEST_P(SearchTable, FindsExpectedMatch) {
  const SearchCase &c = GetParam();
  const QString text = QString::fromUtf8(c.Text);
  const TorlTextSearch search(QString::fromUtf8(c.Pattern), c.Options);
  // The test turns To = -1 into text.size() before the call, so the search functions always get a
  // real end.
  const qsizetype to = c.To < 0 ? text.size() : c.To;
  const TorlTextMatch m =
      c.Backwards ? search.FindBackward(text, c.From, to) : search.FindForward(text, c.From, to);
  EXPECT_EQ(m.Start, c.ExpectedStart) << c.Name;
  // The length is compared only when a match is expected; for a miss it is left unchecked.
  if (c.ExpectedStart >= 0) {
    EXPECT_EQ(m.Length, c.ExpectedLength) << c.Name;
  }
}

const TorlSearchOptions plain{};
// The fields, in the order the named sets below use them, are match case, whole word and regular
// expression.
const TorlSearchOptions matchCase{true, false, false};
const TorlSearchOptions wholeWord{false, true, false};
const TorlSearchOptions regex{false, false, true};
const TorlSearchOptions regexCase{true, false, true};
const TorlSearchOptions regexWord{false, true, true};

// Worked rows: with To 3, "cd" at 2 would end at 4, so it is missed. Backwards with To 7, the "ab"
// at 8 would end past 7, so the one at 5 wins. "ab12" holds both alternatives, but not as whole
// words, so the whole-word regex first matches at 5. Tests are named by row index; Name is only
// printed on failure.
INSTANTIATE_TEST_SUITE_P(
    Cases, SearchTable,
    ::testing::Values(
        SearchCase{"plain ignores case", "Begin end", "begin", plain, false, 0, -1, 0, 5},
        SearchCase{"match case skips other case", "Begin begin", "begin", matchCase, false, 0, -1, 6, 5},
        SearchCase{"starts at from", "ab ab ab", "ab", plain, false, 1, -1, 3, 2},
        SearchCase{"no wrap-around forwards", "ab ab", "ab", plain, false, 4, -1, -1, 0},
        SearchCase{"match must end inside range", "abcd", "cd", plain, false, 0, 3, -1, 0},
        SearchCase{"whole word skips part of identifier", "Writeln Write(x)", "write", wholeWord, false, 0,
                   -1, 8, 5},
        SearchCase{"underscore is a word char", "a_b a", "a", wholeWord, false, 0, -1, 4, 1},
        SearchCase{"backwards takes last before caret", "x ab ab ab", "ab", plain, true, 0, 7, 5, 2},
        SearchCase{"backwards no wrap-around", "ab ab", "ab", plain, true, 0, 1, -1, 0},
        SearchCase{"backwards whole word", "ab abc ab1", "ab", wholeWord, true, 0, -1, 0, 2},
        SearchCase{"empty pattern finds nothing", "abc", "", plain, false, 0, -1, -1, 0},
        SearchCase{"regex", "x := 12 + 345;", "[0-9]+", regex, false, 7, -1, 10, 3},
        SearchCase{"regex alternation", "procedure f; function g;", "function|procedure", regex, true, 0, -1,
                   13, 8},
        SearchCase{"regex ignores case", "BEGIN", "be.in", regex, false, 0, -1, 0, 5},
        SearchCase{"regex match case", "BEGIN begin", "be.in", regexCase, false, 0, -1, 6, 5},
        SearchCase{"regex whole word", "ab12 ab 12", "ab|12", regexWord, false, 0, -1, 5, 2},
        SearchCase{"regex anchors see whole lines", "a\nab\n", "^ab$", regex, false, 0, -1, 2, 2},
        SearchCase{"malformed regex finds nothing", "a(b", "a(", regex, false, 0, -1, -1, 0},
        SearchCase{"non-ASCII text", "äöü Grüße", "grüße", plain, false, 0, -1, 4, 5}),
    [](const ::testing::TestParamInfo<SearchCase> &info) { return "case" + std::to_string(info.index); });

// The x's sit at 2, 6 and 10; a range starting at 3 sees only the last two, so the first x
// survives the replacement.
TEST(TextSearch, FindAllAndReplaceAllStayInsideRange) {
  QString text = QStringLiteral("a x a x a x");
  const TorlTextSearch search(QStringLiteral("x"), {});
  EXPECT_EQ(search.FindAll(text, 3, text.size()).size(), 2);
  EXPECT_EQ(ReplaceAllMatches(text, search, QStringLiteral("yy"), 3, text.size()), 2);
  EXPECT_EQ(text, QStringLiteral("a x a yy a yy"));
}

// Each search resumes after the inserted text, so two a's become four and the loop ends.
TEST(TextSearch, ReplacementContainingPatternDoesNotLoop) {
  QString text = QStringLiteral("aa");
  const TorlTextSearch search(QStringLiteral("a"), {});
  EXPECT_EQ(ReplaceAllMatches(text, search, QStringLiteral("aa"), 0, text.size()), 2);
  EXPECT_EQ(text, QStringLiteral("aaaa"));
}

TEST(TextSearch, WordAt) {
  const QString text = QStringLiteral("uses SysUtils, my_unit;");
  // Position 7 lies inside "SysUtils", which spans 5 to 13.
  EXPECT_EQ(TorlTextSearch::WordAt(text, 7), QStringLiteral("SysUtils"));
  // Position 13 is the comma directly after the word, and it still yields the word.
  EXPECT_EQ(TorlTextSearch::WordAt(text, 13), QStringLiteral("SysUtils")); // just behind it
  // Position 16 is inside "my_unit", and the underscore counts as part of the word.
  EXPECT_EQ(TorlTextSearch::WordAt(text, 16), QStringLiteral("my_unit"));
  // Position 2 is between two spaces, with no word touching it on either side.
  EXPECT_EQ(TorlTextSearch::WordAt(QStringLiteral("a  b"), 2), QString());
}

} // namespace
