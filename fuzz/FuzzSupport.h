#pragma once
// Shared by the fuzz harnesses: property checks that stop the run with a message, a private
// scratch folder for formats that are read from files, and a way to take an input apart.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>

// Stops the run (libFuzzer keeps the input as a crash; the corpus replay fails) when a property
// does not hold.
#define FUZZ_CHECK(condition, what)                                                                          \
  do {                                                                                                       \
    if (!(condition)) FuzzFail(__FILE__, __LINE__, #condition, (what));                                      \
  } while (0)

[[noreturn]] void FuzzFail(const char *file, int line, const char *condition, const QString &what);

// A path in a folder of this process's own (on a memory file system when there is one); the
// folder is removed when the process ends.
QString FuzzScratchFile(const QString &name);
void FuzzWriteFile(const QString &path, const QByteArray &bytes);
QByteArray FuzzReadFile(const QString &path);

// A readable form of a text for messages: control characters and non-ASCII as escapes.
QString FuzzShow(const QString &text);
QString FuzzShow(const QStringList &list);

// Takes an input apart from the front: single bytes for choices, the rest as it is.
class TFuzzInput {
public:
  TFuzzInput(const uint8_t *data, size_t size)
      : FData(reinterpret_cast<const char *>(data), qsizetype(size)) {}
  bool AtEnd() const { return FPos >= FData.size(); }
  // The next byte; 0 once the input is used up.
  uint8_t Byte() { return AtEnd() ? 0 : uint8_t(FData.at(FPos++)); }
  // Bytes up to the next separator byte (not included), or to the end.
  QByteArray Until(char separator);
  QByteArray Rest();

private:
  QByteArray FData;
  qsizetype FPos = 0;
};
