// Fuzz harness for the source formatter: any bytes, read as UTF-8 in a mode picked by the first byte.
// The formatter must answer (formatted or refused) without crashing or hanging, and a formatted text
// is never empty and reads back to the same tokens.

#include "formatter/orlPascalFormatter.h"

#include <QString>

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  static const TorlPascalMode modes[] = {TorlPascalMode::Fpc, TorlPascalMode::ObjFpc, TorlPascalMode::Delphi,
                                         TorlPascalMode::Tp, TorlPascalMode::MacPas};
  const TorlPascalMode mode = modes[data[0] % 5];
  const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
  QString result;
  if (!TorlPascalFormatter::Format(text, mode, result)) return 0;
  if (result.isEmpty()) std::abort();
  std::vector<TorlFormatToken> a, b;
  if (!TorlPascalFormatLexer::Lex(text, mode, a) || !TorlPascalFormatLexer::Lex(result, mode, b) ||
      !TorlPascalFormatter::SameTokens(text, a, result, b))
    std::abort();
  return 0;
}
