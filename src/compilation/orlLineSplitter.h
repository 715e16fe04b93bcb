#pragma once
// Turns a child process's output, as it arrives in reads of any size, into lines.

#include <QString>
#include <QStringDecoder>
#include <vector>

struct TorlOutputLine {
  QString Text;
  // False for the rest of a line whose end has not arrived yet.
  bool Complete = true;
  bool operator==(const TorlOutputLine &other) const = default;
};

// Lines end at CR, LF or CR LF (also when the pair is split across two reads); NUL bytes are
// dropped. The text after the last line end of a read is reported as unfinished, and again each
// time it grows, until its end arrives and it is reported once more as a whole line. Bytes are
// decoded with one stateful decoder, so a character split across reads survives.
class TorlLineSplitter {
public:
  explicit TorlLineSplitter(QStringConverter::Encoding encoding = QStringConverter::System);

  // Appends the lines that the bytes complete (and the grown unfinished rest) to lines.
  void Feed(const QByteArray &bytes, std::vector<TorlOutputLine> &lines);
  std::vector<TorlOutputLine> Feed(const QByteArray &bytes);

private:
  QStringDecoder FDecoder;
  QString FRest;
  qsizetype FReportedRest = 0;
  // The last read ended in CR: an LF at the start of the next one belongs to that line end.
  bool FSkipLineFeed = false;
};
