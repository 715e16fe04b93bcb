#pragma once
// Plain and regular-expression search over a text, without any widget: the code editor frame asks
// it where the matches are and applies the edits to its editor control itself. Positions and
// lengths are UTF-16 indexes into the searched text.

#include <QList>
#include <QString>

struct TorlSearchOptions {
  bool MatchCase = false;
  bool WholeWord = false;
  bool RegularExpression = false;
};

struct TorlTextMatch {
  qsizetype Start = -1;
  qsizetype Length = 0;
  bool IsValid() const { return Start >= 0; }
  qsizetype End() const { return Start + Length; }
};

class TorlTextSearch {
public:
  TorlTextSearch(const QString &pattern, const TorlSearchOptions &options);

  // False for an empty pattern or a malformed regular expression: such a search finds nothing.
  bool IsUsable() const { return FUsable; }

  // The first match that lies wholly inside [from, to).
  TorlTextMatch FindForward(const QString &text, qsizetype from, qsizetype to) const;
  // The last match that lies wholly inside [from, to).
  TorlTextMatch FindBackward(const QString &text, qsizetype from, qsizetype to) const;
  // Every match inside [from, to), in order, not overlapping.
  QList<TorlTextMatch> FindAll(const QString &text, qsizetype from, qsizetype to) const;

  // Letters, digits and the underscore make words (identifiers).
  static bool IsWordChar(QChar c);
  // The word that contains or touches position pos, or empty.
  static QString WordAt(const QString &text, qsizetype pos);

private:
  TorlTextMatch MatchAt(const QString &text, qsizetype from, qsizetype to) const;
  bool IsWholeWord(const QString &text, const TorlTextMatch &m) const;

  QString FPattern;
  TorlSearchOptions FOptions;
  bool FUsable = false;
};

// Replaces every match inside [from, to) with a literal replacement. Returns the number of
// replacements; text is changed in place.
int ReplaceAllMatches(QString &text, const TorlTextSearch &search, const QString &replacement, qsizetype from,
                      qsizetype to);
