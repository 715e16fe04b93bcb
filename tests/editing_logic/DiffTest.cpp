#include "editing/orlDiff.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <random>

namespace {

using K = TorlDiffKind;

QStringList L(const char *text) {
  return QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts);
}

std::string Show(const std::vector<TorlDiffRow> &rows) {
  // kind, left index, right index: "=0:0", "+-1:2" (added), "-3:-1" (deleted), "~1:1" (modified)
  std::string s;
  for (const TorlDiffRow &r : rows) {
    const char *kind = r.Kind == K::None ? "=" : r.Kind == K::Added ? "+" : r.Kind == K::Deleted ? "-" : "~";
    s += std::string(kind) + std::to_string(r.LeftIndex) + ":" + std::to_string(r.RightIndex) + " ";
  }
  return s;
}

// The rows are a valid script: each side's lines appear once, in order, and None rows pair equal lines.
void CheckScript(const std::vector<std::uint32_t> &a, const std::vector<std::uint32_t> &b,
                 const std::vector<TorlDiffRow> &rows, int *matches) {
  int nextA = 0, nextB = 0, same = 0;
  for (const TorlDiffRow &r : rows) {
    if (r.Kind != K::Added)
      ASSERT_EQ(r.LeftIndex, nextA++);
    else
      ASSERT_EQ(r.LeftIndex, -1);
    if (r.Kind != K::Deleted)
      ASSERT_EQ(r.RightIndex, nextB++);
    else
      ASSERT_EQ(r.RightIndex, -1);
    if (r.Kind == K::None) {
      ASSERT_EQ(a[static_cast<std::size_t>(r.LeftIndex)], b[static_cast<std::size_t>(r.RightIndex)]);
      ++same;
    }
  }
  ASSERT_EQ(nextA, static_cast<int>(a.size()));
  ASSERT_EQ(nextB, static_cast<int>(b.size()));
  *matches = same;
}

int Lcs(const std::vector<std::uint32_t> &a, const std::vector<std::uint32_t> &b) {
  std::vector<std::vector<int>> t(a.size() + 1, std::vector<int>(b.size() + 1, 0));
  for (std::size_t i = 1; i <= a.size(); ++i)
    for (std::size_t j = 1; j <= b.size(); ++j)
      t[i][j] = a[i - 1] == b[j - 1] ? t[i - 1][j - 1] + 1 : std::max(t[i - 1][j], t[i][j - 1]);
  return t[a.size()][b.size()];
}

} // namespace

TEST(Diff, Rows) {
  struct TCase {
    const char *Left;
    const char *Right;
    const char *Rows;
  };
  const std::vector<TCase> cases = {
      {"", "", ""},
      {"a b c", "a b c", "=0:0 =1:1 =2:2 "},
      {"", "a b c", "+-1:0 +-1:1 +-1:2 "},
      {"a b c", "", "-0:-1 -1:-1 -2:-1 "},
      {"a b c", "a x c", "=0:0 ~1:1 =2:2 "},
      {"a c", "a b c", "=0:0 +-1:1 =1:2 "},
      {"a b c", "a c", "=0:0 -1:-1 =2:1 "},
      // Deletions and additions of one stretch pair up into modified rows, the rest stays.
      {"a b c d", "a x y z d", "=0:0 ~1:1 ~2:2 +-1:3 =3:4 "},
      {"a b c d e", "a x e", "=0:0 ~1:1 -2:-1 -3:-1 =4:2 "},
      {"x a", "a y", "-0:-1 =1:0 +-1:1 "},
      // Case and blanks count.
      {"A", "a", "~0:0 "},
  };
  for (const TCase &c : cases) {
    EXPECT_EQ(Show(DiffLines(L(c.Left), L(c.Right))), c.Rows) << c.Left << " | " << c.Right;
  }
  EXPECT_NE(HashLine(QStringLiteral("a b")), HashLine(QStringLiteral("a  b")));
  EXPECT_EQ(HashLine(QStringLiteral("end.")), HashLine(QStringLiteral("end.")));
}

// Random edits of small files: the script is valid and as short as possible (its unchanged rows are a
// longest common subsequence).
TEST(Diff, RandomEditsGiveShortestScripts) {
  std::mt19937 random(12345);
  for (int round = 0; round < 300; ++round) {
    std::vector<std::uint32_t> a, b;
    const int alphabet = 2 + static_cast<int>(random() % 6);
    const int n = static_cast<int>(random() % 40), m = static_cast<int>(random() % 40);
    for (int i = 0; i < n; ++i)
      a.push_back(random() % static_cast<unsigned>(alphabet));
    for (int i = 0; i < m; ++i)
      b.push_back(random() % static_cast<unsigned>(alphabet));
    int matches = 0;
    CheckScript(a, b, DiffHashes(a, b), &matches);
    ASSERT_EQ(matches, Lcs(a, b)) << "round " << round;
  }
}

// Large inputs with few distinct lines reach the cost limit; the script stays valid.
TEST(Diff, CostlyInputsStayValid) {
  std::mt19937 random(7);
  std::vector<std::uint32_t> a(30000), b(30000);
  for (auto &h : a)
    h = random() % 3;
  for (auto &h : b)
    h = random() % 3;
  int matches = 0;
  CheckScript(a, b, DiffHashes(a, b), &matches);
  EXPECT_GT(matches, 15000);
}
