// A program's main source file, read to tell a GUI program from a console one.
#include "run/orlProgramRunner.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  TorlProgramRunner::IsGuiProgramSource(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
  return 0;
}
