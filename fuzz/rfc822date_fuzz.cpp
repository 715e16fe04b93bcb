// RFC 822 dates of a feed: any text must parse to a valid moment or be refused.

#include "webupdate/orlRfc822Date.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
  QDateTime utc;
  if (ParseRfc822DateUtc(text, utc) && !utc.isValid()) std::abort();
  return 0;
}
