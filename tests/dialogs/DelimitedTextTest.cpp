/*
 * Table-driven checks of the semicolon-delimited split and join helpers and of the environment
 * helpers. The environment checks cover POSIX-style and Windows-style reference expansion through
 * an injected lookup, setting process variables, and splitting NAME=value lines. Each failing case
 * streams its input, so the report names the case that failed. Every join case is also split
 * again, so each row list in that table must survive a round trip unchanged.
 */
#include "mainwindow/orlDelimitedText.h"
#include "mainwindow/orlEnvironment.h"

#include <QHash>
#include <gtest/gtest.h>

namespace {

TEST(DelimitedText, SplitsAtTheDelimiterOnlyAndReadsQuotedParts) {
  struct Case {
    QString Text;
    QStringList Rows;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"/usr/lib/fpc;\"/opt/a;b\"", {"/usr/lib/fpc", "/opt/a;b"}},
      {"a b; c", {"a b", " c"}}, // blanks do not separate and stay
      {"a;;b", {"a", "", "b"}},
      {"a;", {"a", ""}},
      {"\"\"", {""}},
      {"\"say \"\"hi\"\"\";x", {"say \"hi\"", "x"}},
      {"\"ab\"cd;e", {"abcd", "e"}}, // text after the closing quote belongs to the row
      {"\"open;end", {"open;end"}},  // a missing closing quote takes the rest
      {";", {"", ""}},
  };
  // An empty text gives no rows, while a lone semicolon gives two empty rows. Quotes around a row
  // are removed, and a doubled quote inside one becomes a single quote.
  for (const Case &c : cases)
    EXPECT_EQ(SplitDelimitedText(c.Text), c.Rows) << c.Text.toStdString();
}

TEST(DelimitedText, JoinsWithQuotesWhereNeededAndReadsBackTheSameRows) {
  struct Case {
    QStringList Rows;
    QString Text;
  } cases[] = {
      {{}, ""},
      {{""}, "\"\""},
      {{"/usr/lib/fpc", "/opt/a;b"}, "/usr/lib/fpc;\"/opt/a;b\""},
      {{"say \"hi\""}, "\"say \"\"hi\"\"\""},
      {{"a", "", "b"}, "a;;b"},
      {{"a b", " c"}, "a b; c"},
  };
  for (const Case &c : cases) {
    // In these cases, only rows that hold the delimiter or a quote, or are empty, are written
    // quoted. A row with blanks is written bare.
    EXPECT_EQ(JoinDelimitedText(c.Rows), c.Text) << c.Text.toStdString();
    EXPECT_EQ(SplitDelimitedText(c.Text), c.Rows) << c.Text.toStdString();
  }
}

TEST(Environment, ExpandsPosixReferencesAndLeavesOthersAlone) {
  const QHash<QString, QString> vars{{"HOME", "/home/u"}, {"A_1", "x"}, {"EMPTY", ""}};
  // The lookup returns nullopt for unknown names, which is distinct from the empty value of EMPTY.
  // So an unset reference stays as written, while a reference to an empty value is removed.
  const TorlEnvironmentLookup lookup = [&vars](const QString &name) -> std::optional<QString> {
    if (!vars.contains(name)) return std::nullopt;
    return vars.value(name);
  };
  struct Case {
    QString In;
    QString Out;
  } cases[] = {
      {"$HOME/bin", "/home/u/bin"},
      {"${HOME}bin", "/home/ubin"},
      {"$A_1$A_1", "xx"},
      {"[$EMPTY]", "[]"},
      {"$UNSET and ${UNSET}", "$UNSET and ${UNSET}"},
      {"$ 5$ $1 ${HOME", "$ 5$ $1 ${HOME"},
      {"${}", "${}"},
      {"%HOME%", "%HOME%"},
      {"$HOMEX", "$HOMEX"}, // the longest name counts
      {"$", "$"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(ExpandPosixReferences(c.In, lookup), c.Out) << c.In.toStdString();
  // One pass: a value holding a reference is not expanded again.
  const TorlEnvironmentLookup nested = [](const QString &name) -> std::optional<QString> {
    if (name == "A") return QString("$B");
    // Every name other than A yields b, so a second expansion pass would turn $B into b.
    return QString("b");
  };
  EXPECT_EQ(ExpandPosixReferences("$A", nested), "$B");
}

TEST(Environment, ExpandsWindowsReferencesWithoutCase) {
  const TorlEnvironmentLookup lookup = [](const QString &name) -> std::optional<QString> {
    // The lookup compares names case-insensitively, so both %WINDIR% and %windir% resolve here.
    if (name.compare("windir", Qt::CaseInsensitive) == 0) return QString("C:\\Windows");
    return std::nullopt;
  };
  EXPECT_EQ(ExpandWindowsReferences("%WINDIR%\\x;%windir%", lookup), "C:\\Windows\\x;C:\\Windows");
  EXPECT_EQ(ExpandWindowsReferences("%NOPE%%windir%", lookup), "%NOPE%C:\\Windows");
  // A lone percent sign and an empty %% pair are both left as they are.
  EXPECT_EQ(ExpandWindowsReferences("100% sure", lookup), "100% sure");
  EXPECT_EQ(ExpandWindowsReferences("%%", lookup), "%%");
}

TEST(Environment, ProcessLinesSetAndNameValueParts) {
  // The value contains = and $ to show that it is stored literally, with no expansion or
  // splitting.
  ASSERT_TRUE(SetProcessEnvironmentVariable("QUORVEL_TEST_VAR", "a=b $c"));
  EXPECT_TRUE(ProcessEnvironmentLines().contains("QUORVEL_TEST_VAR=a=b $c"));
  EXPECT_EQ(qEnvironmentVariable("QUORVEL_TEST_VAR"), "a=b $c");
  // An empty name and a name containing = are both refused.
  EXPECT_FALSE(SetProcessEnvironmentVariable("", "x"));
  EXPECT_FALSE(SetProcessEnvironmentVariable("A=B", "x"));
  EXPECT_EQ(EnvironmentLineName("A=b=c"), "A");
  EXPECT_EQ(EnvironmentLineValue("A=b=c"), "b=c");
  // For a line that starts with =, the name is the empty text before that first =.
  EXPECT_EQ(EnvironmentLineName("=C:=C:\\"), "");
  EXPECT_EQ(EnvironmentLineValue("NOVALUE"), "");
  // The variable is removed so later tests start without it.
  qunsetenv("QUORVEL_TEST_VAR");
}

} // namespace
