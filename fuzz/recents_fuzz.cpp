// The recent files list: the list read from a file is read the same after it was stored again, and
// an added path is listed unless it cannot be stored faithfully.

#include "FuzzSupport.h"
#include "core/orlMRUIni.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  TFuzzInput input(data, size);
  const QString added = QString::fromUtf8(input.Until('\n'));
  const QString path = FuzzScratchFile(QStringLiteral("fuzz.recents.ini"));
  FuzzWriteFile(path, input.Rest());
  TorlMRUIni mru;
  mru.MaxCount = 1 << 30; // no entry is dropped for room
  mru.SetFileName(path);

  QStringList before;
  mru.GetList(&before);
  mru.SetList(&before);
  QStringList after;
  mru.GetList(&after);
  FUZZ_CHECK(after == before, FuzzShow(before) + QStringLiteral(" became ") + FuzzShow(after));

  mru.Add(added);
  QStringList withAdded;
  mru.GetList(&withAdded);
  const QString trimmed = added.trimmed();
  const bool storable = !added.isEmpty() && trimmed == added && !added.contains(QLatin1Char('\r')) &&
                        !added.startsWith(QLatin1Char(';')) && !added.startsWith(QLatin1Char('['));
  if (storable) FUZZ_CHECK(mru.Contains(added), FuzzShow(added) + QStringLiteral(" was not added"));
  // Nothing else changes: the entries before it stay, in order.
  QStringList others = withAdded;
  others.removeIf([&added](const QString &entry) { return entry.compare(added, Qt::CaseInsensitive) == 0; });
  QStringList beforeOthers = before;
  beforeOthers.removeIf(
      [&added](const QString &entry) { return entry.compare(added, Qt::CaseInsensitive) == 0; });
  FUZZ_CHECK(others == beforeOthers, FuzzShow(beforeOthers) + QStringLiteral(" became ") + FuzzShow(others));
  return 0;
}
