#include "editing/orlCodeTemplates.h"

#include <gtest/gtest.h>

namespace {

TorlCodeTemplates PascalTemplates() {
  TorlCodeTemplates t;
  t.SetText(PascalCodeTemplatesText());
  return t;
}

TEST(CodeTemplates, ParsesTheTwentyTwoPascalTemplates) {
  const TorlCodeTemplates t = PascalTemplates();
  ASSERT_EQ(t.Templates().size(), 22);
  EXPECT_EQ(t.Templates().first().Name, QStringLiteral("arrayd"));
  EXPECT_EQ(t.Templates().last().Name, QStringLiteral("witht"));
  const TorlCodeTemplate *ifeb = t.FindTemplate(QStringLiteral("ifeb"));
  ASSERT_NE(ifeb, nullptr);
  EXPECT_EQ(ifeb->Description, QStringLiteral("if then else"));
  // Empty lines inside a body stay; the separating one does not.
  EXPECT_EQ(ifeb->Body, QStringList({"if | then", "begin", "", "end", "else", "begin", "", "end;"}));
  EXPECT_EQ(t.FindTemplate(QStringLiteral("fori"))->Body, QStringList({"for | in  do"}));
}

struct ExpandCase {
  const char *Line;
  int Caret;
  bool Expands;
  const char *Text; // expected line after expansion, "^" marks the caret
};

class ExpandTable : public ::testing::TestWithParam<ExpandCase> {};

TEST_P(ExpandTable, ExpandsTokenBeforeCaret) {
  const ExpandCase &c = GetParam();
  const QString line = QString::fromUtf8(c.Line);
  const auto e = PascalTemplates().Expand(line, c.Caret, QStringLiteral("\n"));
  ASSERT_EQ(e.has_value(), c.Expands) << c.Line;
  if (!e) return;
  QString result = line;
  QString inserted = e->Text;
  inserted.insert(e->CaretOffset, u'^');
  result.replace(e->TokenStart, e->TokenLength, inserted);
  EXPECT_EQ(result, QString::fromUtf8(c.Text)) << c.Line;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExpandTable,
    ::testing::Values(
        // Exact name, ignoring case.
        ExpandCase{"IFS", 3, true, "if ^ then"},
        // Later lines indented to the token's column; the empty line stays empty.
        ExpandCase{"    ifb", 7, true, "    if ^ then\n    begin\n\n    end;"},
        // Unique prefix.
        ExpandCase{"proc", 4, true, "procedure ^();\nbegin\n\nend;"},
        // Ambiguous prefix ("if" begins ifs, ifb, ife, ifeb) and unknown tokens expand nothing.
        ExpandCase{"if", 2, false, ""}, ExpandCase{"  xyz", 5, false, ""}, ExpandCase{"", 0, false, ""},
        ExpandCase{"  x ", 4, false, ""},
        // The token stops at a bracket or dot and ends at the caret.
        ExpandCase{"a(whiles", 8, true, "a(while ^ do"},
        ExpandCase{"self.fors x", 9, true, "self.for ^ :=  to  do x"},
        // The bar inside an indented body line.
        ExpandCase{"  trye", 6, true, "  try\n    ^\n  except\n\n  end;"},
        // A body without a bar leaves the caret at its end ("ife" ends with else).
        ExpandCase{"arrayc", 6, true, "array[0..^] of = ();"}),
    [](const ::testing::TestParamInfo<ExpandCase> &info) { return "case" + std::to_string(info.index); });

TEST(CodeTemplates, CaretAtEndWhenBodyHasNoBar) {
  TorlCodeTemplates t;
  t.SetText(QStringLiteral("[x | no bar]\nfoo\nbar\n"));
  const auto e = t.Expand(QStringLiteral(" x"), 2, QStringLiteral("\r\n"));
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Text, QStringLiteral("foo\r\n bar"));
  EXPECT_EQ(e->CaretOffset, e->Text.size());
}

} // namespace
