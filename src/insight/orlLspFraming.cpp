#include "insight/orlLspFraming.h"

#include <QList>

#include <algorithm>

namespace {

const QByteArray ContentLength = QByteArrayLiteral("content-length");

// The header block ends at the first blank line; LSP says CRLF, but a bare LF is accepted from
// hand-written clients.
qsizetype HeaderEnd(const QByteArray &buffer, qsizetype from, qsizetype &bodyStart) {
  for (qsizetype i = from; i < buffer.size(); ++i) {
    if (buffer.at(i) != '\n') continue;
    if (i + 1 < buffer.size() && buffer.at(i + 1) == '\n') {
      bodyStart = i + 2;
      return i;
    }
    if (i + 2 < buffer.size() && buffer.at(i + 1) == '\r' && buffer.at(i + 2) == '\n') {
      bodyStart = i + 3;
      return i;
    }
  }
  return -1;
}

} // namespace

TorlLspFrameReader::TResult TorlLspFrameReader::Next(QByteArray &body, QString &error) {
  if (FResyncing && !Resync()) return TResult::NeedMore;
  if (FBodyLength >= 0) return TakeBody(body);
  // Blank lines between messages are tolerated.
  while (FStart < FBuffer.size() && (FBuffer.at(FStart) == '\r' || FBuffer.at(FStart) == '\n'))
    ++FStart;
  qsizetype bodyStart = 0;
  // Bytes already searched are not searched again when a header comes in small pieces.
  const qsizetype end = HeaderEnd(FBuffer, std::max(FStart, FScanned - 2), bodyStart);
  if (end < 0) {
    FScanned = FBuffer.size();
    if (FBuffer.size() - FStart > MaxHeaderSize) {
      error = QStringLiteral("header longer than %1 bytes without an end").arg(MaxHeaderSize);
      Consume(1);
      Resync();
      return TResult::Error;
    }
    if (FStart > 0 && FStart == FBuffer.size()) Consume(0);
    return TResult::NeedMore;
  }

  qint64 length = -1;
  bool duplicate = false;
  QString problem;
  const QList<QByteArray> lines = FBuffer.mid(FStart, end - FStart).split('\n');
  for (QByteArray line : lines) {
    line = line.trimmed();
    if (line.isEmpty()) continue;
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0) {
      problem = QStringLiteral("header line without a name: \"%1\"").arg(QString::fromLatin1(line.left(80)));
      break;
    }
    if (line.left(colon).trimmed().toLower() != ContentLength) continue; // Content-Type and others
    if (length >= 0) duplicate = true;
    const QByteArray value = line.mid(colon + 1).trimmed();
    bool digits = !value.isEmpty() && value.size() <= 18;
    for (char c : value)
      digits = digits && c >= '0' && c <= '9';
    if (!digits) {
      problem = QStringLiteral("Content-Length is not a byte count: \"%1\"")
                    .arg(QString::fromLatin1(value.left(40)));
      break;
    }
    length = value.toLongLong();
  }
  if (problem.isEmpty() && duplicate) problem = QStringLiteral("more than one Content-Length");
  if (problem.isEmpty() && length < 0) problem = QStringLiteral("no Content-Length header");
  if (problem.isEmpty() && length > MaxBodySize)
    problem = QStringLiteral("Content-Length %1 is above the limit of %2 bytes").arg(length).arg(MaxBodySize);
  if (!problem.isEmpty()) {
    error = problem;
    // A later header inside the broken block (after junk lines) still starts a good message.
    Consume(1);
    Resync();
    return TResult::Error;
  }
  // The header is read once; the body may take many reads to come.
  FHeaderSize = bodyStart - FStart;
  FBodyLength = length;
  return TakeBody(body);
}

TorlLspFrameReader::TResult TorlLspFrameReader::TakeBody(QByteArray &body) {
  if (FBuffer.size() - FStart - FHeaderSize < FBodyLength) return TResult::NeedMore;
  body = FBuffer.mid(FStart + FHeaderSize, FBodyLength);
  Consume(FHeaderSize + FBodyLength);
  FBodyLength = -1;
  return TResult::Message;
}

void TorlLspFrameReader::Consume(qsizetype count) {
  FStart += count;
  FScanned = FStart;
  // Compact now and then rather than on every message, so many small messages stay cheap.
  if (FStart == FBuffer.size()) {
    FBuffer.clear();
    FStart = 0;
  } else if (FStart > 65536 && FStart > FBuffer.size() / 2) {
    FBuffer.remove(0, FStart);
    FStart = 0;
    FScanned = 0;
  }
}

bool TorlLspFrameReader::Resync() {
  // The next message starts at the next Content-Length, which may follow the rest of the broken
  // message's body directly (bodies have no line end).
  const QByteArray rest = FBuffer.mid(FStart).toLower();
  const qsizetype at = rest.indexOf(ContentLength);
  if (at >= 0) {
    Consume(at);
    FResyncing = false;
    return true;
  }
  // Keep the longest tail that may be the first bytes of one.
  qsizetype keep = std::min<qsizetype>(rest.size(), ContentLength.size() - 1);
  while (keep > 0 && !ContentLength.startsWith(rest.right(keep)))
    --keep;
  Consume(rest.size() - keep);
  FResyncing = true;
  return false;
}

QByteArray TorlLspFrameReader::Frame(const QByteArray &body) {
  return "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}
