#include "compilation/orlLineSplitter.h"

#include "core/orlIniFile.h"

#include <QStringDecoder>

#include <algorithm>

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

// The length of the well-formed UTF-8 sequence at p (no overlong forms, no surrogates, nothing
// past U+10FFFF), or 0.
int Utf8SequenceLength(const uchar *p, const uchar *end) {
  const uchar c = p[0];
  int length = 0;
  uchar low = 0x80, high = 0xBF; // the allowed range of the second byte
  if (c >= 0xC2 && c <= 0xDF) {
    length = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    length = 3;
    if (c == 0xE0) low = 0xA0;
    if (c == 0xED) high = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    length = 4;
    if (c == 0xF0) low = 0x90;
    if (c == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (end - p < length || p[1] < low || p[1] > high) return 0;
  for (int i = 2; i < length; ++i)
    if ((p[i] & 0xC0) != 0x80) return 0;
  return length;
}
} // namespace

QString TorlLineSplitter::DecodeLine(const QByteArray &bytes) {
  QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  QString text = utf8.decode(bytes);
  if (!utf8.hasError()) return text;
  // Not UTF-8 as a whole: each byte outside a well-formed sequence is a Windows-1252 character. A
  // line that is all legacy text reads as Windows-1252, and a UTF-8 file name in a line whose message
  // quotes legacy bytes keeps its name.
  text.clear();
  const uchar *p = reinterpret_cast<const uchar *>(bytes.constData());
  const uchar *end = p + bytes.size();
  const uchar *run = p; // start of the bytes not yet decoded
  while (p < end) {
    if (*p < 0x80) {
      ++p;
      continue;
    }
    const int length = Utf8SequenceLength(p, end);
    if (length > 0) {
      p += length;
      continue;
    }
    text += QString::fromUtf8(reinterpret_cast<const char *>(run), p - run);
    text += DecodeWindows1252(QByteArray(reinterpret_cast<const char *>(p), 1));
    run = ++p;
  }
  text += QString::fromUtf8(reinterpret_cast<const char *>(run), end - run);
  return text;
}

std::vector<TorlOutputLine> TorlLineSplitter::Feed(const QByteArray &bytes) {
  std::vector<TorlOutputLine> lines;
  Feed(bytes, lines);
  return lines;
}

void TorlLineSplitter::Keep(const char *from, const char *to) {
  const qsizetype room = std::max<qsizetype>(0, FMaxLineLength - FRest.size());
  const qsizetype kept = std::min<qsizetype>(room, to - from);
  FRest.append(from, kept);
  FDropped += (to - from) - kept;
}

QString TorlLineSplitter::FinishedLine() {
  if (FDropped == 0) return DecodeLine(FRest);
  // A character cut in two by the limit goes with the bytes left out.
  const qsizetype tail = IncompleteUtf8Tail(FRest);
  return DecodeLine(FRest.left(FRest.size() - tail)) +
         QStringLiteral(" \u2026 [line cut: %1 more bytes]").arg(FDropped + tail);
}

void TorlLineSplitter::Feed(const QByteArray &bytes, std::vector<TorlOutputLine> &lines) {
  const char *p = bytes.constData();
  const char *end = p + bytes.size();
  const char *start = p;
  auto takeLine = [this, &lines](const char *from, const char *to) {
    if (FRest.isEmpty() && to - from <= FMaxLineLength) {
      lines.push_back({DecodeLine(QByteArray::fromRawData(from, to - from)), true});
    } else {
      Keep(from, to);
      lines.push_back({FinishedLine(), true});
      FRest.clear();
    }
    FDropped = 0;
    FReportedRest = 0;
    FRestText.clear();
    FRestIsUtf8 = true;
  };
  auto keep = [this](const char *from, const char *to) { Keep(from, to); };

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
        FRestText = DecodeLine(FRest.left(shown));
      } else {
        FRestText += text;
      }
    } else {
      FRestText += DecodeLine(grown); // starts where a character or a stray byte ended
    }
    lines.push_back({FRestText, false});
    FReportedRest = shown;
  }
}

void TorlLineSplitter::Finish(std::vector<TorlOutputLine> &lines) {
  if (!FRest.isEmpty()) lines.push_back({FinishedLine(), true});
  FRest.clear();
  FDropped = 0;
  FReportedRest = 0;
  FRestText.clear();
  FRestIsUtf8 = true;
  FSkipLineFeed = false;
}
