#pragma once
// Content-Length framing of Language Server Protocol messages: bytes come in as the pipe delivers
// them, whole message bodies come out. A broken header is reported and skipped up to the next
// header, so one bad message never stops the stream.

#include <QByteArray>
#include <QString>

class TorlLspFrameReader {
public:
  enum class TResult { Message, NeedMore, Error };

  // Bodies above this are refused unread (the header is dropped and the reader looks for the next).
  static constexpr qint64 MaxBodySize = 256LL * 1024 * 1024;
  // A header block that grows past this without its blank line is refused.
  static constexpr qsizetype MaxHeaderSize = 8192;

  void Append(const QByteArray &bytes) { FBuffer.append(bytes); }
  // The next whole body (Message), nothing yet (NeedMore), or a broken header (Error, with the
  // reason); call again after an Error to go on with what follows.
  TResult Next(QByteArray &body, QString &error);
  // Bytes received and not yet taken as a message (part of a message when the input ends here).
  qsizetype Pending() const { return FBuffer.size() - FStart; }

  // A body with its header, ready to write.
  static QByteArray Frame(const QByteArray &body);

private:
  void Consume(qsizetype count);
  TResult TakeBody(QByteArray &body);
  // Drops bytes up to the next Content-Length header; false while none has come yet.
  bool Resync();

  QByteArray FBuffer;
  qsizetype FStart = 0;
  qsizetype FScanned = 0; // where the search for the header's end goes on
  bool FResyncing = false;
  // The message being waited for once its header is read (the header stays in the buffer).
  qint64 FBodyLength = -1;
  qsizetype FHeaderSize = 0;
};
