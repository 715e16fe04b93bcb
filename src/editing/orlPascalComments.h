#pragma once
// Comment toggling for Pascal source: "//" line comments and "{ }" around a selected text.

#include <QString>

// The line with its "//" comment removed (when it starts with one after its leading blanks), or
// with "//" put in front of column 1.
QString TogglePascalLineComment(const QString &line);

// The selected text with its enclosing braces removed when it both starts with "{" and ends
// with "}", otherwise wrapped in a pair of braces.
QString TogglePascalBraceComment(const QString &text);

// The lines (0-based, inclusive) that line commenting toggles for a selection from
// (startLine, startColumn) to (endLine, endColumn): a selection ending in the first column of a
// line leaves that line alone. Without a selection the caret's line alone.
struct TorlLineRange {
  int First = 0;
  int Last = 0;
};
TorlLineRange CommentedLineRange(bool hasSelection, int startLine, int endLine, int endColumn, int caretLine);
