/*
 * Reads template text into named bodies, picks the template for the token before the caret, and
 * builds the text that replaces that token. SetText must run before FindTemplate or Expand can
 * find anything. Expand gets the token from TokenStart, resolves it with FindTemplate, joins and
 * indents the body, then turns the first "|" into the caret offset. PascalCodeTemplatesText yields
 * built-in entries in the form SetText reads.
 */
#include "editing/orlCodeTemplates.h"

#include <QRegularExpression>

void TorlCodeTemplates::SetText(const QString &text) {
  FTemplates.clear();
  // A header is a whole line; e.g. "[ifs | if (without begin/end)]" gives the name "ifs" and,
  // after trimming, the description "if (without begin/end)".
  static const QRegularExpression header(QStringLiteral(R"(^\[([^|\]]*)\|(.*)\]\s*$)"));
  TorlCodeTemplate *current = nullptr;
  // Lines before the first header belong to no template and are dropped.
  const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
  for (const QString &line : lines) {
    const QRegularExpressionMatch m = header.match(line);
    if (m.hasMatch()) {
      FTemplates.append({m.captured(1).trimmed(), m.captured(2).trimmed(), {}});
      // Taken again after each append, since appending may move the list's elements.
      current = &FTemplates.last();
    } else if (current) {
      current->Body.append(line);
    }
  }
  // An empty line separates entries, so it is no part of the body before it. A body line that
  // is meant to be empty sits between other lines and stays.
  for (TorlCodeTemplate &t : FTemplates)
    while (!t.Body.isEmpty() && t.Body.last().isEmpty())
      t.Body.removeLast();
}

const TorlCodeTemplate *TorlCodeTemplates::FindTemplate(const QString &token) const {
  if (token.isEmpty()) return nullptr;
  const TorlCodeTemplate *prefixMatch = nullptr;
  int prefixCount = 0;
  for (const TorlCodeTemplate &t : FTemplates) {
    if (t.Name.compare(token, Qt::CaseInsensitive) == 0) return &t;
    if (t.Name.startsWith(token, Qt::CaseInsensitive)) {
      prefixMatch = &t;
      ++prefixCount;
    }
  }
  // An exact name wins even over other prefixes; otherwise the prefix must be unique. With the
  // Pascal list "proc" gives procedure, while "if" matches four names and gives nullptr.
  return prefixCount == 1 ? prefixMatch : nullptr;
}

qsizetype TorlCodeTemplates::TokenStart(const QString &line, qsizetype caretIndex) {
  static const QString stops = QStringLiteral("()[]{}.");
  qsizetype start = qBound<qsizetype>(0, caretIndex, line.size());
  while (start > 0) {
    const QChar c = line.at(start - 1);
    // Code units up to 32 cover space, tab and control characters; in "x := (fori" the scan stops
    // at "(" and the token is "fori".
    if (c.unicode() <= 32 || stops.contains(c)) break;
    --start;
  }
  return start;
}

std::optional<TorlTemplateExpansion> TorlCodeTemplates::Expand(const QString &line, qsizetype caretIndex,
                                                               const QString &lineBreak) const {
  caretIndex = qBound<qsizetype>(0, caretIndex, line.size());
  const qsizetype start = TokenStart(line, caretIndex);
  const TorlCodeTemplate *t = FindTemplate(line.mid(start, caretIndex - start));
  if (!t) return std::nullopt;
  // One space per code unit before the token, so a tab there counts as one column.
  const QString indent(start, u' ');
  QString text;
  for (qsizetype i = 0; i < t->Body.size(); ++i) {
    if (i > 0) {
      text += lineBreak;
      // Blank lines stay empty: the editor trims trailing blanks anyway.
      if (!t->Body.at(i).isEmpty()) text += indent;
    }
    text += t->Body.at(i);
  }
  TorlTemplateExpansion result{start, caretIndex - start, text, text.size()};
  // Only the first "|" marks the caret; e.g. body "if | then" yields "if  then" with CaretOffset
  // 3, and with no "|" the caret stays after the text.
  const qsizetype bar = text.indexOf(u'|');
  if (bar >= 0) {
    result.Text.remove(bar, 1);
    result.CaretOffset = bar;
  }
  return result;
}

QString PascalCodeTemplatesText() {
  // Entries are separated by one empty line; "(empty)" body lines are empty lines inside a body,
  // which only works because no body ends with one.
  static const char *const entries[] = {
      "[arrayd | array declaration (var)]\narray[0..|] of ;",
      "[arrayc | array declaration (const)]\narray[0..|] of = ();",
      "[cases | case]\ncase | of\n  : ;\n  : ;\nend;",
      "[casee | case (with else)]\ncase | of\n  : ;\n  : ;\nelse ;\nend;",
      "[classd | class declaration]\n| = class\n\nend;",
      "[fori | for each (without begin/end)]\nfor | in  do",
      "[fors | for (without begin/end)]\nfor | :=  to  do",
      "[forb | for (with begin/end)]\nfor | :=  to  do\nbegin\n\nend;",
      "[function | function declaration]\nfunction |(): ;\nbegin\n\nend;",
      "[ifs | if (without begin/end)]\nif | then",
      "[ifb | if (with begin/end)]\nif | then\nbegin\n\nend;",
      "[ife | if then (without begin/end) else (without begin/end)]\nif | then\n\nelse",
      "[ifeb |  if then else]\nif | then\nbegin\n\nend\nelse\nbegin\n\nend;",
      "[procedure | procedure declaration]\nprocedure |();\nbegin\n\nend;",
      "[recd | record declaration]\n| = record\n\nend;",
      "[trye |  try/except]\ntry\n  |\nexcept\n\nend;",
      "[tryf |  try/finally]\ntry\n  |\nfinally\n\nend;",
      "[whileb | while (with begin/end)]\nwhile | do\nbegin\n\nend;",
      "[whiles | while (without begin/end)]\nwhile | do",
      "[withb | with (with begin/end)]\nwith | do\nbegin\n\nend;",
      "[withs | with]\nwith | do",
      "[witht | with (with try/finally)]\nwith | do\ntry\n\nfinally\n\nend;",
  };
  QStringList parts;
  for (const char *e : entries)
    parts << QString::fromLatin1(e);
  // Each body is followed by an empty line, which SetText trims off again.
  return parts.join(QStringLiteral("\n\n")) + u'\n';
}
