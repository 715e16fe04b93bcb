#pragma once
// Turns a child process's output, as it arrives in reads of any size, into lines.

#include <QByteArray>
#include <QString>
#include <vector>

struct TorlOutputLine {
  QString Text;
  // False for the rest of a line whose end has not arrived yet.
  bool Complete = true;
  bool operator==(const TorlOutputLine &other) const = default;
};

// Lines end at CR, LF or CR LF (also when the pair is split across two reads); NUL bytes are
// dropped. The text after the last line end of a read is reported as unfinished, and again each
// time it grows, until its end arrives and it is reported once more as a whole line. Lines are cut
// on bytes (CR and LF never occur inside a UTF-8 sequence) and each whole line is decoded on its
// own: as UTF-8 when it is valid UTF-8, else each byte that is not part of a well-formed UTF-8
// sequence as Windows-1252. So a character split across reads survives, and an invalid byte never
// swallows a byte of the next read.
// A line longer than the limit keeps its first bytes (cut at a character's start) and ends in a
// note of how many bytes were left out: a window lays a line out in time proportional to its length.
class TorlLineSplitter {
public:
  static constexpr qsizetype DefaultMaxLineLength = 20000;
  explicit TorlLineSplitter(qsizetype maxLineLength = DefaultMaxLineLength) : FMaxLineLength(maxLineLength) {}

  // Appends the lines that the bytes complete (and the grown unfinished rest) to lines.
  void Feed(const QByteArray &bytes, std::vector<TorlOutputLine> &lines);
  std::vector<TorlOutputLine> Feed(const QByteArray &bytes);
  // The output has ended: an unfinished rest is appended to lines as a whole line.
  void Finish(std::vector<TorlOutputLine> &lines);

  // One line's bytes as text: UTF-8, and Windows-1252 for the bytes that are not UTF-8.
  static QString DecodeLine(const QByteArray &bytes);

private:
  // The line's first bytes up to the limit into FRest; the others are only counted.
  void Keep(const char *from, const char *to);
  // The text of the finished line in FRest, with the note when bytes were left out.
  QString FinishedLine();

  qsizetype FMaxLineLength;
  qsizetype FDropped = 0; // bytes of the current line past the limit
  QByteArray FRest;
  qsizetype FReportedRest = 0; // bytes of the rest reported as unfinished so far
  QString FRestText;           // those bytes decoded
  bool FRestIsUtf8 = true;
  // The last read ended in CR: an LF at the start of the next one belongs to that line end.
  bool FSkipLineFeed = false;
};
