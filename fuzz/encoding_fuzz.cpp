// Source files of any encoding: the text decoded from a file is saved as UTF-8 and loads back as
// the same text (with the chosen line ends), and the detection agrees with the decoding.

#include "FuzzSupport.h"
#include "editing/orlTextFileEncoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  TFuzzInput input(data, size);
  const TorlLineEnding ending = static_cast<TorlLineEnding>(input.Byte() % 3);
  const QByteArray bytes = input.Rest();

  const TorlTextEncoding detected = DetectTextEncoding(bytes);
  const QString decoded = DecodeText(bytes, detected);
  if (detected == TorlTextEncoding::Ansi) FUZZ_CHECK(decoded.size() == bytes.size(), FuzzShow(decoded));
  if (IsAsciiText(bytes)) FUZZ_CHECK(decoded == QString::fromLatin1(bytes), FuzzShow(decoded));
  FUZZ_CHECK(DominantLineEnding(bytes) == DominantLineEnding(decoded) ||
                 detected == TorlTextEncoding::Utf16LE || detected == TorlTextEncoding::Utf16BE,
             QStringLiteral("line ends counted differently"));

  const QString path = FuzzScratchFile(QStringLiteral("fuzz.pas"));
  FuzzWriteFile(path, bytes);
  const TorlTextFileContent first = LoadTextFile(path);
  FUZZ_CHECK(first.Text == decoded && first.Encoding == detected, FuzzShow(first.Text));
  SaveTextFile(path, first.Text, ending);
  const QByteArray saved = FuzzReadFile(path);
  FUZZ_CHECK(QString::fromUtf8(saved).toUtf8() == saved, QStringLiteral("saved text is not valid UTF-8"));
  const TorlTextFileContent second = LoadTextFile(path);
  const QString expected = NormalizeLineEndings(first.Text, ending);
  FUZZ_CHECK(second.Text == expected,
             FuzzShow(expected) + QStringLiteral(" came back as ") + FuzzShow(second.Text));
  FUZZ_CHECK(SplitLines(second.Text) == SplitLines(first.Text), QStringLiteral("the lines differ"));
  return 0;
}
