/*
 * Detects how a text file's bytes are encoded, converts between bytes and QString in each
 * supported encoding, and finds and rewrites line endings. Loading runs through
 * DetectTextEncoding, DecodeText and DominantLineEnding; saving runs through FirstUnencodable,
 * EncodeText and SaveFileBytes, so a text that cannot be written raises an error before the file
 * is touched. DetectTextProblem decodes or scans the same bytes again to report NUL bytes, mixed
 * 8-bit and UTF-8 content, or UTF-16 that does not survive a round trip. Windows-1252 uses the
 * single Cp1252High table both ways, so DecodeAnsi, EncodeAnsi and FirstUnencodable all agree on
 * which characters exist.
 */
#include "editing/orlTextFileEncoding.h"

#include "core/orlException.h"
#include "core/orlFiles.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Windows-1252 0x80..0x9F; the five undefined bytes keep their Latin-1 meaning (U+0081 etc.), as the
// platform's own conversion does.
constexpr char16_t Cp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                     0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The index of the first byte at or after i that is not ASCII, or n. Source files are mostly ASCII,
// so this looks at 32 bytes, then eight, at a time.
qsizetype SkipAscii(const unsigned char *s, qsizetype i, qsizetype n) {
  // A mask of each byte's top bit: a word ANDed with it is non-zero exactly when one of its eight
  // bytes is 0x80 or above.
  constexpr std::uint64_t highBits = 0x8080808080808080ULL;
  for (; i + 32 <= n; i += 32) {
    std::uint64_t words[4];
    // memcpy reads the bytes without an unaligned or type-punned load; on a hit the loop breaks
    // with i still at the block's start, and the narrower loops below find the byte.
    std::memcpy(words, s + i, 32);
    if ((words[0] | words[1] | words[2] | words[3]) & highBits) break;
  }
  for (; i + 8 <= n; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, s + i, 8);
    if (word & highBits) break;
  }
  // Finds the exact byte, and also covers the last fewer than eight bytes.
  while (i < n && s[i] < 0x80)
    ++i;
  return i;
}

bool StartsWith(const QByteArray &data, std::initializer_list<unsigned char> bom) {
  if (data.size() < static_cast<qsizetype>(bom.size())) return false;
  qsizetype i = 0;
  for (unsigned char b : bom)
    if (static_cast<unsigned char>(data[i++]) != b) return false;
  return true;
}

// Whether data is valid UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF); multiByte
// tells whether any non-ASCII sequence was seen.
bool IsValidUtf8(const QByteArray &data, bool &multiByte) {
  multiByte = false;
  const auto *s = reinterpret_cast<const unsigned char *>(data.constData());
  const qsizetype n = data.size();
  qsizetype i = 0;
  while (i < n) {
    i = SkipAscii(s, i, n);
    if (i >= n) break;
    const unsigned char c = s[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    int extra;
    char32_t cp;
    // C0 and C1 could only start overlong two-byte forms and F5 or above only values past
    // U+10FFFF, so those lead bytes fall to the final else.
    if (c >= 0xC2 && c <= 0xDF) {
      extra = 1;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    // A sequence cut off by the end of data fails: with n = 2, i = 0 and a three-byte lead, 0 + 2
    // >= 2 returns false.
    if (i + extra >= n) return false;
    for (int k = 1; k <= extra; ++k) {
      const unsigned char cc = s[i + k];
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong three- and four-byte forms, surrogates and values past U+10FFFF fail; two-byte
    // overlongs are already ruled out by the lead range.
    if ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
        (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
      return false;
    multiByte = true;
    i += extra + 1;
  }
  return true;
}

} // namespace

TorlTextEncoding DetectTextEncoding(const QByteArray &data) {
  if (StartsWith(data, {0xEF, 0xBB, 0xBF})) return TorlTextEncoding::Utf8Bom;
  if (StartsWith(data, {0xFF, 0xFE})) return TorlTextEncoding::Utf16LE;
  if (StartsWith(data, {0xFE, 0xFF})) return TorlTextEncoding::Utf16BE;
  // The whole file must be valid: decoding a file as UTF-8 that has a stray 8-bit byte further on
  // would turn that byte into a replacement character and lose it on the next save.
  bool multiByte = false;
  // Pure ASCII, like empty data, is valid but has no multi-byte sequence, so it falls through to
  // Ansi.
  if (IsValidUtf8(data, multiByte) && multiByte) return TorlTextEncoding::Utf8;
  return TorlTextEncoding::Ansi;
}

QString DecodeAnsi(const QByteArray &data) {
  // One UTF-16 unit per byte, so the text has exactly as many units as data has bytes.
  QString text(data.size(), Qt::Uninitialized);
  QChar *out = text.data();
  for (qsizetype i = 0; i < data.size(); ++i) {
    const auto b = static_cast<unsigned char>(data[i]);
    out[i] = (b >= 0x80 && b <= 0x9F) ? QChar(Cp1252High[b - 0x80]) : QChar(b);
  }
  return text;
}

QByteArray EncodeAnsi(const QString &text) {
  QByteArray bytes(text.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t u = text[i].unicode();
    // Characters with no Windows-1252 byte become '?', one per UTF-16 unit; SaveTextFile refuses
    // such text before this is reached.
    char b = '?';
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
      b = static_cast<char>(u);
    } else {
      for (int k = 0; k < 32; ++k)
        if (Cp1252High[k] == u) {
          b = static_cast<char>(0x80 + k);
          break;
        }
    }
    bytes[i] = b;
  }
  return bytes;
}

namespace {
// The editor holds UTF-8, which cannot hold an unpaired surrogate: it reads as U+FFFD (and the file
// is reported as InvalidUnicode, so that nothing writes the changed text back unasked).
QString Sanitized(QString text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    // A valid pair is stepped over whole; a high surrogate at the end or without a low one, and a
    // lone low surrogate, are replaced.
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
      ++i;
    else if (c.isSurrogate())
      text[i] = QChar::ReplacementCharacter;
  }
  return text;
}
} // namespace

QString DecodeText(const QByteArray &data, TorlTextEncoding encoding) {
  switch (encoding) {
  case TorlTextEncoding::Ansi:
    return DecodeAnsi(data);
  case TorlTextEncoding::Utf8:
    return QString::fromUtf8(data);
  case TorlTextEncoding::Utf8Bom: {
    // A second mark is text: the decoder is told not to drop it.
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    // Exactly one leading mark is stripped; ConvertInitialBom keeps any further one as text.
    return Sanitized(decoder.decode(StartsWith(data, {0xEF, 0xBB, 0xBF}) ? data.mid(3) : data));
  }
  case TorlTextEncoding::Utf16LE:
  case TorlTextEncoding::Utf16BE: {
    const bool le = encoding == TorlTextEncoding::Utf16LE;
    // The mark is optional here: data without it is decoded whole.
    QByteArray body = StartsWith(data, le ? std::initializer_list<unsigned char>{0xFF, 0xFE}
                                          : std::initializer_list<unsigned char>{0xFE, 0xFF})
                          ? data.mid(2)
                          : data;
    QStringDecoder decoder(le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    return Sanitized(decoder.decode(body));
  }
  }
  return QString();
}

TorlTextEncoding FileEncoding(const QByteArray &data) {
  // Plain ASCII (most sources) is UTF-8 after one pass; a byte-order mark is never ASCII.
  if (IsAsciiText(data)) return TorlTextEncoding::Utf8;
  return DetectTextEncoding(data);
}

QString EncodingName(TorlTextEncoding encoding) {
  switch (encoding) {
  case TorlTextEncoding::Ansi:
    return QStringLiteral("Windows-1252");
  case TorlTextEncoding::Utf8:
    return QStringLiteral("UTF-8");
  case TorlTextEncoding::Utf8Bom:
    return QStringLiteral("UTF-8 with byte-order mark");
  case TorlTextEncoding::Utf16LE:
    return QStringLiteral("UTF-16 LE");
  case TorlTextEncoding::Utf16BE:
    return QStringLiteral("UTF-16 BE");
  }
  return QString();
}

namespace {
// Whether data holds at least one well-formed multi-byte UTF-8 sequence (among whatever else).
bool HasUtf8Sequence(const QByteArray &data) {
  const auto *s = reinterpret_cast<const unsigned char *>(data.constData());
  const qsizetype n = data.size();
  // Each non-ASCII byte is tried as the start of a sequence. For "A\xC3\xA9" the loop starts at i
  // = 1, and the two-byte window is valid and multi-byte, so it answers true.
  for (qsizetype i = SkipAscii(s, 0, n); i < n; i = SkipAscii(s, i + 1, n)) {
    bool multiByte = false;
    // The longest sequence is four bytes; a window of them decides for the sequence starting at i.
    for (qsizetype length = 2; length <= 4 && i + length <= n; ++length)
      if (IsValidUtf8(QByteArray::fromRawData(data.constData() + i, length), multiByte) && multiByte)
        return true;
  }
  return false;
}
} // namespace

TorlTextProblem DetectTextProblem(const QByteArray &data, TorlTextEncoding encoding) {
  switch (encoding) {
  case TorlTextEncoding::Utf16LE:
  case TorlTextEncoding::Utf16BE:
    // Any change made by the decode-encode round trip reports InvalidUnicode, such as an unpaired
    // surrogate turned into U+FFFD, an odd trailing byte, or a missing mark, since EncodeText
    // always writes one.
    return EncodeText(DecodeText(data, encoding), encoding) == data ? TorlTextProblem::None
                                                                    : TorlTextProblem::InvalidUnicode;
  case TorlTextEncoding::Utf8Bom: {
    // A NUL byte counts as binary before validity is looked at.
    if (data.contains('\0')) return TorlTextProblem::Binary;
    bool multiByte = false;
    // The first three bytes are taken to be the mark that made the encoding Utf8Bom.
    return IsValidUtf8(data.mid(3), multiByte) ? TorlTextProblem::None : TorlTextProblem::MixedEncoding;
  }
  case TorlTextEncoding::Utf8:
  case TorlTextEncoding::Ansi:
    if (data.contains('\0')) return TorlTextProblem::Binary;
    // Valid UTF-8 is detected as such; ANSI holding UTF-8 sequences is a mixture.
    return encoding == TorlTextEncoding::Ansi && HasUtf8Sequence(data) ? TorlTextProblem::MixedEncoding
                                                                       : TorlTextProblem::None;
  }
  return TorlTextProblem::None;
}

qsizetype FirstUnencodable(const QString &text, TorlTextEncoding encoding) {
  const qsizetype n = text.size();
  if (encoding == TorlTextEncoding::Ansi) {
    for (qsizetype i = 0; i < n; ++i) {
      const char16_t u = text[i].unicode();
      // Passes the same ranges EncodeAnsi writes as single bytes unchanged; the rest must be in
      // Cp1252High.
      if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) continue;
      if (std::find(std::begin(Cp1252High), std::end(Cp1252High), u) == std::end(Cp1252High)) return i;
    }
    return -1;
  }
  // Every Unicode encoding holds every character, but no unpaired surrogate.
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text.at(i);
    // Surrogates pair exactly as in Sanitized, so the first unpaired one is the first character
    // the encoders cannot round-trip.
    if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate())
      ++i;
    else if (c.isSurrogate())
      return i;
  }
  return -1;
}

QByteArray EncodeText(const QString &text, TorlTextEncoding encoding) {
  switch (encoding) {
  case TorlTextEncoding::Ansi:
    return EncodeAnsi(text);
  case TorlTextEncoding::Utf8:
    return text.toUtf8();
  case TorlTextEncoding::Utf8Bom:
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
  case TorlTextEncoding::Utf16LE:
  case TorlTextEncoding::Utf16BE: {
    const bool le = encoding == TorlTextEncoding::Utf16LE;
    // Two bytes per UTF-16 unit plus two for the mark: "ab" gives six bytes.
    QByteArray bytes(2 * (text.size() + 1), Qt::Uninitialized);
    bytes[0] = le ? '\xFF' : '\xFE';
    bytes[1] = le ? '\xFE' : '\xFF';
    for (qsizetype i = 0; i < text.size(); ++i) {
      const char16_t u = text[i].unicode();
      // le puts the low byte first, otherwise the high byte.
      bytes[2 + 2 * i + (le ? 0 : 1)] = static_cast<char>(u & 0xFF);
      bytes[2 + 2 * i + (le ? 1 : 0)] = static_cast<char>(u >> 8);
    }
    return bytes;
  }
  }
  return QByteArray();
}

TorlLineEnding NativeLineEnding() {
#ifdef Q_OS_WIN
  return TorlLineEnding::CrLf;
#else
  return TorlLineEnding::Lf;
#endif
}

namespace {

TorlLineEnding LineEndingByCounts(qsizetype crlf, qsizetype lf, qsizetype cr) {
  // Text without any line break takes the platform's line ending.
  if (crlf == 0 && lf == 0 && cr == 0) return NativeLineEnding();
  // Ties go to CrLf, then to Lf over Cr: three CrLf and three Lf give CrLf.
  if (crlf >= lf && crlf >= cr) return TorlLineEnding::CrLf;
  return lf >= cr ? TorlLineEnding::Lf : TorlLineEnding::Cr;
}

template <typename TChar> TorlLineEnding DominantLineEndingOf(const TChar *s, qsizetype n) {
  qsizetype crlf = 0, lf = 0, cr = 0;
  for (qsizetype i = 0; i < n; ++i) {
    if (s[i] == TChar('\r')) {
      // A CR LF pair counts once, as crlf, and its LF is skipped so it is not also counted as lf.
      if (i + 1 < n && s[i + 1] == TChar('\n')) {
        ++crlf;
        ++i;
      } else {
        ++cr;
      }
    } else if (s[i] == TChar('\n')) {
      ++lf;
    }
  }
  return LineEndingByCounts(crlf, lf, cr);
}

} // namespace

TorlLineEnding DominantLineEnding(const QString &text) {
  return DominantLineEndingOf(text.utf16(), text.size());
}

// A large file is scanned with memchr, which is many times faster than a byte loop.
TorlLineEnding DominantLineEnding(const QByteArray &bytes) {
  const char *s = bytes.constData();
  const char *end = s + bytes.size();
  qsizetype crlf = 0, lf = 0, cr = 0;
  // Each LF is counted as crlf when a CR comes just before it, otherwise as lf.
  for (const char *p = s; (p = static_cast<const char *>(std::memchr(p, '\n', end - p))); ++p)
    ++(p > s && p[-1] == '\r' ? crlf : lf);
  // Every CR is counted, those of CR LF pairs included, so crlf is subtracted below: "a\r\nb\rc"
  // gives crlf 1, cr 2 - 1 = 1.
  for (const char *p = s; (p = static_cast<const char *>(std::memchr(p, '\r', end - p))); ++p)
    ++cr;
  return LineEndingByCounts(crlf, lf, cr - crlf);
}

bool IsAsciiText(const QByteArray &bytes) {
  const auto *s = reinterpret_cast<const unsigned char *>(bytes.constData());
  return SkipAscii(s, 0, bytes.size()) == bytes.size();
}

const char *LineEndingText(TorlLineEnding lineEnding) {
  switch (lineEnding) {
  case TorlLineEnding::CrLf:
    return "\r\n";
  case TorlLineEnding::Lf:
    return "\n";
  case TorlLineEnding::Cr:
    return "\r";
  }
  return "\r\n";
}

QString NormalizeLineEndings(const QString &text, TorlLineEnding lineEnding) {
  const QString eol = QString::fromLatin1(LineEndingText(lineEnding));
  QString result;
  // Reserves some room for growth when single-unit breaks become CR LF.
  result.reserve(text.size() + text.size() / 32);
  const QChar *s = text.constData();
  const qsizetype n = text.size();
  qsizetype runStart = 0;
  for (qsizetype i = 0; i < n; ++i) {
    if (s[i] != u'\r' && s[i] != u'\n') continue;
    result.append(s + runStart, i - runStart);
    result.append(eol);
    // A CR LF pair becomes one eol, as does a lone CR or LF: "a\rb\r\nc" with Lf gives "a\nb\nc".
    if (s[i] == u'\r' && i + 1 < n && s[i + 1] == u'\n') ++i;
    runStart = i + 1;
  }
  result.append(s + runStart, n - runStart);
  return result;
}

QStringList SplitLines(const QString &text) {
  QStringList lines;
  const QChar *s = text.constData();
  const qsizetype n = text.size();
  qsizetype start = 0;
  for (qsizetype i = 0; i < n; ++i) {
    if (s[i] != u'\r' && s[i] != u'\n') continue;
    lines.append(QString(s + start, i - start));
    if (s[i] == u'\r' && i + 1 < n && s[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  // A final line break adds no empty last line: "a\n" gives ["a"], "a\n\nb" gives ["a", "", "b"],
  // and empty text gives no lines.
  if (start < n) lines.append(QString(s + start, n - start));
  return lines;
}

TorlTextFileContent LoadTextFile(const QString &fileName) {
  const QByteArray data = ReadFileBytes(fileName, MaxTextFileSize);
  TorlTextFileContent content;
  // DetectTextEncoding, not FileEncoding, is used here, so a pure ASCII file loads as Ansi.
  content.Encoding = DetectTextEncoding(data);
  content.Text = DecodeText(data, content.Encoding);
  // Counted on the decoded text, so UTF-16 line breaks are found too.
  content.LineEnding = DominantLineEnding(content.Text);
  return content;
}

void SaveFileBytes(const QString &fileName, const QByteArray &bytes) {
  // Replacing the file through a new one would get past a write-protected file; refuse as a plain
  // write would.
  const QFileInfo info(fileName);
  // Checked up front because QSaveFile writes a new file and then replaces the old one.
  if (info.exists() && !info.isWritable())
    throw EFileError(QStringLiteral("Cannot write file \"%1\". The file is write protected.").arg(fileName));
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly))
    throw EFileError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, file.errorString()));
  // A short write or a failed commit throws; QSaveFile then discards its new file, leaving any
  // existing one as it was.
  if (file.write(bytes) != bytes.size() || !file.commit())
    throw EFileError(QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, file.errorString()));
}

QString UnencodableMessage(const QString &fileName, const QString &text, qsizetype index,
                           TorlTextEncoding encoding) {
  // The line number is one more than the count of LF characters before index.
  const qsizetype line = QStringView(text).left(index).count(u'\n') + 1;
  // A high surrogate with a following unit is shown together with that unit, so the message holds
  // the whole character.
  const qsizetype length = index + 1 < text.size() && text.at(index).isHighSurrogate() ? 2 : 1;
  return QStringLiteral("Cannot save file \"%1\". The character \"%2\" on line %3 cannot be written in "
                        "the file's encoding, %4. Remove it, or copy the text to a new file (new files "
                        "are UTF-8).")
      .arg(fileName, text.mid(index, length), QString::number(line), EncodingName(encoding));
}

void SaveTextFile(const QString &fileName, const QString &text, TorlTextEncoding encoding) {
  // Checked before anything is written, so an unencodable text never leaves a file holding '?' in
  // its place.
  if (const qsizetype bad = FirstUnencodable(text, encoding); bad >= 0)
    throw EFileError(UnencodableMessage(fileName, text, bad, encoding));
  SaveFileBytes(fileName, EncodeText(text, encoding));
}
