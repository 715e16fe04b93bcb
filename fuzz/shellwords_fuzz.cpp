// Run parameters as typed by the user: split into words, then quoted back and split again, which
// must give the same words.
#include "run/orlShellWords.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
  QStringList words;
  if (!SplitShellWords(text, words)) return 0;
  QStringList quoted;
  for (QString word : std::as_const(words))
    quoted.append(u'\'' + word.replace(u'\'', QStringLiteral("'\\''")) + u'\'');
  QStringList again;
  if (!SplitShellWords(quoted.join(u' '), again) || again != words) std::abort();
  return 0;
}
