// A stored search path and environment values: rows split and joined again must read back the same,
// and reference expansion must take any text.
#include "mainwindow/orlDelimitedText.h"
#include "mainwindow/orlEnvironment.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
  const QStringList rows = SplitDelimitedText(text);
  if (SplitDelimitedText(JoinDelimitedText(rows)) != rows) std::abort();
  const TorlEnvironmentLookup lookup = [](const QString &name) -> std::optional<QString> {
    if (name.size() % 2) return std::nullopt;
    return name + name;
  };
  ExpandPosixReferences(text, lookup);
  ExpandWindowsReferences(text, lookup);
  return 0;
}
