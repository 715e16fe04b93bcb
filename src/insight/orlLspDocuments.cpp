/*
 * Keeps each open document's text and version by URI and applies LSP content changes to them.
 * Change works on a copy of the text and stores it only when every change in the array applies,
 * turning each range into QString offsets through Offset. Offset walks the lines and clamps the
 * column to the line's end, before any CR. It also never splits a surrogate pair.
 */
#include "insight/orlLspDocuments.h"

#include <QDir>
#include <QJsonObject>
#include <QUrl>

void TorlLspDocuments::Open(const QString &uri, const QString &text, int version) {
  // Opening a URI that is already open replaces its text and version.
  FDocuments.insert(uri, TDocument{text, version});
}

bool TorlLspDocuments::Change(const QString &uri, int version, const QJsonArray &changes, QString &error) {
  const auto found = FDocuments.find(uri);
  if (found == FDocuments.end()) {
    error = QStringLiteral("not open: %1").arg(uri);
    return false;
  }
  // A copy, so a change that fails halfway leaves the stored text and version untouched.
  QString text = found->Text;
  for (const QJsonValue &value : changes) {
    const QJsonObject change = value.toObject();
    const QJsonValue newText = change.value(QLatin1String("text"));
    if (!newText.isString()) {
      error = QStringLiteral("a change without text in %1").arg(uri);
      return false;
    }
    if (!change.contains(QLatin1String("range"))) {
      // A change without a range replaces the whole text, and later ranged changes in the same
      // array apply to that new text.
      text = newText.toString();
      continue;
    }
    const QJsonObject range = change.value(QLatin1String("range")).toObject();
    const QJsonObject start = range.value(QLatin1String("start")).toObject();
    const QJsonObject end = range.value(QLatin1String("end")).toObject();
    const auto number = [](const QJsonObject &position, const char *key) {
      const QJsonValue v = position.value(QLatin1String(key));
      // A value that is not a number, is negative, or is 2147483647 or more gives -1. A fraction
      // is cut down, so 3.7 becomes 3.
      return v.isDouble() && v.toDouble() >= 0 && v.toDouble() < 2147483647.0 ? int(v.toDouble()) : -1;
    };
    const int startLine = number(start, "line"), startColumn = number(start, "character");
    const int endLine = number(end, "line"), endColumn = number(end, "character");
    if (startLine < 0 || startColumn < 0 || endLine < 0 || endColumn < 0) {
      error = QStringLiteral("a change with a bad range in %1").arg(uri);
      return false;
    }
    // Offsets are taken in the text as earlier changes in this array left it, so the order of the
    // changes matters.
    const qsizetype from = Offset(text, startLine, startColumn);
    const qsizetype to = Offset(text, endLine, endColumn);
    if (to < from) {
      error = QStringLiteral("a change whose range ends before it starts in %1").arg(uri);
      return false;
    }
    text.replace(from, to - from, newText.toString());
  }
  found->Text = text;
  found->Version = version;
  return true;
}

void TorlLspDocuments::Close(const QString &uri) {
  FDocuments.remove(uri);
}

const TorlLspDocuments::TDocument *TorlLspDocuments::Find(const QString &uri) const {
  const auto found = FDocuments.constFind(uri);
  return found == FDocuments.constEnd() ? nullptr : &*found;
}

qsizetype TorlLspDocuments::Offset(const QString &text, int line, int character) {
  qsizetype at = 0;
  for (int l = 0; l < line; ++l) {
    const qsizetype next = text.indexOf(QLatin1Char('\n'), at);
    // A line past the last one maps to the end of the text.
    if (next < 0) return text.size();
    at = next + 1;
  }
  qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), at);
  if (lineEnd < 0) lineEnd = text.size();
  // The line's end is before its CR in a CRLF file.
  if (lineEnd > at && text.at(lineEnd - 1) == QLatin1Char('\r')) --lineEnd;
  qsizetype offset = std::min<qsizetype>(at + character, lineEnd);
  // Never between the halves of a surrogate pair.
  if (offset > at && offset < text.size() && text.at(offset).isLowSurrogate() &&
      text.at(offset - 1).isHighSurrogate())
    --offset;
  return offset;
}

QString TorlLspDocuments::PathFromUri(const QString &uri) {
  const QUrl url(uri, QUrl::StrictMode);
  // StrictMode rejects malformed URIs. A URI that is not a local file, or that does not give an
  // absolute path, gives an empty string.
  if (!url.isValid() || !url.isLocalFile()) return {};
  const QString path = url.toLocalFile();
  if (path.isEmpty() || !QDir::isAbsolutePath(path)) return {};
  return QDir::cleanPath(path);
}

QString TorlLspDocuments::UriFromPath(const QString &path) {
  // FullyEncoded output is plain ASCII, so reading it as Latin-1 loses nothing.
  return QString::fromLatin1(QUrl::fromLocalFile(path).toEncoded(QUrl::FullyEncoded));
}
