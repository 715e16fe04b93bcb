/*
 * Expands variable references in one pass from left to right, in a POSIX form and a Windows form.
 * Both take the lookup as a function, while ExpandEnvironmentReferences picks the host's form and
 * looks up the process environment. The other helpers split NAME=VALUE lines at the first "=",
 * compare names by the host's case rule, list the process environment and set a variable.
 */
#include "mainwindow/orlEnvironment.h"

#include <QProcessEnvironment>
#include <QtGlobal>

#ifndef Q_OS_WIN
#include <cstdlib>
extern char **environ;
#endif

namespace {

bool IsNameStart(QChar c) {
  return c == u'_' || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool IsNamePart(QChar c) {
  return IsNameStart(c) || (c >= u'0' && c <= u'9');
}

std::optional<QString> LookUpProcessVariable(const QString &name) {
  // An empty name counts as unset.
  if (name.isEmpty()) return std::nullopt;
  const QByteArray key = name.toLocal8Bit();
  // Checking first keeps a variable that is set but empty apart from an unset one.
  if (!qEnvironmentVariableIsSet(key.constData())) return std::nullopt;
  return qEnvironmentVariable(key.constData());
}

} // namespace

QString ExpandPosixReferences(const QString &value, const TorlEnvironmentLookup &lookup) {
  QString result;
  const qsizetype n = value.size();
  qsizetype i = 0;
  while (i < n) {
    const QChar c = value[i];
    // A "$" that is the last character is copied as it is.
    if (c != u'$' || i + 1 >= n) {
      result += c;
      ++i;
      continue;
    }
    qsizetype nameStart = i + 1;
    const bool braced = value[nameStart] == u'{';
    if (braced) ++nameStart;
    qsizetype end = nameStart;
    // Example: for "${A}x", nameStart is 2 and end is 3, the brace closes it, refEnd is 4 and "A"
    // is looked up. For "$1" no name is read, so the "$" is copied and the "1" follows on the next
    // pass.
    if (end < n && IsNameStart(value[end])) {
      ++end;
      while (end < n && IsNamePart(value[end]))
        ++end;
    }
    // An unclosed "${A" keeps its "$", and the rest is copied character by character.
    const bool closed = !braced || (end < n && value[end] == u'}');
    if (end == nameStart || !closed) {
      result += c;
      ++i;
      continue;
    }
    const qsizetype refEnd = braced ? end + 1 : end;
    const std::optional<QString> found = lookup(value.mid(nameStart, end - nameStart));
    // An unset variable keeps its whole reference, braces included.
    result += found ? *found : value.mid(i, refEnd - i);
    i = refEnd;
  }
  return result;
}

QString ExpandWindowsReferences(const QString &value, const TorlEnvironmentLookup &lookup) {
  QString result;
  qsizetype i = 0;
  while (i < value.size()) {
    const qsizetype open = value.indexOf(u'%', i);
    const qsizetype close = open < 0 ? -1 : value.indexOf(u'%', open + 1);
    // With no pair of "%" left, the rest is copied unchanged.
    if (close < 0) {
      result += value.mid(i);
      break;
    }
    result += value.mid(i, open - i);
    const QString name = value.mid(open + 1, close - open - 1);
    // "%%" holds an empty name, which is never looked up.
    const std::optional<QString> found = name.isEmpty() ? std::nullopt : lookup(name);
    if (found) {
      result += *found;
      i = close + 1;
    } else {
      // The closing "%" may open the next reference, as the system's own expansion reads it.
      result += value.mid(open, close - open);
      i = close;
    }
  }
  return result;
}

QString ExpandEnvironmentReferences(const QString &value) {
#ifdef Q_OS_WIN
  return ExpandWindowsReferences(value, LookUpProcessVariable);
#else
  return ExpandPosixReferences(value, LookUpProcessVariable);
#endif
}

QString EnvironmentLineName(const QString &line) {
  const qsizetype eq = line.indexOf(u'=');
  return eq < 0 ? line : line.left(eq);
}

QString EnvironmentLineValue(const QString &line) {
  const qsizetype eq = line.indexOf(u'=');
  return eq < 0 ? QString() : line.mid(eq + 1);
}

bool SameEnvironmentName(const QString &a, const QString &b) {
#ifdef Q_OS_WIN
  return a.compare(b, Qt::CaseInsensitive) == 0;
#else
  return a == b;
#endif
}

QStringList ProcessEnvironmentLines() {
#ifdef Q_OS_WIN
  return QProcessEnvironment::systemEnvironment().toStringList();
#else
  QStringList lines;
  // environ may be null, so both it and each entry are checked before reading.
  for (char **entry = environ; entry && *entry; ++entry)
    lines.append(QString::fromLocal8Bit(*entry));
  return lines;
#endif
}

bool SetProcessEnvironmentVariable(const QString &name, const QString &value) {
  // Empty names and names containing "=" are refused before the system is asked.
  if (name.isEmpty() || name.contains(u'=')) return false;
  const QByteArray key = name.toLocal8Bit();
  return qputenv(key.constData(), value.toLocal8Bit());
}
