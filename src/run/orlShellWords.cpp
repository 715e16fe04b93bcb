/*
 * Walks the text once, adding characters to the current word and appending that word to the result
 * at each blank and at the end. A quoted run is consumed in one step by moving i to its closing
 * quote. The output list is assigned only on success, so words is left untouched when a quote is
 * unclosed.
 */
#include "run/orlShellWords.h"

#include <QCoreApplication>

namespace {
bool IsBlank(QChar c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}
} // namespace

bool SplitShellWords(const QString &text, QStringList &words, QString *error) {
  QStringList result;
  QString word;
  bool inWord = false; // also true for a word made only of empty quotes
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text[i];
    if (IsBlank(c)) {
      if (inWord) result.append(word);
      word.clear();
      inWord = false;
    } else if (c == u'\\') {
      // inWord is set even for a line continuation, so a text that is only backslash and newline
      // gives one empty word.
      inWord = true;
      if (i + 1 >= n) {
        word += c; // a backslash at the very end has nothing to keep
      } else if (text[i + 1] == u'\n') {
        ++i; // a line continuation joins the lines
      } else {
        word += text[++i];
      }
    } else if (c == u'\'') {
      const qsizetype close = text.indexOf(u'\'', i + 1);
      if (close < 0) {
        if (error) *error = QCoreApplication::translate("orlShellWords", "A single quote is not closed.");
        return false;
      }
      word += text.mid(i + 1, close - i - 1);
      inWord = true;
      i = close;
    } else if (c == u'"') {
      inWord = true;
      qsizetype j = i + 1;
      for (; j < n && text[j] != u'"'; ++j) {
        // Only these five escapes lose their backslash. Any other, as in "a\b", keeps both
        // characters, because the loop then adds text[j] as plain text.
        if (text[j] == u'\\' && j + 1 < n &&
            (text[j + 1] == u'$' || text[j + 1] == u'`' || text[j + 1] == u'"' || text[j + 1] == u'\\' ||
             text[j + 1] == u'\n')) {
          ++j;
          if (text[j] != u'\n') word += text[j];
          continue;
        }
        word += text[j];
      }
      if (j >= n) {
        if (error) *error = QCoreApplication::translate("orlShellWords", "A double quote is not closed.");
        return false;
      }
      i = j;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) result.append(word);
  words = result;
  return true;
}
