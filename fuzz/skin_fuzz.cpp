// Skin.ini: a file is either refused with a message naming it or gives a named skin with valid
// colours, and reading it twice gives the same skin.

#include "FuzzSupport.h"
#include "ui/zphSkins.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
  const QString path = FuzzScratchFile(QStringLiteral("Skin.ini"));
  FuzzWriteFile(path, bytes);
  TzphSkin skin;
  const QString error = ReadSkinIni(path, skin);
  if (!error.isEmpty()) {
    FUZZ_CHECK(error.contains(path), error);
    return 0;
  }
  FUZZ_CHECK(!skin.Name.isEmpty(), QStringLiteral("a skin without a name"));
  for (auto it = skin.Colors.cbegin(); it != skin.Colors.cend(); ++it)
    FUZZ_CHECK(it.value().isValid(), it.key());
  TzphSkin again;
  FUZZ_CHECK(ReadSkinIni(path, again).isEmpty(), QStringLiteral("a second read fails"));
  FUZZ_CHECK(again.Name == skin.Name && again.Colors == skin.Colors && again.StyleSheet == skin.StyleSheet &&
                 again.Palette == skin.Palette,
             QStringLiteral("a second read gives another skin"));
  return 0;
}
