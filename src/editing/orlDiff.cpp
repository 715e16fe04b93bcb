/*
 * Compares two lists of lines and returns display rows that pair a left line with a right one, or
 * mark it deleted or added. HashLines reduces lines to CRC-32 values. DiffHashes strips the common
 * head and tail, marks lines whose hash never occurs on the other side, and runs TDiffEngine on
 * what remains. The engine writes a changed flag per line; DiffHashes maps these back to the
 * original indexes, then walks both sides in step to build rows.
 */
#include "editing/orlDiff.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <unordered_set>

namespace {

// Linear-space O(ND) comparison (middle snake, divide and conquer) that marks the changed lines of
// both sides. Past a cost limit a split is taken at the furthest-reaching diagonal instead of the
// middle snake, which bounds the time on very different inputs.
class TDiffEngine {
public:
  // Diagonals k = x - y run from minus the size of b to the size of a, with a spare cell each side
  // for the k-1 and k+1 reads; Offset moves them to index 0. E.g. a of 4 and b of 3 gives 10
  // cells, with diagonal -3 at index 1.
  TDiffEngine(const std::vector<std::uint32_t> &a, const std::vector<std::uint32_t> &b)
      : A(a), B(b), ChangedA(a.size(), 0), ChangedB(b.size(), 0) {
    const std::size_t diags = a.size() + b.size() + 3;
    Fd.assign(diags, 0);
    Bd.assign(diags, 0);
    Offset = static_cast<int>(b.size()) + 1;
    // At least 256 rounds, more on large input: 1,000,000 cells give 1000.
    TooExpensive = std::max(256, static_cast<int>(std::sqrt(static_cast<double>(diags))));
  }

  void Run() { CompareSeq(0, static_cast<int>(A.size()), 0, static_cast<int>(B.size())); }

  const std::vector<std::uint32_t> &A;
  const std::vector<std::uint32_t> &B;
  std::vector<char> ChangedA;
  std::vector<char> ChangedB;

private:
  int &F(int d) { return Fd[static_cast<std::size_t>(d + Offset)]; }
  int &Bk(int d) { return Bd[static_cast<std::size_t>(d + Offset)]; }

  void CompareSeq(int xoff, int xlim, int yoff, int ylim) {
    // An explicit stack: the recursion depth can reach the number of differences.
    struct TRange {
      int xoff, xlim, yoff, ylim;
    };
    std::vector<TRange> stack{{xoff, xlim, yoff, ylim}};
    while (!stack.empty()) {
      TRange r = stack.back();
      stack.pop_back();
      // Equal ends are trimmed first, so a range that reaches the search differs at both its first
      // and last lines.
      while (r.xoff < r.xlim && r.yoff < r.ylim && A[r.xoff] == B[r.yoff]) {
        ++r.xoff;
        ++r.yoff;
      }
      while (r.xlim > r.xoff && r.ylim > r.yoff && A[r.xlim - 1] == B[r.ylim - 1]) {
        --r.xlim;
        --r.ylim;
      }
      // With one side empty, every remaining line of the other is an insertion or a deletion.
      if (r.xoff == r.xlim) {
        std::fill(ChangedB.begin() + r.yoff, ChangedB.begin() + r.ylim, 1);
      } else if (r.yoff == r.ylim) {
        std::fill(ChangedA.begin() + r.xoff, ChangedA.begin() + r.xlim, 1);
      } else {
        int xmid, ymid;
        Diag(r.xoff, r.xlim, r.yoff, r.ylim, xmid, ymid);
        stack.push_back({xmid, r.xlim, ymid, r.ylim});
        // Pushed last, the first half is taken next; the two halves do not overlap.
        stack.push_back({r.xoff, xmid, r.yoff, ymid});
      }
    }
  }

  void Diag(int xoff, int xlim, int yoff, int ylim, int &xmid, int &ymid) {
    const int dmin = xoff - ylim, dmax = xlim - yoff;
    // dmin and dmax bound the diagonals inside the box; fmid and bmid pass through its top-left
    // and bottom-right corners.
    const int fmid = xoff - yoff, bmid = xlim - ylim;
    int fmin = fmid, fmax = fmid, bmin = bmid, bmax = bmid;
    // With an odd corner distance the paths first meet in a forward pass, otherwise in a backward
    // one, so only that pass tests for overlap.
    const bool odd = (fmid - bmid) & 1;
    F(fmid) = xoff;
    Bk(bmid) = xlim;
    for (int c = 1;; ++c) {
      // The range grows by one diagonal per side while it stays in the box, with the new outer
      // neighbour set to -1 so it never wins below. At the box edge the range shrinks by one
      // instead, so the visited diagonals keep stepping by two.
      if (fmin > dmin)
        F(--fmin - 1) = -1;
      else
        ++fmin;
      if (fmax < dmax)
        F(++fmax + 1) = -1;
      else
        --fmax;
      for (int d = fmax; d >= fmin; d -= 2) {
        const int tlo = F(d - 1), thi = F(d + 1);
        // Continue from the neighbour that reached further: from d+1 a step down keeps x, from d-1
        // a step right adds one, then follow equal lines.
        int x = tlo >= thi ? tlo + 1 : thi;
        int y = x - d;
        while (x < xlim && y < ylim && A[x] == B[y]) {
          ++x;
          ++y;
        }
        F(d) = x;
        // The forward path on d has reached or passed the backward one, so (x, y) lies on a
        // shortest path and splits the range.
        if (odd && bmin <= d && d <= bmax && Bk(d) <= x) {
          xmid = x;
          ymid = y;
          return;
        }
      }
      if (bmin > dmin)
        Bk(--bmin - 1) = INT_MAX;
      else
        ++bmin;
      if (bmax < dmax)
        Bk(++bmax + 1) = INT_MAX;
      else
        --bmax;
      for (int d = bmax; d >= bmin; d -= 2) {
        const int tlo = Bk(d - 1), thi = Bk(d + 1);
        int x = tlo < thi ? tlo : thi - 1;
        int y = x - d;
        while (x > xoff && y > yoff && A[x - 1] == B[y - 1]) {
          --x;
          --y;
        }
        Bk(d) = x;
        if (!odd && fmin <= d && d <= fmax && x <= F(d)) {
          xmid = x;
          ymid = y;
          return;
        }
      }
      // The split below need not lie on a shortest path.
      if (c >= TooExpensive) {
        // Take the diagonal that got furthest in either direction.
        int fxybest = -1, fxbest = xoff;
        for (int d = fmax; d >= fmin; d -= 2) {
          int x = std::min(F(d), xlim);
          int y = x - d;
          // A forward point past the box is pulled back along its diagonal onto the bottom edge.
          if (ylim < y) {
            x = ylim + d;
            y = ylim;
          }
          if (fxybest < x + y) {
            fxybest = x + y;
            fxbest = x;
          }
        }
        int bxybest = INT_MAX, bxbest = xlim;
        for (int d = bmax; d >= bmin; d -= 2) {
          int x = std::max(xoff, Bk(d));
          int y = x - d;
          if (y < yoff) {
            x = yoff + d;
            y = yoff;
          }
          if (x + y < bxybest) {
            bxybest = x + y;
            bxbest = x;
          }
        }
        // Split at whichever best point lies further from its own starting corner.
        if ((xlim + ylim) - bxybest < fxybest - (xoff + yoff)) {
          xmid = fxbest;
          ymid = fxybest - fxbest;
        } else {
          xmid = bxbest;
          ymid = bxybest - bxbest;
        }
        return;
      }
    }
  }

  std::vector<int> Fd;
  std::vector<int> Bd;
  int Offset = 0;
  int TooExpensive = 1024;
};

} // namespace

std::uint32_t HashLine(const QString &line) {
  const QByteArray bytes = line.toUtf8();
  // The diff compares these 32-bit CRCs of the UTF-8 text, never the text itself.
  return static_cast<std::uint32_t>(crc32(crc32(0L, Z_NULL, 0),
                                          reinterpret_cast<const Bytef *>(bytes.constData()),
                                          static_cast<uInt>(bytes.size())));
}

std::vector<std::uint32_t> HashLines(const QStringList &lines) {
  std::vector<std::uint32_t> hashes;
  hashes.reserve(static_cast<std::size_t>(lines.size()));
  for (const QString &line : lines)
    hashes.push_back(HashLine(line));
  return hashes;
}

std::vector<TorlDiffRow> DiffHashes(const std::vector<std::uint32_t> &left,
                                    const std::vector<std::uint32_t> &right) {
  const int n = static_cast<int>(left.size()), m = static_cast<int>(right.size());
  std::vector<char> changedLeft(left.size(), 0), changedRight(right.size(), 0);

  // Common head and tail need no search.
  int head = 0;
  while (head < n && head < m && left[head] == right[head])
    ++head;
  int tail = 0;
  // Bounded by n-head and m-head, so head and tail never overlap: left a,b against right a,b,b
  // gives head 2 and tail 0.
  while (tail < n - head && tail < m - head && left[n - 1 - tail] == right[m - 1 - tail])
    ++tail;

  // A line that does not occur on the other side at all is changed whatever the alignment; leaving
  // such lines out shrinks the search (two unrelated files cost nothing).
  std::unordered_set<std::uint32_t> inLeft(left.begin() + head, left.end() - tail);
  std::unordered_set<std::uint32_t> inRight(right.begin() + head, right.end() - tail);
  std::vector<std::uint32_t> a, b;
  std::vector<int> mapA, mapB;
  for (int i = head; i < n - tail; ++i) {
    if (inRight.count(left[i])) {
      a.push_back(left[i]);
      mapA.push_back(i);
    } else {
      changedLeft[i] = 1;
    }
  }
  for (int j = head; j < m - tail; ++j) {
    if (inLeft.count(right[j])) {
      b.push_back(right[j]);
      mapB.push_back(j);
    } else {
      changedRight[j] = 1;
    }
  }
  // mapA and mapB carry each engine index back to its original line.
  if (!a.empty() || !b.empty()) {
    TDiffEngine engine(a, b);
    engine.Run();
    for (std::size_t k = 0; k < a.size(); ++k)
      changedLeft[static_cast<std::size_t>(mapA[k])] = engine.ChangedA[k];
    for (std::size_t k = 0; k < b.size(); ++k)
      changedRight[static_cast<std::size_t>(mapB[k])] = engine.ChangedB[k];
  }

  // The unchanged lines of both sides correspond in order; between them, pair the changed ones.
  std::vector<TorlDiffRow> rows;
  rows.reserve(static_cast<std::size_t>(std::max(n, m)));
  int i = 0, j = 0;
  while (i < n || j < m) {
    // Unchanged lines on both sides form one None row and advance together.
    if (i < n && j < m && !changedLeft[i] && !changedRight[j]) {
      rows.push_back({TorlDiffKind::None, i++, j++});
      continue;
    }
    int di = i, dj = j;
    while (di < n && changedLeft[di])
      ++di;
    while (dj < m && changedRight[dj])
      ++dj;
    if (di == i && dj == j) {
      // Only reachable if the two sides' unchanged lines were out of step; show the rest as changed.
      std::fill(changedLeft.begin() + i, changedLeft.end(), 1);
      std::fill(changedRight.begin() + j, changedRight.end(), 1);
      continue;
    }
    // Changed runs pair front to front as Modified, and the surplus is Deleted or Added: three
    // changed left lines against one changed right line give one Modified and two Deleted rows.
    const int paired = std::min(di - i, dj - j);
    for (int k = 0; k < paired; ++k)
      rows.push_back({TorlDiffKind::Modified, i + k, j + k});
    for (int k = i + paired; k < di; ++k)
      rows.push_back({TorlDiffKind::Deleted, k, -1});
    for (int k = j + paired; k < dj; ++k)
      rows.push_back({TorlDiffKind::Added, -1, k});
    i = di;
    j = dj;
  }
  return rows;
}

std::vector<TorlDiffRow> DiffLines(const QStringList &left, const QStringList &right) {
  return DiffHashes(HashLines(left), HashLines(right));
}
