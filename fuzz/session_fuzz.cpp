// A project's state file and a recovery copy as read back at start: whatever the bytes, reading
// gives a session that is stored and read again unchanged, and a copy that survives the same.

#include "FuzzSupport.h"
#include "session/qvRecovery.h"
#include "session/qvSession.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
  const QJsonDocument document = QJsonDocument::fromJson(bytes);
  const TqvSession session =
      TqvSession::FromJson(document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()));
  FUZZ_CHECK(session.ActiveIndex >= -1 && session.ActiveIndex < session.Files.size(),
             QStringLiteral("active index out of range"));
  const QByteArray stored = QJsonDocument(session.ToJson().toObject()).toJson();
  FUZZ_CHECK(TqvSession::FromJson(QJsonDocument::fromJson(stored).object()) == session,
             QStringLiteral("a session changed when stored again"));

  if (const auto entry = TqvRecovery::Parse(bytes)) {
    const auto again = TqvRecovery::Parse(TqvRecovery::Serialize(*entry));
    FUZZ_CHECK(again && again->Text == entry->Text && again->FileName == entry->FileName &&
                   again->Encoding == entry->Encoding,
               QStringLiteral("a recovery copy changed when stored again"));
  }
  return 0;
}
