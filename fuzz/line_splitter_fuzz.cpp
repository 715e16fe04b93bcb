// Compiler output cut into reads: however the same bytes are cut, the whole lines are the same and
// hold no line end or NUL; each unfinished report starts with the one before.

#include "FuzzSupport.h"
#include "compilation/orlLineSplitter.h"

namespace {
std::vector<TorlOutputLine> Split(const QByteArray &bytes, const std::vector<qsizetype> &cuts,
                                  qsizetype maxLineLength) {
  TorlLineSplitter splitter(maxLineLength);
  std::vector<TorlOutputLine> lines;
  qsizetype from = 0;
  for (const qsizetype cut : cuts) {
    splitter.Feed(bytes.mid(from, cut - from), lines);
    from = cut;
  }
  splitter.Feed(bytes.mid(from), lines);
  splitter.Finish(lines);
  return lines;
}

QStringList Whole(const std::vector<TorlOutputLine> &lines) {
  QStringList whole;
  for (const TorlOutputLine &line : lines)
    if (line.Complete) whole << line.Text;
  return whole;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  TFuzzInput input(data, size);
  const int cutCount = input.Byte() % 8;
  // A small limit now and then, so that cutting long lines is exercised too.
  const int limitByte = input.Byte();
  const qsizetype limit = limitByte < 64 ? 1 + limitByte : TorlLineSplitter::DefaultMaxLineLength;
  std::vector<uint8_t> steps;
  for (int i = 0; i < cutCount; ++i)
    steps.push_back(input.Byte());
  const QByteArray bytes = input.Rest();

  std::vector<qsizetype> cuts;
  qsizetype at = 0;
  for (const uint8_t step : steps) {
    at = qMin(bytes.size(), at + step);
    cuts.push_back(at);
  }
  const std::vector<TorlOutputLine> inOne = Split(bytes, {}, limit);
  const std::vector<TorlOutputLine> inReads = Split(bytes, cuts, limit);
  std::vector<qsizetype> everyByte;
  for (qsizetype i = 1; i < bytes.size() && i < 512; ++i)
    everyByte.push_back(i);
  const std::vector<TorlOutputLine> byteByByte = Split(bytes, everyByte, limit);

  const QStringList whole = Whole(inOne);
  FUZZ_CHECK(Whole(inReads) == whole,
             FuzzShow(whole) + QStringLiteral(" in reads: ") + FuzzShow(Whole(inReads)));
  FUZZ_CHECK(Whole(byteByByte) == whole,
             FuzzShow(whole) + QStringLiteral(" byte by byte: ") + FuzzShow(Whole(byteByByte)));
  for (const QString &line : whole)
    FUZZ_CHECK(!line.contains(QLatin1Char('\n')) && !line.contains(QLatin1Char('\r')) &&
                   !line.contains(QChar(0)),
               FuzzShow(line));
  // An unfinished rest is shown as far as it has come: each report starts with the one before, and
  // the whole line with the last.
  QString unfinished;
  for (const TorlOutputLine &line : inReads) {
    FUZZ_CHECK(line.Text.startsWith(unfinished),
               FuzzShow(unfinished) + QStringLiteral(" then ") + FuzzShow(line.Text));
    if (!line.Complete)
      FUZZ_CHECK(line.Text.size() > unfinished.size() && !line.Text.contains(QLatin1Char('\n')) &&
                     !line.Text.contains(QLatin1Char('\r')),
                 FuzzShow(line.Text));
    unfinished = line.Complete ? QString() : line.Text;
  }
  return 0;
}
