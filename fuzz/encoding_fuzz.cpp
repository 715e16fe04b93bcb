// Files of any encoding: detection agrees with decoding, and a file without a problem, or any file
// read as ANSI, is written back in its own encoding byte for byte.

#include "FuzzSupport.h"
#include "editing/orlTextFileEncoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  TFuzzInput input(data, size);
  input.Byte(); // kept so that the corpus of the former harness still means the same bytes
  const QByteArray bytes = input.Rest();

  const TorlTextEncoding detected = DetectTextEncoding(bytes);
  const QString decoded = DecodeText(bytes, detected);
  if (detected == TorlTextEncoding::Ansi) FUZZ_CHECK(decoded.size() == bytes.size(), FuzzShow(decoded));
  if (IsAsciiText(bytes)) FUZZ_CHECK(decoded == QString::fromLatin1(bytes), FuzzShow(decoded));
  FUZZ_CHECK(DominantLineEnding(bytes) == DominantLineEnding(decoded) ||
                 detected == TorlTextEncoding::Utf16LE || detected == TorlTextEncoding::Utf16BE,
             QStringLiteral("line ends counted differently"));

  const TorlTextEncoding encoding = FileEncoding(bytes);
  const TorlTextProblem problem = DetectTextProblem(bytes, encoding);
  FUZZ_CHECK(FirstUnencodable(DecodeText(bytes, encoding), encoding) == -1 ||
                 problem == TorlTextProblem::InvalidUnicode,
             QStringLiteral("decoded text the encoding cannot hold"));

  const QString path = FuzzScratchFile(QStringLiteral("fuzz.pas"));
  FuzzWriteFile(path, bytes);
  const TorlTextFileContent first = LoadTextFile(path);
  FUZZ_CHECK(first.Text == decoded && first.Encoding == detected, FuzzShow(first.Text));
  if (problem != TorlTextProblem::None && encoding != TorlTextEncoding::Ansi) return 0;
  SaveTextFile(path, DecodeText(bytes, encoding), encoding);
  const QByteArray saved = FuzzReadFile(path);
  FUZZ_CHECK(saved == bytes,
             QStringLiteral("written back as ") + FuzzShow(QString::fromLatin1(saved.toHex())));
  return 0;
}
