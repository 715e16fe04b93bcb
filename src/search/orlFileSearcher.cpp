/*
 * Searches one file's text for a literal or regular-expression pattern and reports hits line by
 * line. SearchFile reads the bytes. SearchBytes detects the encoding and binary files, then either
 * scans the raw bytes (SearchEightBit, for an ASCII needle in ANSI or UTF-8) or decodes the text
 * and runs Matches over it (SearchText). Both paths feed each matched text into a SHA-1 digest.
 * For regular expressions, places where the engine gives up are located by GaveUpLine and reported
 * as lines marked GaveUp, so they do not end the whole search.
 */
#include "search/orlFileSearcher.h"

#include "core/orlException.h"
#include "core/orlFiles.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <algorithm>
#include <cstring>
#include <functional>

namespace {

// A null flag means the search cannot be cancelled.
bool Cancelled(const std::atomic_bool *cancel) {
  return cancel && cancel->load(std::memory_order_relaxed);
}

bool IsBreak(QChar c) {
  return c == u'\n' || c == u'\r';
}

TorlLineHit MakeHit(int line, QStringView lineText, QList<TorlLineSpan> spans) {
  TorlLineHit hit;
  hit.Line = line;
  if (lineText.size() > TorlFileSearcher::MaxShownLine) {
    // For a long line, the shown text starts up to 100 characters before the first span, so that
    // span stays in view. Span columns stay relative to the whole line, and TextStart records the
    // offset.
    hit.TextStart = spans.isEmpty() ? 0 : std::max<qsizetype>(0, spans.first().Column - 100);
    hit.Text = lineText.mid(hit.TextStart, TorlFileSearcher::MaxShownLine).toString();
  } else {
    hit.Text = lineText.toString();
  }
  hit.Spans = std::move(spans);
  return hit;
}

// The number of line ends in s[from, to): CR LF counts once, lone CR and LF once each.
int CountLineEnds(const char *s, qsizetype from, qsizetype to) {
  // LFs are counted first, then each CR not followed by LF adds one, so "a\r\nb\rc\n" gives 3. A
  // CR at the range's last byte counts as lone; SearchEightBit's ranges end at a line start, never
  // between CR and LF.
  int count = int(std::count(s + from, s + to, '\n'));
  for (const char *p = s + from; p < s + to;) {
    const void *cr = std::memchr(p, '\r', std::size_t(s + to - p));
    if (!cr) break;
    const char *c = static_cast<const char *>(cr);
    if (c + 1 >= s + to || c[1] != '\n') ++count;
    p = c + 1;
  }
  return count;
}

qsizetype LineEndFrom(const QString &text, qsizetype at) {
  while (at < text.size() && !IsBreak(text.at(at)))
    ++at;
  return at;
}

qsizetype LineStartOf(const QString &text, qsizetype at) {
  while (at > 0 && !IsBreak(text.at(at - 1)))
    --at;
  return at;
}

// The start of the line after the one that ends at end (a line break or the text's end).
qsizetype NextLineStart(const QString &text, qsizetype end) {
  if (end >= text.size()) return text.size();
  // CR LF is stepped over as one break, and a lone CR or LF as one character.
  return end + (text.at(end) == u'\r' && end + 1 < text.size() && text.at(end + 1) == u'\n' ? 2 : 1);
}

void AddToDigest(QCryptographicHash &hash, QStringView matched) {
  const qint64 size = matched.size();
  // The length goes in before the UTF-16 bytes, so the match lists "ab","c" and "a","bc" give
  // different digests.
  hash.addData(QByteArrayView(reinterpret_cast<const char *>(&size), sizeof size));
  hash.addData(QByteArrayView(reinterpret_cast<const char *>(matched.utf16()), matched.size() * 2));
}

} // namespace

qsizetype TorlFileHits::HitCount() const {
  qsizetype n = 0;
  for (const TorlLineHit &line : Lines)
    n += line.Spans.size();
  return n;
}

int TorlFileHits::GaveUpCount() const {
  return int(
      std::count_if(Lines.cbegin(), Lines.cend(), [](const TorlLineHit &line) { return line.GaveUp; }));
}

TorlFileSearcher::TorlFileSearcher(const QString &pattern, const TorlSearchOptions &options)
    : FPattern(pattern), FOptions(options), FSearch(pattern, options) {
  if (pattern.isEmpty()) {
    FError = QCoreApplication::translate("TorlFileSearcher", "Enter the text to find.");
    return;
  }
  if (options.RegularExpression) {
    // MultilineOption makes ^ and $ match at every line, because Matches runs one expression over
    // the whole file.
    QRegularExpression::PatternOptions flags = QRegularExpression::MultilineOption;
    if (!options.MatchCase) flags |= QRegularExpression::CaseInsensitiveOption;
    FExpression = QRegularExpression(pattern, flags);
    if (!FExpression.isValid()) {
      FError = QCoreApplication::translate("TorlFileSearcher",
                                           "The regular expression is not valid: %1 (at character %2).")
                   .arg(FExpression.errorString())
                   .arg(FExpression.patternErrorOffset() + 1);
      return;
    }
    FExpression.optimize();
    return;
  }
  // The byte search needs a needle of ASCII without line breaks. A case-ignoring needle is lowered
  // here to match the A..Z lowering of the haystack in SearchEightBit.
  FAsciiNeedle = true;
  for (QChar c : pattern)
    if (c.unicode() >= 0x80 || IsBreak(c)) FAsciiNeedle = false;
  if (FAsciiNeedle) {
    FNeedle = options.MatchCase ? pattern.toLatin1() : pattern.toLower().toLatin1();
    // A case-ignoring needle with 'k' or 's' makes CanSearchBytes check the bytes before allowing
    // the byte search.
    FNeedleFolds = !options.MatchCase && (FNeedle.contains('k') || FNeedle.contains('s'));
  }
}

QList<TorlTextMatch> TorlFileSearcher::Matches(const QString &text, const std::atomic_bool *cancel,
                                               QList<qsizetype> *gaveUp) const {
  if (!IsUsable()) return {};
  // A literal search goes straight to FSearch, and gaveUp is filled only on the regular-expression
  // path.
  if (!FOptions.RegularExpression) return FSearch.FindAll(text, 0, text.size());
  // One pass of the compiled expression over the whole text: anchors and \b see the real
  // neighbours, as in the editor's search.
  QList<TorlTextMatch> result;
  int steps = 0;
  bool stopped = false;
  for (qsizetype from = 0; !stopped;) {
    auto it = FExpression.globalMatch(text, from);
    qsizetype searched = from;
    while (it.hasNext()) {
      // Cancel is checked once every 1024 matches rather than on each one.
      if ((++steps & 1023) == 0 && Cancelled(cancel)) {
        stopped = true;
        break;
      }
      const QRegularExpressionMatch m = it.next();
      // searched trails the last match end, so GaveUpLine starts from there: nothing matched
      // between it and the give-up point.
      searched = m.capturedEnd();
      const TorlTextMatch match{m.capturedStart(), m.capturedLength()};
      // Empty matches, as from "x*", are never reported.
      if (match.Length == 0) continue;
      if (FOptions.WholeWord) {
        // Whole word is judged by the real neighbours in the text, so a match "ab" inside "cab d"
        // is dropped because 'c' precedes it.
        if (match.Start > 0 && TorlTextSearch::IsWordChar(text.at(match.Start - 1))) continue;
        if (match.End() < text.size() && TorlTextSearch::IsWordChar(text.at(match.End()))) continue;
      }
      result.append(match);
    }
    // An iterator that ends invalid met a start where the engine gave up (it hit its match limit):
    // nothing before that start matched. That line is reported and the search goes on after it.
    if (stopped || it.isValid() || Cancelled(cancel)) break;
    const auto [start, end] = GaveUpLine(text, searched);
    if (gaveUp) gaveUp->append(start);
    if (end >= text.size()) break;
    // The next round restarts at the following line. Matches found before the given-up line are
    // kept, and that line itself is only reported.
    from = NextLineStart(text, end);
  }
  return result;
}

std::pair<qsizetype, qsizetype> TorlFileSearcher::GaveUpLine(const QString &text, qsizetype from) const {
  // Nothing matched from from up to where the engine gave up; the lines from there are tried one by
  // one until the engine gives up again. A line alone (the text cut at its end) shows it at once when
  // the line itself is too much for the engine; otherwise each start in the line is tried on the whole
  // text, since what follows the line can make the engine try harder (a character the expression
  // needs that only comes later).
  const QStringView all(text);
  for (qsizetype start = from;;) {
    const qsizetype end = LineEndFrom(text, start);
    if (!FExpression.match(all.left(end), start).isValid()) return {LineStartOf(text, start), end};
    // Steps by code point, so a start never falls between the two halves of a surrogate pair.
    for (qsizetype at = start; at < end; at += text.at(at).isHighSurrogate() ? 2 : 1)
      if (!FExpression
               .match(all, at, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption)
               .isValid())
        return {LineStartOf(text, start), end};
    if (end >= text.size()) break;
    start = NextLineStart(text, end);
  }
  // Not to be found line by line: the line where the search stood.
  return {LineStartOf(text, from), LineEndFrom(text, from)};
}

int TorlFileSearcher::LineAt(const QString &text, qsizetype at) {
  // Counts line ends before at the way CountLineEnds does, on QString characters. An at beyond the
  // text stops at its end.
  int line = 1;
  for (qsizetype i = 0; i < at && i < text.size(); ++i)
    if (text.at(i) == u'\n' || (text.at(i) == u'\r' && (i + 1 >= text.size() || text.at(i + 1) != u'\n')))
      ++line;
  return line;
}

QByteArray TorlFileSearcher::Digest(const QString &text, const QList<TorlTextMatch> &matches) {
  // Positions are not part of the digest, so the same matched texts in the same order give the
  // same digest even when their lines move.
  QCryptographicHash hash(QCryptographicHash::Sha1);
  for (const TorlTextMatch &m : matches)
    AddToDigest(hash, QStringView(text).mid(m.Start, m.Length));
  return hash.result();
}

QString TorlFileSearcher::Replaced(const QString &text, const QString &replacement, int *count,
                                   QList<qsizetype> *gaveUp) const {
  // Runs with no cancel flag. The starts of lines where the engine gave up go back to the caller
  // through gaveUp.
  const QList<TorlTextMatch> matches = Matches(text, nullptr, gaveUp);
  QString result;
  result.reserve(text.size());
  qsizetype at = 0;
  for (const TorlTextMatch &m : matches) {
    // Copies the gap before each match, then the replacement. For "aXbX" with X replaced by "yy",
    // this gives "ayybyy" and a count of 2.
    result.append(QStringView(text).mid(at, m.Start - at));
    result.append(replacement);
    at = m.End();
  }
  result.append(QStringView(text).mid(at));
  if (count) *count = int(matches.size());
  return result;
}

QList<TorlLineHit> TorlFileSearcher::SearchText(const QString &text, const std::atomic_bool *cancel,
                                                QByteArray *digest) const {
  // Walks matches and give-up starts together in text order, moving a line cursor only forwards.
  // Each line with spans or a give-up becomes one hit when the cursor leaves it.
  QList<qsizetype> gaveUp;
  const QList<TorlTextMatch> matches = Matches(text, cancel, &gaveUp);
  if (digest) *digest = Digest(text, matches);
  QList<TorlLineHit> hits;
  int line = 1;
  qsizetype lineStart = 0, scanned = 0;
  qsizetype lineEnd = -1; // of the line at lineStart, once known
  QList<TorlLineSpan> spans;
  bool lineGaveUp = false;
  const auto flush = [&]() {
    if (!spans.isEmpty() || lineGaveUp) {
      hits.append(MakeHit(line, QStringView(text).mid(lineStart, lineEnd - lineStart), spans));
      hits.last().GaveUp = lineGaveUp;
    }
    spans.clear();
    lineGaveUp = false;
  };
  // Moves to the line holding position at.
  const auto moveTo = [&](qsizetype at) {
    while (true) {
      if (lineEnd < 0) lineEnd = LineEndFrom(text, scanned);
      // A position equal to lineEnd (the break itself or the text's end) still belongs to this
      // line.
      if (at <= lineEnd) break;
      flush();
      ++line;
      // Lines with nothing on them get no hit, but line still counts them.
      lineStart = scanned = NextLineStart(text, lineEnd);
      lineEnd = -1;
    }
  };
  qsizetype nextGaveUp = 0;
  for (const TorlTextMatch &m : matches) {
    // Give-up starts at or before a match are placed first, so hits come out in line order.
    for (; nextGaveUp < gaveUp.size() && gaveUp[nextGaveUp] <= m.Start; ++nextGaveUp) {
      moveTo(gaveUp[nextGaveUp]);
      lineGaveUp = true;
    }
    moveTo(m.Start);
    // A match that runs on past the line end (a regular expression over line ends) shows its part on
    // this line.
    spans.append({m.Start - lineStart, std::min(m.End(), lineEnd) - m.Start});
  }
  for (; nextGaveUp < gaveUp.size(); ++nextGaveUp) {
    moveTo(gaveUp[nextGaveUp]);
    lineGaveUp = true;
  }
  if (lineEnd < 0) lineEnd = LineEndFrom(text, scanned);
  flush();
  return hits;
}

bool TorlFileSearcher::CanSearchBytes(const QByteArray &bytes, TorlTextEncoding encoding) const {
  // Only a plain ASCII needle can use the byte search. ANSI text always allows it, and any
  // encoding other than UTF-8 goes through the decoded search.
  if (!FAsciiNeedle) return false;
  if (encoding == TorlTextEncoding::Ansi) return true;
  if (encoding != TorlTextEncoding::Utf8 && encoding != TorlTextEncoding::Utf8Bom) return false;
  // When folding matters, the presence of either byte sequence sends the file to the decoded
  // search.
  return !FNeedleFolds || (!bytes.contains("\xE2\x84\xAA") && !bytes.contains("\xC5\xBF"));
}

QList<TorlLineHit> TorlFileSearcher::SearchEightBit(const QByteArray &bytes, qsizetype start,
                                                    TorlTextEncoding encoding, const std::atomic_bool *cancel,
                                                    QByteArray *digest) const {
  QCryptographicHash hash(QCryptographicHash::Sha1);
  // Lowering only A..Z in a copy keeps byte offsets the same in hay and s, so positions found in
  // hay index the original bytes.
  QByteArray lowered;
  if (!FOptions.MatchCase) {
    lowered = QByteArray(bytes.size(), Qt::Uninitialized);
    const char *in = bytes.constData();
    char *out = lowered.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
      const char c = in[i];
      out[i] = (c >= 'A' && c <= 'Z') ? char(c | 0x20) : c;
    }
  }
  const char *s = bytes.constData();
  const char *hay = FOptions.MatchCase ? s : lowered.constData();
  const qsizetype n = bytes.size();
  // Boyer-Moore-Horspool only finds candidate lines. Each line is then decoded and searched with
  // FSearch, which supplies the spans in decoded characters.
  const std::boyer_moore_horspool_searcher finder(FNeedle.cbegin(), FNeedle.cend());
  // Returns n when no such byte follows, so a missing break makes the line run to the end.
  const auto nextOf = [s, n](char c, qsizetype from) {
    const void *p = from < n ? std::memchr(s + from, c, std::size_t(n - from)) : nullptr;
    return p ? static_cast<const char *>(p) - s : n;
  };

  QList<TorlLineHit> hits;
  int line = 1;
  qsizetype counted = start, pos = start;
  // The next LF and CR are remembered and searched for again only once a hit lies past them.
  qsizetype nextLf = -1, nextCr = -1;
  while (pos < n && !Cancelled(cancel)) {
    const char *found = std::search(hay + pos, hay + n, finder);
    if (found == hay + n) break;
    const qsizetype at = found - hay;
    qsizetype lineStart = at;
    // The walk back stops at pos, which after the first hit is the previous line's break, so no
    // byte is scanned twice.
    while (lineStart > pos && s[lineStart - 1] != '\n' && s[lineStart - 1] != '\r')
      --lineStart;
    if (nextLf < at) nextLf = nextOf('\n', at);
    if (nextCr < at) nextCr = nextOf('\r', at);
    const qsizetype lineEnd = std::min(nextLf, nextCr);
    // counted moves to each hit's line start, so every byte between hits is counted exactly once.
    line += CountLineEnds(s, counted, lineStart);
    counted = lineStart;
    const QByteArray raw = QByteArray::fromRawData(s + lineStart, lineEnd - lineStart);
    const QString text = encoding == TorlTextEncoding::Ansi ? DecodeAnsi(raw) : QString::fromUtf8(raw);
    const QList<TorlTextMatch> matches = FSearch.FindAll(text, 0, text.size());
    // A candidate line where the decoded search finds nothing gives no hit.
    if (!matches.isEmpty()) {
      QList<TorlLineSpan> spans;
      spans.reserve(matches.size());
      for (const TorlTextMatch &m : matches) {
        spans.append({m.Start, m.Length});
        AddToDigest(hash, QStringView(text).mid(m.Start, m.Length));
      }
      hits.append(MakeHit(line, text, std::move(spans)));
    }
    // Continuing from the line's end means each line is decoded once, however many byte hits it
    // holds.
    pos = lineEnd;
  }
  if (digest) *digest = hash.result();
  return hits;
}

TorlFileHits TorlFileSearcher::SearchBytes(const QByteArray &bytes, const std::atomic_bool *cancel) const {
  TorlFileHits result;
  if (!IsUsable()) return result;
  const TorlTextEncoding encoding = FileEncoding(bytes);
  // Binary files are flagged and not searched.
  if (DetectTextProblem(bytes, encoding) == TorlTextProblem::Binary) {
    result.Binary = true;
    return result;
  }
  if (CanSearchBytes(bytes, encoding))
    result.Lines = SearchEightBit(bytes, encoding == TorlTextEncoding::Utf8Bom ? 3 : 0, encoding, cancel,
                                  &result.MatchDigest);
  else
    result.Lines = SearchText(DecodeText(bytes, encoding), cancel, &result.MatchDigest);
  return result;
}

TorlFileHits TorlFileSearcher::SearchFile(const QString &fileName, const std::atomic_bool *cancel) const {
  TorlFileHits result;
  try {
    // A failed read becomes the result's error text instead of reaching the caller as an
    // exception.
    result = SearchBytes(ReadFileBytes(fileName, MaxTextFileSize), cancel);
  } catch (const Exception &e) {
    result.Error = e.Message();
  }
  // FileName is set on both paths, including after an error.
  result.FileName = fileName;
  return result;
}
