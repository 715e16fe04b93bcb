// Code editor style files (.ces): what a file gives saves to a file that gives the same style, both
// as a new file and written over the old one, whose other lines stay.

#include "FuzzSupport.h"
#include "editing/orlSynCodeEditorStyle.h"

#include <QFile>

namespace {
bool SameStyle(const TPascalCodeEditorStyle &a, const TPascalCodeEditorStyle &b) {
  if (a.ExtraLineSpacing != b.ExtraLineSpacing || a.Background != b.Background ||
      a.ActiveLineBackground != b.ActiveLineBackground || !(a.Selection == b.Selection) ||
      !(a.Gutter == b.Gutter))
    return false;
  for (int i = int(orlFirstStyledTokenKind); i < orlPascalTokenKindCount; ++i)
    if (!(a.Attribute(TorlPascalTokenKind(i)) == b.Attribute(TorlPascalTokenKind(i)))) return false;
  return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
  const QString path = FuzzScratchFile(QStringLiteral("fuzz.ces"));
  const QString fresh = FuzzScratchFile(QStringLiteral("fresh.ces"));
  FuzzWriteFile(path, bytes);
  QFile::remove(fresh);

  TPascalCodeEditorStyle style = CreateClassicStyle();
  style.LoadFromFile(path);
  style.SaveToFile(fresh);
  TPascalCodeEditorStyle fromFresh;
  fromFresh.LoadFromFile(fresh);
  FUZZ_CHECK(SameStyle(fromFresh, style), QStringLiteral("a new file gives another style"));

  style.SaveToFile(path); // over the file it came from
  TPascalCodeEditorStyle fromOld;
  fromOld.LoadFromFile(path);
  FUZZ_CHECK(SameStyle(fromOld, style), QStringLiteral("the updated file gives another style"));
  return 0;
}
