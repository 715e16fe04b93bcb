#pragma once
// Rows kept as one delimited text ("a;b;c"), as the search path is stored. Only the delimiter
// separates; a part may be enclosed in double quotes, inside which the delimiter does not split and
// two double quotes stand for one.

#include <QString>
#include <QStringList>

// The rows of text; an empty text gives no rows, a trailing delimiter a last empty row.
QStringList SplitDelimitedText(const QString &text, QChar delimiter = u';');
// The rows joined with the delimiter; a row holding the delimiter or a double quote is quoted with
// its double quotes doubled, and a list of one empty row gives two double quotes (so that it reads
// back as one row, not as none).
QString JoinDelimitedText(const QStringList &rows, QChar delimiter = u';');
