#pragma once
// Line difference: CRC-32 hashes of the lines, compared with the O(ND) difference algorithm.
// The result is a list of rows as a side-by-side view shows them.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

enum class TorlDiffKind : std::uint8_t { None, Added, Deleted, Modified };

struct TorlDiffRow {
  TorlDiffKind Kind;
  int LeftIndex;  // 0-based line of the left file; -1 for an added row
  int RightIndex; // 0-based line of the right file; -1 for a deleted row
  bool operator==(const TorlDiffRow &) const = default;
};

// CRC-32 (zlib) of the line's UTF-8 text, case and blanks significant.
std::uint32_t HashLine(const QString &line);
std::vector<std::uint32_t> HashLines(const QStringList &lines);

// Compares two hash sequences. Equal lines give None rows; within a changed stretch, deletions and
// additions are paired into Modified rows in order and the rest are Deleted or Added rows.
// Very different inputs are bounded by a cost limit, so the answer may then be a longer (still
// correct) script than the shortest one, but it never takes quadratic time.
std::vector<TorlDiffRow> DiffHashes(const std::vector<std::uint32_t> &left,
                                    const std::vector<std::uint32_t> &right);
// HashLines on both sides, then DiffHashes.
std::vector<TorlDiffRow> DiffLines(const QStringList &left, const QStringList &right);
