#include "editing/orlTextSearch.h"

#include <QRegularExpression>

namespace {

QRegularExpression MakeExpression(const QString &pattern, const TorlSearchOptions &options) {
  QRegularExpression::PatternOptions flags = QRegularExpression::MultilineOption;
  if (!options.MatchCase) flags |= QRegularExpression::CaseInsensitiveOption;
  const QString source = options.RegularExpression ? pattern : QRegularExpression::escape(pattern);
  return QRegularExpression(source, flags);
}

} // namespace

TorlTextSearch::TorlTextSearch(const QString &pattern, const TorlSearchOptions &options)
    : FPattern(pattern), FOptions(options) {
  FUsable = !pattern.isEmpty() && (!options.RegularExpression || MakeExpression(pattern, options).isValid());
}

bool TorlTextSearch::IsWordChar(QChar c) {
  return c.isLetterOrNumber() || c == u'_';
}

QString TorlTextSearch::WordAt(const QString &text, qsizetype pos) {
  pos = qBound<qsizetype>(0, pos, text.size());
  qsizetype start = pos;
  while (start > 0 && IsWordChar(text.at(start - 1)))
    --start;
  qsizetype end = pos;
  while (end < text.size() && IsWordChar(text.at(end)))
    ++end;
  return text.mid(start, end - start);
}

bool TorlTextSearch::IsWholeWord(const QString &text, const TorlTextMatch &m) const {
  if (!FOptions.WholeWord) return true;
  if (m.Start > 0 && IsWordChar(text.at(m.Start - 1))) return false;
  return !(m.End() < text.size() && IsWordChar(text.at(m.End())));
}

// The first acceptable match starting at or after from and ending at or before to.
TorlTextMatch TorlTextSearch::MatchAt(const QString &text, qsizetype from, qsizetype to) const {
  if (!FUsable) return {};
  from = qBound<qsizetype>(0, from, text.size());
  to = qBound<qsizetype>(from, to, text.size());
  if (!FOptions.RegularExpression) {
    const Qt::CaseSensitivity cs = FOptions.MatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // Search a view of the range only so that a match can never run past its end.
    const QStringView range = QStringView(text).left(to);
    for (qsizetype at = range.indexOf(FPattern, from, cs); at >= 0;
         at = range.indexOf(FPattern, at + 1, cs)) {
      const TorlTextMatch m{at, FPattern.size()};
      if (IsWholeWord(text, m)) return m;
    }
    return {};
  }
  // Anchors such as $ and \b must see the real neighbours, so match against the whole text and
  // reject what crosses the end of the range.
  const QRegularExpression re = MakeExpression(FPattern, FOptions);
  auto it = re.globalMatch(text, from);
  while (it.hasNext()) {
    const QRegularExpressionMatch rm = it.next();
    const TorlTextMatch m{rm.capturedStart(), rm.capturedLength()};
    if (m.Start >= to || m.End() > to) return {};
    // An empty match (e.g. "^") selects nothing; skip it like the editor would.
    if (m.Length > 0 && IsWholeWord(text, m)) return m;
  }
  return {};
}

TorlTextMatch TorlTextSearch::FindForward(const QString &text, qsizetype from, qsizetype to) const {
  return MatchAt(text, from, to);
}

TorlTextMatch TorlTextSearch::FindBackward(const QString &text, qsizetype from, qsizetype to) const {
  if (!FUsable) return {};
  if (!FOptions.RegularExpression) {
    // Walk back from the end: the last acceptable match wins; overlapping candidates are allowed
    // here as they are for a forward search from any caret.
    const Qt::CaseSensitivity cs = FOptions.MatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    from = qBound<qsizetype>(0, from, text.size());
    to = qBound<qsizetype>(from, to, text.size());
    for (qsizetype at = to - FPattern.size(); at >= from; --at) {
      at = QStringView(text).lastIndexOf(FPattern, at, cs);
      if (at < from) break;
      const TorlTextMatch m{at, FPattern.size()};
      if (IsWholeWord(text, m)) return m;
    }
    return {};
  }
  TorlTextMatch last;
  for (TorlTextMatch m = MatchAt(text, from, to); m.IsValid(); m = MatchAt(text, m.Start + 1, to))
    last = m;
  return last;
}

QList<TorlTextMatch> TorlTextSearch::FindAll(const QString &text, qsizetype from, qsizetype to) const {
  QList<TorlTextMatch> result;
  for (TorlTextMatch m = MatchAt(text, from, to); m.IsValid(); m = MatchAt(text, m.End(), to))
    result.append(m);
  return result;
}

int ReplaceAllMatches(QString &text, const TorlTextSearch &search, const QString &replacement, qsizetype from,
                      qsizetype to) {
  const QList<TorlTextMatch> matches = search.FindAll(text, from, to);
  for (auto it = matches.crbegin(); it != matches.crend(); ++it)
    text.replace(it->Start, it->Length, replacement);
  return int(matches.size());
}
