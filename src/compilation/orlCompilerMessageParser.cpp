#include "compilation/orlCompilerMessageParser.h"

namespace {
bool IsDigits(QStringView s) {
  if (s.isEmpty()) return false;
  for (QChar c : s)
    if (c < u'0' || c > u'9') return false;
  return true;
}

// "Kind: text" at the start of rest; None when rest does not start that way.
TorlCompilerMessageKind SplitKind(QStringView rest, QString &text) {
  const qsizetype colon = rest.indexOf(u':');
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
  if (line.startsWith(u'[')) {
    const qsizetype close = line.indexOf(u"] ");
    if (close > 0) return line.mid(close + 2);
  }
  return line;
}

TorlCompilerMessage TorlCompilerMessageParser::Parse(const QString &line) {
  TorlCompilerMessage result;
  const QStringView rest = WithoutTimeStamp(line);

  // file(line[,column]) Kind: text. A full path may hold parentheses of its own (a folder named
  // "p (copy)"), so every "(" is tried until one opens a position followed by a kind.
  for (qsizetype open = rest.indexOf(u'('); open > 0; open = rest.indexOf(u'(', open + 1)) {
    if (rest.left(open).endsWith(u' ')) continue;
    const qsizetype close = rest.indexOf(u')', open);
    if (close < 0) break;
    if (close + 1 >= rest.size() || rest[close + 1] != u' ') continue;
    const QStringView inside = rest.mid(open + 1, close - open - 1);
    const qsizetype comma = inside.indexOf(u',');
    const QStringView lineText = comma < 0 ? inside : inside.left(comma);
    const QStringView columnText = comma < 0 ? QStringView() : inside.mid(comma + 1);
    if (!IsDigits(lineText) || (comma >= 0 && !IsDigits(columnText))) continue;
    QString text;
    const TorlCompilerMessageKind kind = SplitKind(rest.mid(close + 2), text);
    if (kind == TorlCompilerMessageKind::None) continue;
    result.Kind = kind;
    result.FileName = rest.left(open).toString();
    result.Line = lineText.toInt();
    result.Column = comma < 0 ? 0 : columnText.toInt();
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
