#include "compilation/orlLineSplitter.h"

TorlLineSplitter::TorlLineSplitter(QStringConverter::Encoding encoding) : FDecoder(encoding) {}

std::vector<TorlOutputLine> TorlLineSplitter::Feed(const QByteArray &bytes) {
  std::vector<TorlOutputLine> lines;
  Feed(bytes, lines);
  return lines;
}

void TorlLineSplitter::Feed(const QByteArray &bytes, std::vector<TorlOutputLine> &lines) {
  const QString text = FDecoder.decode(bytes);
  const QChar *p = text.constData();
  const QChar *end = p + text.size();
  const QChar *start = p;
  auto takeLine = [this, &lines](const QChar *from, const QChar *to) {
    if (FRest.isEmpty()) {
      lines.push_back({QString(from, to - from), true});
    } else {
      FRest.append(from, to - from);
      lines.push_back({FRest, true});
      FRest.clear();
    }
    FReportedRest = 0;
  };
  auto keep = [this](const QChar *from, const QChar *to) { FRest.append(from, to - from); };

  for (; p != end; ++p) {
    const char16_t c = p->unicode();
    if (c == u'\n') {
      if (FSkipLineFeed) {
        FSkipLineFeed = false;
        start = p + 1;
        continue;
      }
      takeLine(start, p);
      start = p + 1;
    } else if (c == u'\r') {
      takeLine(start, p);
      start = p + 1;
      FSkipLineFeed = true;
    } else if (c == u'\0') {
      keep(start, p);
      start = p + 1;
    } else {
      FSkipLineFeed = false;
    }
  }
  keep(start, end);
  if (FRest.size() > FReportedRest) {
    lines.push_back({FRest, false});
    FReportedRest = FRest.size();
  }
}
