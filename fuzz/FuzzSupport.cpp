/*
 * Implements the fuzz helpers: a failed property prints its place and condition and aborts,
 * harnesses that read files share one temporary folder per process, text is shown in an escaped
 * ASCII form for messages, and TFuzzInput consumes its bytes from the front with a position that
 * only moves forward.
 */
#include "FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

void FuzzFail(const char *file, int line, const char *condition, const QString &what) {
  std::fprintf(stderr, "%s:%d: property failed: %s\n  %s\n", file, line, condition, qPrintable(what));
  std::fflush(stderr);
  std::abort();
}

QString FuzzScratchFile(const QString &name) {
  // The folder is made once, on the first call, and the static pointer removes it when the process
  // exits; a folder that could not be made fails on every call.
  static const std::unique_ptr<QTemporaryDir> folder = [] {
    const QString base =
        QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    return std::make_unique<QTemporaryDir>(base + QStringLiteral("/quorvel-fuzz-XXXXXX"));
  }();
  if (!folder->isValid()) FuzzFail(__FILE__, __LINE__, "scratch folder", folder->errorString());
  return folder->filePath(name);
}

void FuzzWriteFile(const QString &path, const QByteArray &bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
    FuzzFail(__FILE__, __LINE__, "write", path);
}

QByteArray FuzzReadFile(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QByteArray();
  return file.readAll();
}

QString FuzzShow(const QString &text) {
  QString out;
  for (const QChar c : text) {
    if (c.unicode() >= 32 && c.unicode() < 127)
      out += c;
    else
      out += QStringLiteral("\\u%1").arg(uint(c.unicode()), 4, 16, QLatin1Char('0'));
  }
  return QLatin1Char('"') + out + QLatin1Char('"');
}

QString FuzzShow(const QStringList &list) {
  QStringList shown;
  for (const QString &s : list)
    shown << FuzzShow(s);
  return QLatin1Char('[') + shown.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// Example: with data "ab,c" at position 0 and separator ',', the result is "ab" and the position
// moves to 3; with no separator left, the rest is returned and the position moves to the end.
QByteArray TFuzzInput::Until(char separator) {
  const qsizetype end = FData.indexOf(separator, FPos);
  const qsizetype stop = end < 0 ? FData.size() : end;
  QByteArray part = FData.mid(FPos, stop - FPos);
  FPos = end < 0 ? FData.size() : end + 1;
  return part;
}

QByteArray TFuzzInput::Rest() {
  QByteArray part = FData.mid(FPos);
  FPos = FData.size();
  return part;
}
