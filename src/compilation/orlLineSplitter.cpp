#include "compilation/orlLineSplitter.h"

#include "core/orlIniFile.h"

#include <QStringDecoder>

namespace {
// Bytes at the end of text that start a UTF-8 sequence whose other bytes have not arrived yet.
qsizetype IncompleteUtf8Tail(const QByteArray &text) {
  const qsizetype size = text.size();
  for (qsizetype back = 1; back <= 3 && back <= size; ++back) {
    const uchar c = uchar(text.at(size - back));
    if ((c & 0xC0) == 0x80) continue; // a continuation byte: look further back
    const qsizetype needed = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
    return needed > back ? back : 0;
  }
  return 0;
}
} // namespace

QString TorlLineSplitter::DecodeLine(const QByteArray &bytes) {
  QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  QString text = utf8.decode(bytes);
  if (!utf8.hasError()) return text;
  return DecodeWindows1252(bytes);
}

std::vector<TorlOutputLine> TorlLineSplitter::Feed(const QByteArray &bytes) {
  std::vector<TorlOutputLine> lines;
  Feed(bytes, lines);
  return lines;
}

void TorlLineSplitter::Feed(const QByteArray &bytes, std::vector<TorlOutputLine> &lines) {
  const char *p = bytes.constData();
  const char *end = p + bytes.size();
  const char *start = p;
  auto takeLine = [this, &lines](const char *from, const char *to) {
    if (FRest.isEmpty()) {
      lines.push_back({DecodeLine(QByteArray::fromRawData(from, to - from)), true});
    } else {
      FRest.append(from, to - from);
      lines.push_back({DecodeLine(FRest), true});
      FRest.clear();
    }
    FReportedRest = 0;
    FRestText.clear();
    FRestIsUtf8 = true;
  };
  auto keep = [this](const char *from, const char *to) { FRest.append(from, to - from); };

  for (; p != end; ++p) {
    const char c = *p;
    if (c == '\n') {
      if (FSkipLineFeed) {
        FSkipLineFeed = false;
        start = p + 1;
        continue;
      }
      takeLine(start, p);
      start = p + 1;
    } else if (c == '\r') {
      takeLine(start, p);
      start = p + 1;
      FSkipLineFeed = true;
    } else if (c == '\0') {
      keep(start, p);
      start = p + 1;
    } else {
      FSkipLineFeed = false;
    }
  }
  keep(start, end);
  // The unfinished rest is shown without a character whose bytes are still on their way.
  const qsizetype shown = FRest.size() - IncompleteUtf8Tail(FRest);
  if (shown > FReportedRest) {
    // Only the new bytes are decoded, so a long line arriving in many reads costs linear time.
    const QByteArray grown = FRest.mid(FReportedRest, shown - FReportedRest);
    if (FRestIsUtf8) {
      QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
      const QString text = utf8.decode(grown);
      if (utf8.hasError()) {
        FRestIsUtf8 = false;
        FRestText = DecodeWindows1252(FRest.left(shown));
      } else {
        FRestText += text;
      }
    } else {
      FRestText += DecodeWindows1252(grown);
    }
    lines.push_back({FRestText, false});
    FReportedRest = shown;
  }
}

void TorlLineSplitter::Finish(std::vector<TorlOutputLine> &lines) {
  if (!FRest.isEmpty()) lines.push_back({DecodeLine(FRest), true});
  FRest.clear();
  FReportedRest = 0;
  FRestText.clear();
  FRestIsUtf8 = true;
  FSkipLineFeed = false;
}
