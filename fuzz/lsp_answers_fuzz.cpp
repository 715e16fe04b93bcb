// Fuzz harness for the language server's answers as the editor reads them: the input is a JSON
// completion result and a signature. Every entry has a label, the entries are in order and each
// name and kind comes once; a signature's parts always put its label back together.

#include "FuzzSupport.h"

#include "insight/orlLspAnswers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  const int active = int(data[0]) - 8;
  const QJsonDocument document =
      QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1)));
  const QJsonValue value = document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());

  const QList<TorlCompletionEntry> entries = OrlLspAnswers::CompletionEntries(value);
  for (qsizetype i = 0; i < entries.size(); ++i) {
    FUZZ_CHECK(!entries[i].Label.isEmpty(), QStringLiteral("an entry without a label"));
    FUZZ_CHECK(entries[i].Overloads >= 0, QStringLiteral("a negative count of overloads"));
    if (i > 0) {
      const int order = entries[i - 1].Label.compare(entries[i].Label, Qt::CaseInsensitive);
      FUZZ_CHECK(order <= 0, FuzzShow(QStringList{entries[i - 1].Label, entries[i].Label}));
      FUZZ_CHECK(entries[i - 1].Label != entries[i].Label || entries[i - 1].Kind != entries[i].Kind,
                 QStringLiteral("an overload listed twice: ") + FuzzShow(entries[i].Label));
    }
  }

  const QJsonValue signatures = value.toObject().value(QLatin1String("signatures"));
  for (const QJsonValue &signature : signatures.toArray()) {
    const TorlSignatureParts parts = OrlLspAnswers::SignatureParts(signature, active);
    FUZZ_CHECK(parts.Before + parts.Parameter + parts.After ==
                   signature.toObject().value(QLatin1String("label")).toString(),
               QStringLiteral("the parts do not make the label"));
  }
  return 0;
}
