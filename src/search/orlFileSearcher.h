#pragma once
// Searching one file for a text or a regular expression, the file read as the editor reads it (its
// own encoding, detected the same way); binary files are skipped. Matches are reported per line.
// A searcher holds a compiled regular expression: give each thread its own.

#include "editing/orlTextFileEncoding.h"
#include "editing/orlTextSearch.h"

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <atomic>
#include <utility>

// One match inside a line: UTF-16 column (from 0) and length, in the whole line.
struct TorlLineSpan {
  qsizetype Column = 0;
  qsizetype Length = 0;
  bool operator==(const TorlLineSpan &) const = default;
};

// A line that holds at least one match.
struct TorlLineHit {
  int Line = 0; // from 1
  // The line's text; a very long line is cut to a window around its first match, which starts at
  // column TextStart of the line.
  QString Text;
  qsizetype TextStart = 0;
  QList<TorlLineSpan> Spans;
  // The regular expression took too long on this line and the engine gave up on it: matches of the
  // line past those in Spans (often none) are not known.
  bool GaveUp = false;
};

struct TorlFileHits {
  QString FileName;
  QList<TorlLineHit> Lines;
  bool Binary = false; // skipped: a binary file
  QString Error;       // the file could not be read; the search went on without it
  // A digest of the matched texts in order, to tell whether the file still holds these matches.
  QByteArray MatchDigest;
  qsizetype HitCount() const;
  int GaveUpCount() const;
};

class TorlFileSearcher {
public:
  TorlFileSearcher(const QString &pattern, const TorlSearchOptions &options);

  // False for an empty pattern or a malformed regular expression; Error() then says why.
  bool IsUsable() const { return FError.isEmpty(); }
  QString Error() const { return FError; }
  QString Pattern() const { return FPattern; }
  TorlSearchOptions Options() const { return FOptions; }

  // The lines of a file's bytes that hold matches. Sets Binary (and finds nothing) for a binary file.
  // Stops early, with what it found so far, once cancel is set.
  TorlFileHits SearchBytes(const QByteArray &bytes, const std::atomic_bool *cancel = nullptr) const;
  // The same over a text already decoded (an editor's text).
  QList<TorlLineHit> SearchText(const QString &text, const std::atomic_bool *cancel = nullptr,
                                QByteArray *digest = nullptr) const;
  // Reads and searches a file; a file that cannot be read sets Error and finds nothing.
  TorlFileHits SearchFile(const QString &fileName, const std::atomic_bool *cancel = nullptr) const;

  // Every match of the text, as the editor's search finds them: in order, not overlapping, never
  // empty, whole words only when asked. Where a regular expression takes too long the engine gives
  // up: the start of each line it gave up on goes to gaveUp, and the search goes on after that line.
  QList<TorlTextMatch> Matches(const QString &text, const std::atomic_bool *cancel = nullptr,
                               QList<qsizetype> *gaveUp = nullptr) const;
  // The text with every match replaced by replacement (taken literally); count tells how many, and
  // gaveUp (as for Matches) where matches may have been missed.
  QString Replaced(const QString &text, const QString &replacement, int *count = nullptr,
                   QList<qsizetype> *gaveUp = nullptr) const;
  // The line (from 1) that holds position at of the text.
  static int LineAt(const QString &text, qsizetype at);
  // The digest of the matched texts kept in TorlFileHits::MatchDigest.
  static QByteArray Digest(const QString &text, const QList<TorlTextMatch> &matches);

  // Lines longer than this are cut in the hits around their first match.
  static constexpr qsizetype MaxShownLine = 1000;

private:
  bool CanSearchBytes(const QByteArray &bytes, TorlTextEncoding encoding) const;
  QList<TorlLineHit> SearchEightBit(const QByteArray &bytes, qsizetype start, TorlTextEncoding encoding,
                                    const std::atomic_bool *cancel, QByteArray *digest) const;
  // The line the engine gave up on, searching on from from: [start, end) of the line.
  std::pair<qsizetype, qsizetype> GaveUpLine(const QString &text, qsizetype from) const;

  QString FPattern;
  TorlSearchOptions FOptions;
  TorlTextSearch FSearch;
  QRegularExpression FExpression;
  // A plain ASCII needle is first looked for in the bytes (lower-cased when case is ignored); only the
  // lines it is found in are decoded.
  bool FAsciiNeedle = false;
  QByteArray FNeedle;
  // With case ignored, U+212A (Kelvin sign) and U+017F (long s) fold to 'k' and 's'.
  bool FNeedleFolds = false;
  QString FError;
};
