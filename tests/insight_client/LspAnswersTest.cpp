// The server's answers as the editor shows them: completion entries and a signature cut around its
// active parameter.

#include "insight/orlLspAnswers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

QJsonValue Json(const char *text) {
  const QJsonDocument d = QJsonDocument::fromJson(text);
  return d.isArray() ? QJsonValue(d.array()) : QJsonValue(d.object());
}

TEST(LspAnswers, CompletionEntriesAreSortedWithOverloadsTakenTogether) {
  for (const char *result :
       {R"j({"items":[{"label":"b","kind":3},{"label":"IntToStr","kind":3,"detail":"first"},{"label":"A"},
                     {"label":"IntToStr","kind":3,"detail":"second"},{"label":"IntToStr","kind":6},{"kind":6}]})j",
        R"j([{"label":"b","kind":3},{"label":"IntToStr","kind":3,"detail":"first"},{"label":"A"},
            {"label":"IntToStr","kind":3,"detail":"second"},{"label":"IntToStr","kind":6},{"label":""}])j"}) {
    const QList<TorlCompletionEntry> entries = OrlLspAnswers::CompletionEntries(Json(result));
    QStringList labels;
    for (const TorlCompletionEntry &e : entries)
      labels << e.Label;
    EXPECT_EQ(labels, (QStringList{"A", "b", "IntToStr", "IntToStr"})) << result;
    ASSERT_EQ(entries.size(), 4);
    // The first declaration stands for its overloads; another kind of the same name stays apart.
    EXPECT_EQ(entries[2].Detail, QStringLiteral("first"));
    EXPECT_EQ(entries[2].Overloads, 1);
    EXPECT_EQ(entries[3].Kind, 6);
    EXPECT_EQ(entries[3].Overloads, 0);
  }
  EXPECT_TRUE(OrlLspAnswers::CompletionEntries(QJsonValue(QJsonValue::Null)).isEmpty());
}

TEST(LspAnswers, SignatureIsCutAroundTheActiveParameter) {
  const struct {
    const char *signature;
    int active;
    QString before, parameter, after;
  } cases[] = {
      {R"j({"label":"f(a: Integer; b: string)","parameters":[{"label":"a: Integer"},{"label":"b: string"}]})j",
       1, "f(a: Integer; ", "b: string", ")"},
      {R"j({"label":"f(a: Integer; b: string)","parameters":[{"label":[2,12]},{"label":[14,23]}]})j", 0, "f(",
       "a: Integer", "; b: string)"},
      // The signature's own active parameter wins over the answer's.
      {R"j({"label":"f(a; b)","parameters":[{"label":"a"},{"label":"b"}],"activeParameter":0})j", 1, "f(",
       "a", "; b)"},
      // Nothing to mark: past the parameters, offsets outside the label, a name not in it.
      {R"j({"label":"f(a)","parameters":[{"label":"a"}]})j", 3, "f(a)", "", ""},
      {R"j({"label":"f(a)","parameters":[{"label":[2,40]}]})j", 0, "f(a)", "", ""},
      {R"j({"label":"f(a)","parameters":[{"label":[3,2]}]})j", 0, "f(a)", "", ""},
      {R"j({"label":"f(a)","parameters":[{"label":"zz"}]})j", 0, "f(a)", "", ""},
      {R"j({"parameters":[{"label":"a"}]})j", 0, "", "", ""},
  };
  for (const auto &c : cases) {
    const TorlSignatureParts parts = OrlLspAnswers::SignatureParts(Json(c.signature), c.active);
    EXPECT_EQ(parts.Before, c.before) << c.signature;
    EXPECT_EQ(parts.Parameter, c.parameter) << c.signature;
    EXPECT_EQ(parts.After, c.after) << c.signature;
  }
}

} // namespace
