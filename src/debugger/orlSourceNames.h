#pragma once
// The spelling the sources give their names. gdb reads the compiler's debug information, which
// holds every Pascal name in upper case (NUMBERS, TCOLOR, RED); the panels show them as the program
// writes them (Numbers, TColor, Red). A name is spelt as it first appears in the files read, the
// file of the stopped routine first, so a declaration usually decides.

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

class TorlSourceNames {
public:
  // Reads the names of the files (each again only when it changed on disk).
  void Read(const QStringList &files);
  // name as the sources spell it; as it is when they do not have it.
  QString Spell(const QString &name) const;
  // gdb's text of a value with every name outside quotes respelt: {COUNT = 2} -> {Count = 2},
  // [RED, BLUE] -> [Red, Blue]. Numbers, strings, characters and addresses stay as they are.
  QString SpellText(const QString &text) const;
  // The names of a text (identifiers outside comments and strings), in order, each once.
  static QStringList NamesOf(const QString &source);

private:
  struct TFile {
    QDateTime Modified;
    QStringList Names;
  };
  QHash<QString, TFile> FFiles;
  QHash<QString, QString> FSpelling; // upper case -> spelling
  QStringList FLastFiles;
};
