#include "compilation/orlCompilerMessageParser.h"

namespace {
// "Kind: text" at the start of rest; None when rest does not start that way.
TorlCompilerMessageKind SplitKind(QStringView rest, QString &text) {
  // The longest kind word is "Warning": look no further than its length for the colon.
  const qsizetype colon = rest.left(9).indexOf(u':');
  if (colon <= 0 || colon > 8) return TorlCompilerMessageKind::None;
  const TorlCompilerMessageKind kind = TorlCompilerMessageParser::KindFromWord(rest.left(colon));
  if (kind != TorlCompilerMessageKind::None) text = rest.mid(colon + 1).trimmed().toString();
  return kind;
}
} // namespace

TorlCompilerMessageKind TorlCompilerMessageParser::KindFromWord(QStringView word) {
  if (word == u"Fatal") return TorlCompilerMessageKind::Fatal;
  if (word == u"Error") return TorlCompilerMessageKind::Error;
  if (word == u"Warning") return TorlCompilerMessageKind::Warning;
  if (word == u"Note") return TorlCompilerMessageKind::Note;
  if (word == u"Hint") return TorlCompilerMessageKind::Hint;
  return TorlCompilerMessageKind::None;
}

QStringView TorlCompilerMessageParser::WithoutTimeStamp(QStringView line) {
  // "[0.012] ": a number of seconds. Anything else in brackets belongs to the line (a relative file
  // name may start with "[old] ").
  if (!line.startsWith(u'[')) return line;
  qsizetype close = 1;
  while (close < line.size() && ((line[close] >= u'0' && line[close] <= u'9') || line[close] == u'.'))
    ++close;
  if (close > 1 && close + 1 < line.size() && line[close] == u']' && line[close + 1] == u' ')
    return line.mid(close + 2);
  return line;
}

TorlCompilerMessage TorlCompilerMessageParser::Parse(const QString &line) {
  TorlCompilerMessage result;
  const QStringView rest = WithoutTimeStamp(line);

  // file(line[,column]) Kind: text. A full path may hold parentheses of its own (a folder named
  // "p (copy)"), so every "(" is tried until one opens a position followed by a kind. Each try reads
  // only the digits after its "(" and a kind word of a few letters, so a line costs linear time
  // however many "(" it holds.
  const qsizetype size = rest.size();
  auto digitsFrom = [&rest, size](qsizetype at) {
    qsizetype end = at;
    while (end < size && rest[end] >= u'0' && rest[end] <= u'9')
      ++end;
    return end;
  };
  for (qsizetype open = rest.indexOf(u'('); open > 0; open = rest.indexOf(u'(', open + 1)) {
    if (rest[open - 1] == u' ') continue;
    const qsizetype lineEnd = digitsFrom(open + 1);
    if (lineEnd == open + 1 || lineEnd >= size) continue;
    qsizetype close = lineEnd;
    qsizetype columnStart = -1;
    if (rest[lineEnd] == u',') {
      columnStart = lineEnd + 1;
      close = digitsFrom(columnStart);
      if (close == columnStart || close >= size) continue;
    }
    if (rest[close] != u')' || close + 1 >= size || rest[close + 1] != u' ') continue;
    QString text;
    const TorlCompilerMessageKind kind = SplitKind(rest.mid(close + 2), text);
    if (kind == TorlCompilerMessageKind::None) continue;
    result.Kind = kind;
    result.FileName = rest.left(open).toString();
    result.Line = rest.mid(open + 1, lineEnd - open - 1).toInt();
    result.Column = columnStart < 0 ? 0 : rest.mid(columnStart, close - columnStart).toInt();
    result.Text = text;
    return result;
  }

  QString text;
  result.Kind = SplitKind(rest, text);
  result.Text = result.Kind == TorlCompilerMessageKind::None ? line : text;
  return result;
}

TorlMessageTarget TorlCompilerMessageParser::Target(const QString &line) {
  TorlMessageTarget target;
  const qsizetype open = line.indexOf(u'(');
  if (open < 0) return target;
  target.Found = true;
  target.FileName = line.left(open);
  QStringView number = QStringView(line).mid(open + 1);
  const qsizetype close = number.indexOf(u')');
  if (close >= 0) number = number.left(close);
  const qsizetype comma = number.indexOf(u',');
  if (comma >= 0) number = number.left(comma);
  bool ok = false;
  const int value = number.toInt(&ok);
  target.Line = ok ? value : 0;
  return target;
}
