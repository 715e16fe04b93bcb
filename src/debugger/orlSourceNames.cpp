/*
 * Collects the identifiers of Pascal sources so that gdb's upper-case names can be shown as the
 * sources spell them. NamesOf scans a text and skips strings, the three comment forms and number
 * literals. Read caches each file's names by modification time and rebuilds an
 * upper-case-to-spelling map in the order of the files. Spell and SpellText only look names up in
 * that map, so they change nothing until Read has run.
 */
#include "debugger/orlSourceNames.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

bool IsNameStart(QChar c) {
  return c.isLetter() || c == u'_';
}

bool IsNamePart(QChar c) {
  return c.isLetterOrNumber() || c == u'_';
}

} // namespace

QStringList TorlSourceNames::NamesOf(const QString &source) {
  QStringList names;
  QSet<QString> seen;
  const qsizetype size = source.size();
  for (qsizetype i = 0; i < size;) {
    const QChar c = source.at(i);
    // A doubled quote ends one scan and starts the next at once, so 'it''s' is skipped as two
    // strings with nothing between them.
    if (c == u'\'') { // a string: '' inside is a quote
      for (++i; i < size && source.at(i) != u'\''; ++i) {
      }
      // Steps over the closing quote; an unclosed string takes i past size, which ends the loop.
      ++i;
    } else if (c == u'{') {
      const qsizetype end = source.indexOf(u'}', i);
      i = end < 0 ? size : end + 1;
    } else if (c == u'(' && i + 1 < size && source.at(i + 1) == u'*') {
      const qsizetype end = source.indexOf(QLatin1String("*)"), i + 2);
      i = end < 0 ? size : end + 2;
    } else if (c == u'/' && i + 1 < size && source.at(i + 1) == u'/') {
      const qsizetype end = source.indexOf(u'\n', i);
      i = end < 0 ? size : end + 1;
    } else if (c == u'#' || c == u'$' || c == u'&' || c == u'%' || c.isDigit()) {
      // Character codes, hexadecimal, octal, binary and decimal numbers: no names.
      for (++i; i < size && IsNamePart(source.at(i)); ++i) {
      }
    } else if (IsNameStart(c)) {
      const qsizetype start = i;
      for (++i; i < size && IsNamePart(source.at(i)); ++i) {
      }
      const QString name = source.mid(start, i - start);
      // Names are compared without case: in "Count := COUNT + 1" only Count is kept.
      if (!seen.contains(name.toUpper())) {
        seen.insert(name.toUpper());
        names.append(name);
      }
    } else {
      ++i;
    }
  }
  return names;
}

void TorlSourceNames::Read(const QStringList &files) {
  bool changed = false;
  for (const QString &file : files) {
    const QFileInfo info(file);
    if (!info.isFile()) continue;
    TFile &entry = FFiles[info.absoluteFilePath()];
    // A file whose Names came out empty counts as unread and is scanned again on every call.
    if (entry.Modified == info.lastModified() && !entry.Names.isEmpty()) continue;
    QFile source(file);
    // A source larger than any unit a person writes is not read for its names.
    if (info.size() > 8 * 1024 * 1024 || !source.open(QIODevice::ReadOnly)) continue;
    entry.Modified = info.lastModified();
    entry.Names = NamesOf(QString::fromUtf8(source.readAll()));
    changed = true;
  }
  // The map is rebuilt when a file was read or the list changed, since the order of the files
  // decides each spelling.
  if (!changed && files == FLastFiles) return;
  FLastFiles = files;
  // In the order the files were asked for: the first spelling found wins.
  FSpelling.clear();
  for (const QString &file : files) {
    const auto it = FFiles.constFind(QFileInfo(file).absoluteFilePath());
    if (it == FFiles.cend()) continue;
    for (const QString &name : it->Names)
      if (const QString key = name.toUpper(); !FSpelling.contains(key)) FSpelling.insert(key, name);
  }
}

QString TorlSourceNames::Spell(const QString &name) const {
  return FSpelling.value(name.toUpper(), name);
}

QString TorlSourceNames::SpellText(const QString &text) const {
  if (FSpelling.isEmpty()) return text;
  QString result;
  result.reserve(text.size());
  const qsizetype size = text.size();
  for (qsizetype i = 0; i < size;) {
    const QChar c = text.at(i);
    if (c == u'\'' || c == u'"') {
      // 'text' (doubled quotes inside) and "text" (backslash escapes) are copied as they are.
      const qsizetype start = i;
      for (++i; i < size && text.at(i) != c; ++i)
        if (c == u'"' && text.at(i) == u'\\') ++i;
      ++i;
      result += text.mid(start, qMin(i, size) - start);
    } else if (IsNameStart(c) && (i == 0 || !IsNamePart(text.at(i - 1)))) {
      const qsizetype start = i;
      for (++i; i < size && IsNamePart(text.at(i)); ++i) {
      }
      const QString name = text.mid(start, i - start);
      // Only gdb's upper-case names: "true", "nil" and the like keep their form.
      result += name == name.toUpper() ? Spell(name) : name;
    } else if (c == u'$' || c == u'#' || c.isDigit()) {
      const qsizetype start = i;
      for (++i; i < size && IsNamePart(text.at(i)); ++i) {
      }
      result += text.mid(start, i - start);
    } else {
      result += c;
      ++i;
    }
  }
  return result;
}
