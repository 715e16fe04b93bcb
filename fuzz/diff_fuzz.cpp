// The line difference: the rows walk both files in order, line by line, equal rows join equal
// lines, and for small inputs no shorter script exists (the equal rows are a longest common
// subsequence).

#include "FuzzSupport.h"
#include "editing/orlDiff.h"

#include <algorithm>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  TFuzzInput input(data, size);
  // Two files separated by a NUL; lines of a byte or more, so small alphabets make many matches.
  const QStringList left = QString::fromLatin1(input.Until('\0')).split(QLatin1Char('\n'));
  const QStringList right = QString::fromLatin1(input.Rest()).split(QLatin1Char('\n'));
  const std::vector<TorlDiffRow> rows = DiffLines(left, right);

  int nextLeft = 0, nextRight = 0, equal = 0;
  for (const TorlDiffRow &row : rows) {
    const bool hasLeft = row.Kind != TorlDiffKind::Added;
    const bool hasRight = row.Kind != TorlDiffKind::Deleted;
    FUZZ_CHECK(hasLeft ? row.LeftIndex == nextLeft : row.LeftIndex == -1,
               QStringLiteral("left index %1, expected %2").arg(row.LeftIndex).arg(nextLeft));
    FUZZ_CHECK(hasRight ? row.RightIndex == nextRight : row.RightIndex == -1,
               QStringLiteral("right index %1, expected %2").arg(row.RightIndex).arg(nextRight));
    if (row.Kind == TorlDiffKind::None) {
      FUZZ_CHECK(HashLine(left.at(row.LeftIndex)) == HashLine(right.at(row.RightIndex)),
                 QStringLiteral("unequal lines joined at %1/%2").arg(row.LeftIndex).arg(row.RightIndex));
      ++equal;
    }
    nextLeft += hasLeft;
    nextRight += hasRight;
  }
  FUZZ_CHECK(nextLeft == left.size() && nextRight == right.size(),
             QStringLiteral("rows cover %1 of %2 and %3 of %4 lines")
                 .arg(nextLeft)
                 .arg(left.size())
                 .arg(nextRight)
                 .arg(right.size()));

  if (left.size() <= 200 && right.size() <= 200) {
    const std::vector<std::uint32_t> a = HashLines(left), b = HashLines(right);
    std::vector<std::vector<int>> lcs(a.size() + 1, std::vector<int>(b.size() + 1, 0));
    for (size_t i = a.size(); i-- > 0;)
      for (size_t j = b.size(); j-- > 0;)
        lcs[i][j] = a[i] == b[j] ? lcs[i + 1][j + 1] + 1 : std::max(lcs[i + 1][j], lcs[i][j + 1]);
    FUZZ_CHECK(equal == lcs[0][0],
               QStringLiteral("%1 equal rows, but %2 lines are common").arg(equal).arg(lcs[0][0]));
  }
  return 0;
}
