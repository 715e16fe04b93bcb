#include "mainwindow/orlDelimitedText.h"

namespace {
constexpr QChar KQuote = u'"';
}

QStringList SplitDelimitedText(const QString &text, QChar delimiter) {
  QStringList rows;
  if (text.isEmpty()) return rows;
  const qsizetype n = text.size();
  qsizetype i = 0;
  while (true) {
    QString row;
    if (i < n && text[i] == KQuote) {
      // A quoted part ends at a single double quote; a missing end takes the rest of the text.
      ++i;
      while (i < n) {
        if (text[i] == KQuote) {
          if (i + 1 < n && text[i + 1] == KQuote) {
            row += KQuote;
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        row += text[i++];
      }
    }
    // Whatever follows up to the delimiter belongs to the same row.
    while (i < n && text[i] != delimiter)
      row += text[i++];
    rows.append(row);
    if (i >= n) break;
    ++i; // the delimiter; one at the very end leaves a last empty row
  }
  return rows;
}

QString JoinDelimitedText(const QStringList &rows, QChar delimiter) {
  if (rows.size() == 1 && rows.first().isEmpty()) return QString(2, KQuote);
  QString text;
  for (qsizetype r = 0; r < rows.size(); ++r) {
    if (r > 0) text += delimiter;
    const QString &row = rows[r];
    if (row.contains(delimiter) || row.contains(KQuote)) {
      QString quoted = row;
      quoted.replace(KQuote, QStringLiteral("\"\""));
      text += KQuote + quoted + KQuote;
    } else {
      text += row;
    }
  }
  return text;
}
