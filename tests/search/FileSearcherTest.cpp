/*
 * Tests TorlFileSearcher, which searches raw file bytes for a plain or regular-expression pattern
 * and reports spans per line. It also tests TorlFileMasks, which matches bare file names against
 * semicolon-separated wildcard masks. Describe flattens a result into one string, so each table
 * case compares a single expected text. The cases feed bytes in several encodings and line-end
 * styles, so line numbers and columns are checked as the editor counts them. Further tests cover
 * cutting long lines, rejected patterns, literal replacement and mask errors.
 */
#include "search/orlFileMasks.h"
#include "search/orlFileSearcher.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {
// Without a size the bytes stop at the first NUL. Pass the size for data that holds NUL bytes,
// such as the UTF-16 and binary cases.
QByteArray B(const char *bytes, int size = -1) {
  return size < 0 ? QByteArray(bytes) : QByteArray(bytes, size);
}

// "line:column:length" per match, columns from 1, and the first hit line's text after '|'.
QString Describe(const TorlFileHits &hits) {
  // A binary file is described only as the word binary, with no spans.
  if (hits.Binary) return QStringLiteral("binary");
  QStringList parts;
  for (const TorlLineHit &line : hits.Lines)
    for (const TorlLineSpan &span : line.Spans)
      parts << QStringLiteral("%1:%2:%3").arg(line.Line).arg(span.Column + 1).arg(span.Length);
  QString text = parts.join(u' ');
  // Only the first hit line's text is appended, after a bar.
  if (!hits.Lines.isEmpty()) text += u'|' + hits.Lines.first().Text;
  return text;
}

// Fields are in the order match case, whole word, regular expression; the regular expression
// defaults to off.
TorlSearchOptions Opt(bool matchCase, bool wholeWord, bool regex = false) {
  return TorlSearchOptions{matchCase, wholeWord, regex};
}
} // namespace

// Every case runs over the bytes as a file holds them, so the encoding detection, the byte-level
// shortcut for ASCII needles and the decoded path all meet the same expectations.
TEST(FileSearcher, FindsHitsAsTheEditorReadsTheFile) {
  struct TCase {
    const char *Name;
    QByteArray Bytes;
    QString Pattern;
    TorlSearchOptions Options;
    QString Expected;
  };
  const QString nil = QStringLiteral("FreeAndNil");
  const std::vector<TCase> cases = {
      {"ascii, lf", B("a\nFreeAndNil(x);\n  freeandnil(y)\n"), nil, Opt(false, false),
       "2:1:10 3:3:10|FreeAndNil(x);"},
      {"case kept", B("a\nFreeAndNil(x);\n  freeandnil(y)\n"), nil, Opt(true, false),
       "2:1:10|FreeAndNil(x);"},
      {"crlf and lone cr count once each", B("x\r\n\r\ny\rFreeAndNil\r\n"), nil, Opt(true, false),
       "4:1:10|FreeAndNil"},
      {"whole word at line ends", B("FreeAndNil\nFreeAndNilX\nxFreeAndNil\n_FreeAndNil FreeAndNil"), nil,
       Opt(true, true), "1:1:10 4:13:10|FreeAndNil"},
      {"whole word against a non-ASCII letter",
       B("\xC3\xA9"
         "FreeAndNil \xC3\xBC"
         "FreeAndNil"),
       nil, Opt(true, true), ""},
      {"whole word against a windows-1252 letter",
       B("\xE9"
         "FreeAndNil"),
       nil, Opt(true, true), ""},
      {"several on one line, not overlapping", B("aaaa"), QStringLiteral("aa"), Opt(true, false),
       "1:1:2 1:3:2|aaaa"},
      {"utf-8 columns count characters", B("{ caf\xC3\xA9 } FreeAndNil"), nil, Opt(true, false),
       "1:10:10|{ café } FreeAndNil"},
      {"utf-8 with mark", B("\xEF\xBB\xBFx FreeAndNil"), nil, Opt(true, false), "1:3:10|x FreeAndNil"},
      {"windows-1252", B("{ \x80 caf\xE9 }\nFreeAndNil"), nil, Opt(true, false), "2:1:10|FreeAndNil"},
      {"windows-1252 needle", B("{ caf\xE9 }\n"), QStringLiteral("CAFÉ"), Opt(false, false),
       "1:3:4|{ café }"},
      {"utf-16 le", B("\xFF\xFEx\0\n\0F\0r\0e\0e\0A\0n\0d\0N\0i\0l\0", 26), nil, Opt(true, false),
       "2:1:10|FreeAndNil"},
      {"utf-16 be", B("\xFE\xFF\0x\0\r\0\n\0N\0i\0l", 14), QStringLiteral("nil"), Opt(false, false),
       "2:1:3|Nil"},
      {"binary skipped", B("FreeAndNil\0\x01\x02", 13), nil, Opt(false, false), "binary"},
      // U+212A folds to 'k' when case is ignored, as in the editor's search.
      {"kelvin sign",
       B("\xE2\x84\xAA"
         "ey"),
       QStringLiteral("key"), Opt(false, false), "1:1:3|\u212Aey"},
      {"regex", B("x := 12;\ny := abc;\nz := 7"), QStringLiteral("\\d+"), Opt(true, false, true),
       "1:6:2 3:6:1|x := 12;"},
      {"regex anchors per line", B("begin\n  begin\nbegin end"), QStringLiteral("^begin"),
       Opt(false, false, true), "1:1:5 3:1:5|begin"},
      {"regex whole word", B("Inc(i); Include(s)"), QStringLiteral("inc\\w*"), Opt(false, true, true),
       "1:1:3 1:9:7|Inc(i); Include(s)"},
      {"regex over a line end shows the part on its line", B("ab\ncd"), QStringLiteral("b\\nc"),
       Opt(true, false, true), "1:2:1|ab"},
      {"no hit", B("nothing here"), nil, Opt(false, false), ""},
      {"empty file", B(""), nil, Opt(false, false), ""},
  };
  for (const TCase &c : cases) {
    // A new searcher for each case, since the pattern and options are fixed at construction.
    const TorlFileSearcher searcher(c.Pattern, c.Options);
    // ASSERT stops at an unusable searcher instead of comparing its empty results.
    ASSERT_TRUE(searcher.IsUsable()) << c.Name;
    EXPECT_EQ(Describe(searcher.SearchBytes(c.Bytes)), c.Expected) << c.Name;
  }
}

TEST(FileSearcher, LongLinesAreShownCutAroundTheFirstHit) {
  QByteArray line(50000, 'x');
  // ' Nil ' is placed at zero-based index 29999, so the word itself starts at column 30000.
  line.replace(29999, 5, " Nil ");
  const TorlFileSearcher searcher(QStringLiteral("nil"), Opt(false, true));
  const TorlFileHits hits = searcher.SearchBytes(line);
  ASSERT_EQ(hits.Lines.size(), 1);
  const TorlLineHit &hit = hits.Lines.first();
  EXPECT_EQ(hit.Spans.first().Column, 30000);
  // The shown text is at most MaxShownLine characters long. TextStart is the column where the cut
  // text begins, so Column minus TextStart indexes the hit inside Text.
  EXPECT_LE(hit.Text.size(), TorlFileSearcher::MaxShownLine);
  EXPECT_EQ(hit.Text.mid(hit.Spans.first().Column - hit.TextStart, 3), QStringLiteral("Nil"));
}

TEST(FileSearcher, RefusesEmptyPatternAndBadExpressionWithAMessage) {
  // An empty pattern is refused.
  EXPECT_FALSE(TorlFileSearcher(QString(), Opt(false, false)).IsUsable());
  const TorlFileSearcher bad(QStringLiteral("(abc"), Opt(false, false, true));
  EXPECT_FALSE(bad.IsUsable());
  EXPECT_TRUE(bad.Error().contains(QStringLiteral("not valid"))) << bad.Error().toStdString();
  // A refused searcher finds nothing rather than failing.
  EXPECT_TRUE(bad.SearchBytes("(abc").Lines.isEmpty());
  // The same text is fine as plain text.
  EXPECT_EQ(TorlFileSearcher(QStringLiteral("(abc"), Opt(false, false)).SearchBytes("x(abc").Lines.size(), 1);
}

TEST(FileSearcher, ReplacesLiterallyWithTheSameMatches) {
  int count = 0;
  const TorlFileSearcher words(QStringLiteral("nil"), Opt(false, true));
  // The replacement is inserted literally: $1 and \0 are not expanded. Whole word skips NilX, case
  // is ignored, and the CRLF survives.
  EXPECT_EQ(words.Replaced(QStringLiteral("Nil; NilX; nil\r\n"), QStringLiteral("$1\\0"), &count),
            QStringLiteral("$1\\0; NilX; $1\\0\r\n"));
  EXPECT_EQ(count, 2);
  const TorlFileSearcher regex(QStringLiteral("a+"), Opt(true, false, true));
  // a+ takes all three a's in one match, so count is 1. The count is overwritten on each call, not
  // added to.
  EXPECT_EQ(regex.Replaced(QStringLiteral("baaab"), QStringLiteral("-"), &count), QStringLiteral("b-b"));
  EXPECT_EQ(count, 1);
}

TEST(FileMasks, MatchesBareFileNames) {
  struct TCase {
    QString Masks, Name;
    bool Matches;
  };
  // DefaultMasks accepts .pas and .inc here but not .pas.bak or .o. Blanks and empty parts between
  // semicolons are ignored. ? stands for exactly one character and [ap] for one of a set. An empty
  // mask list matches every name.
  const std::vector<TCase> cases = {
      {TorlFileMasks::DefaultMasks, "unit1.pas", true},
      {TorlFileMasks::DefaultMasks, "x.inc", true},
      {TorlFileMasks::DefaultMasks, "x.pas.bak", false},
      {TorlFileMasks::DefaultMasks, "x.o", false},
      {" *.pas ; ; ", "a.pas", true},
      {"unit?.p[ap]s", "unit1.pps", true},
      {"unit?.p[ap]s", "unit12.pas", false},
      {"", "anything", true},
      {"*", "Makefile", true},
  };
  for (const TCase &c : cases) {
    const TorlFileMasks masks(c.Masks);
    ASSERT_TRUE(masks.IsValid()) << c.Masks.toStdString();
    EXPECT_EQ(masks.Matches(c.Name), c.Matches) << c.Masks.toStdString() << " " << c.Name.toStdString();
  }
  // A mask with a folder part or an unclosed bracket is invalid. The error quotes that mask, which
  // is the last part after splitting on semicolons.
  for (const char *bad : {"*.pas;src/*.pas", "*.p[as"}) {
    const TorlFileMasks masks(QString::fromLatin1(bad));
    EXPECT_FALSE(masks.IsValid()) << bad;
    EXPECT_TRUE(masks.Error().contains(QString::fromLatin1(bad).split(u';').last()))
        << masks.Error().toStdString();
  }
}
