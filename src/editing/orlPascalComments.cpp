/*
 * Pure string and line-number helpers for toggling Pascal comments; they take text and positions
 * as arguments and never touch an editor.
 */
#include "editing/orlPascalComments.h"

QString TogglePascalLineComment(const QString &line) {
  qsizetype first = 0;
  while (first < line.size() && (line.at(first) == u' ' || line.at(first) == u'\t'))
    ++first;
  // Removing keeps the leading blanks, e.g. "  //x" becomes "  x", while adding puts "//" before
  // any blanks.
  if (QStringView(line).mid(first).startsWith(u"//")) return line.left(first) + line.mid(first + 2);
  return QStringLiteral("//") + line;
}

QString TogglePascalBraceComment(const QString &text) {
  // The size check stops a lone "{" from counting as both braces.
  if (text.size() >= 2 && text.startsWith(u'{') && text.endsWith(u'}')) return text.mid(1, text.size() - 2);
  return u'{' + text + u'}';
}

TorlLineRange CommentedLineRange(bool hasSelection, int startLine, int endLine, int endColumn,
                                 int caretLine) {
  if (!hasSelection) return {caretLine, caretLine};
  int last = endLine;
  // A selection ending at column 0 of a later line leaves that line alone.
  if (endColumn == 0 && endLine > startLine) --last;
  return {startLine, last};
}
