/*
 * Reads a file's bytes, refuses to touch it when its text would not be written back as it was or
 * when its matches are not the ones an earlier search found, then puts the replacement over each
 * match and saves the result in the file's own detected encoding. ReplaceRefusal is the shared
 * check and can also be called on text already in memory. ReplaceInFile runs it after decoding and
 * before building the new text, so every refusal throws before anything is saved.
 */
#include "search/orlReplaceInFiles.h"

#include "core/orlException.h"
#include "core/orlFiles.h"

#include <QCoreApplication>

QString ReplaceRefusal(const QString &fileName, const QString &text, const QList<TorlTextMatch> &matches,
                       const QList<qsizetype> &gaveUp, const TorlFileHits *searched) {
  // A non-empty gaveUp is reported before any change of matches, and only its first position is
  // reported, turned into a line number by LineAt.
  if (!gaveUp.isEmpty())
    return QCoreApplication::translate("TorlReplaceInFiles",
                                       "\"%1\" was not changed: the expression took too long on line %2, so "
                                       "a match there could be missed.")
        .arg(fileName)
        .arg(TorlFileSearcher::LineAt(text, gaveUp.first()));
  // The match count and the Digest of the text and its matches must both agree with the earlier
  // search. For example, 3 hits then and 3 now still refuse when the digest differs.
  if (searched && (matches.size() != searched->HitCount() ||
                   TorlFileSearcher::Digest(text, matches) != searched->MatchDigest))
    return QCoreApplication::translate(
               "TorlReplaceInFiles",
               "\"%1\" was not changed: it changed since it was searched (%2 matches now, %3 then, or other "
               "matched text). Search again.")
        .arg(fileName)
        .arg(matches.size())
        .arg(searched->HitCount());
  // An empty string means no refusal. With searched null, only gaveUp can refuse.
  return QString();
}

int ReplaceInFile(const QString &fileName, const TorlFileSearcher &searcher, const QString &replacement,
                  const TorlFileHits *searched) {
  const QByteArray bytes = ReadFileBytes(fileName, MaxTextFileSize);
  const TorlTextEncoding encoding = FileEncoding(bytes);
  // Each problem other than None throws before the text is decoded, so nothing is written.
  switch (DetectTextProblem(bytes, encoding)) {
  case TorlTextProblem::None:
    break;
  case TorlTextProblem::Binary:
    throw EFileError(QCoreApplication::translate("TorlReplaceInFiles",
                                                 "\"%1\" was not changed: it looks like a binary file.")
                         .arg(fileName));
  case TorlTextProblem::MixedEncoding:
    throw EFileError(QCoreApplication::translate(
                         "TorlReplaceInFiles",
                         "\"%1\" was not changed: it mixes encodings (not valid UTF-8, yet it holds UTF-8 "
                         "characters), so it would not be written back as it is.")
                         .arg(fileName));
  case TorlTextProblem::InvalidUnicode:
    throw EFileError(QCoreApplication::translate(
                         "TorlReplaceInFiles",
                         "\"%1\" was not changed: it holds bytes that are not valid %2, which would not be "
                         "written back as they are.")
                         .arg(fileName, EncodingName(encoding)));
  }
  const QString text = DecodeText(bytes, encoding);
  QList<qsizetype> gaveUp;
  const QList<TorlTextMatch> matches = searcher.Matches(text, nullptr, &gaveUp);
  if (const QString refusal = ReplaceRefusal(fileName, text, matches, gaveUp, searched); !refusal.isEmpty())
    throw EFileError(refusal);
  // Nothing was refused and nothing matched, so the file is not saved at all.
  if (matches.isEmpty()) return 0;
  QString changed;
  // The original size is only a first guess; the result grows or shrinks by the difference between
  // match and replacement lengths.
  changed.reserve(text.size());
  qsizetype at = 0;
  // Copies the gap before each match, then the replacement. at only moves forward, so the matches
  // must be ascending and must not overlap. For example, in "a1b1" with matches of length 1 at 1
  // and 3 and replacement "X", this appends "a", "X", "b", "X", and the tail from 4 is empty,
  // giving "aXbX".
  for (const TorlTextMatch &m : matches) {
    changed.append(QStringView(text).mid(at, m.Start - at));
    changed.append(replacement);
    at = m.End();
  }
  changed.append(QStringView(text).mid(at));
  // Checked on the finished text, because the replacement can bring in characters the file's
  // encoding cannot hold; this throws before SaveFileBytes.
  if (const qsizetype bad = FirstUnencodable(changed, encoding); bad >= 0)
    throw EFileError(UnencodableMessage(fileName, changed, bad, encoding));
  SaveFileBytes(fileName, EncodeText(changed, encoding));
  // The count answered is the number of matches replaced, narrowed to int.
  return int(matches.size());
}
