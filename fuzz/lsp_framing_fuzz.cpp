// Fuzz harness for the language server's input: Content-Length framing fed in pieces of a size the
// first byte picks, each body read as JSON-RPC, and contentChanges applied to an open document.
// Without header errors the pieces never change the bodies; every body frames back to itself; a
// message is told apart or refused with a code; a refused change leaves the document as it was.

#include "FuzzSupport.h"

#include "insight/orlJsonRpc.h"
#include "insight/orlLspDocuments.h"
#include "insight/orlLspFraming.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cstdint>

namespace {

struct TRead {
  QList<QByteArray> Bodies;
  int Errors = 0;
};

TRead ReadAll(const QByteArray &stream, qsizetype piece) {
  TorlLspFrameReader reader;
  TRead read;
  for (qsizetype at = 0; at < stream.size(); at += piece) {
    reader.Append(stream.mid(at, piece));
    QByteArray body;
    QString error;
    for (;;) {
      const auto r = reader.Next(body, error);
      if (r == TorlLspFrameReader::TResult::NeedMore) break;
      if (r == TorlLspFrameReader::TResult::Error) {
        FUZZ_CHECK(!error.isEmpty(), QStringLiteral("an error without a reason"));
        ++read.Errors;
      } else {
        FUZZ_CHECK(body.size() <= TorlLspFrameReader::MaxBodySize, QStringLiteral("a body above the limit"));
        read.Bodies << body;
      }
    }
    // What waits is at most a header and one body.
    FUZZ_CHECK(reader.Pending() <= stream.size(), QStringLiteral("more pending than was read"));
  }
  return read;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  const qsizetype piece = 1 + data[0] % 64;
  const QByteArray stream(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

  const TRead whole = ReadAll(stream, stream.size() + 1);
  const TRead pieces = ReadAll(stream, piece);
  if (whole.Errors == 0 && pieces.Errors == 0)
    FUZZ_CHECK(whole.Bodies == pieces.Bodies, QStringLiteral("pieces of %1 changed the messages").arg(piece));

  TorlLspDocuments documents;
  const QString uri = QStringLiteral("file:///f/a.pas");
  documents.Open(uri, QStringLiteral("unit a;\r\ninterface\n\U0001F600 x\nend."), 1);
  for (const QByteArray &body : whole.Bodies) {
    const QList<QByteArray> again = ReadAll(TorlLspFrameReader::Frame(body), 7).Bodies;
    FUZZ_CHECK(again.size() == 1 && again.first() == body,
               QStringLiteral("a body does not frame back to itself"));

    const TorlJsonRpcMessage m = TorlJsonRpcMessage::Parse(body);
    if (m.Kind == TorlJsonRpcMessage::TKind::Invalid) {
      FUZZ_CHECK(m.ErrorCode != 0 && !m.ErrorMessage.isEmpty(), QStringLiteral("refused without a code"));
      continue;
    }
    if (m.Kind == TorlJsonRpcMessage::TKind::Request)
      FUZZ_CHECK(!m.Method.isEmpty() && (m.Id.isString() || m.Id.isDouble()),
                 QStringLiteral("a request without method or id"));
    const QJsonValue changes = m.Params.toObject().value(QLatin1String("contentChanges"));
    if (!changes.isArray()) continue;
    const QString before = documents.Find(uri)->Text;
    QString error;
    if (!documents.Change(uri, 2, changes.toArray(), error))
      FUZZ_CHECK(documents.Find(uri)->Text == before, QStringLiteral("a refused change altered the text"));
    for (const QString &path :
         {TorlLspDocuments::PathFromUri(m.Params.toObject().value(QLatin1String("uri")).toString())})
      FUZZ_CHECK(path.isEmpty() || path.startsWith(QLatin1Char('/')), FuzzShow(path));
  }
  return 0;
}
