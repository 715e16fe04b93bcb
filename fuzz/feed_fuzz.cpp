// Release feeds: any bytes must parse or be refused without a crash, a hang or unbounded memory.

#include "webupdate/orlSFFeed.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QByteArray text =
      FeedTextFromBlocks(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
  TorlDownloads downloads;
  ParseSFFeed(
      text, [](const TorlDownload &d) { return !d.Title.isEmpty() && !d.Link.isEmpty(); }, downloads);
  return 0;
}
