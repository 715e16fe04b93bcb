// A project's fp.cfg and fp.ini: the modes and options read from a file are read again the same
// after a save, and a second save writes the same bytes. The first input byte picks the file.

#include "FuzzSupport.h"
#include "freepascal/qvFreePascalConfigFile.h"
#include "freepascal/qvFreePascalOptionsFile.h"

namespace {
using TModes = QList<std::pair<QString, QStringList>>;

// Collects each compile mode's name with its lines as a string list, in list order, so that two
// reads can be compared as plain values.
TModes Modes(TqvFreePascalConfigFile &file) {
  TModes modes;
  TqvFreePascalCompileModes *list = file.CompileModes();
  for (int i = 0; i < list->Count(); ++i)
    modes.append({list->Items(i)->Name, *list->Items(i)});
  return modes;
}

QString Describe(const TModes &modes) {
  QString out;
  for (const auto &[name, lines] : modes)
    out += FuzzShow(name) + QLatin1Char(' ') + FuzzShow(lines) + QLatin1Char('\n');
  return out;
}

// Round trip: load the written bytes, save over the same path, then load that saved file into a
// fresh object. The modes must match, and saving the second object to bytes must equal the first
// saved file, so a save is stable after one pass.
void ConfigFile(const QByteArray &bytes) {
  const QString path = FuzzScratchFile(QStringLiteral("fp.cfg"));
  FuzzWriteFile(path, bytes);
  TqvFreePascalConfigFile first(path);
  first.Load();
  const TModes before = Modes(first);
  first.Save();
  const QByteArray saved = FuzzReadFile(path);
  TqvFreePascalConfigFile second(path);
  second.Load();
  const TModes after = Modes(second);
  FUZZ_CHECK(after == before, QStringLiteral("before\n%1after\n%2").arg(Describe(before), Describe(after)));
  FUZZ_CHECK(second.SaveToBytes() == saved, QStringLiteral("a second save writes other bytes"));
}

// Same round trip for fp.ini, comparing only the compile mode, run directory and parameters; here
// the second save goes to disk again and the file is reread.
void OptionsFile(const QByteArray &bytes) {
  const QString path = FuzzScratchFile(QStringLiteral("fp.ini"));
  FuzzWriteFile(path, bytes);
  TqvFreePascalOptionsFile first(path);
  first.Load();
  const TqvFreePascalOptions before = *first.Options();
  first.Save();
  const QByteArray saved = FuzzReadFile(path);
  TqvFreePascalOptionsFile second(path);
  second.Load();
  const TqvFreePascalOptions after = *second.Options();
  FUZZ_CHECK(after.CompileMode == before.CompileMode,
             FuzzShow(before.CompileMode) + QStringLiteral(" became ") + FuzzShow(after.CompileMode));
  FUZZ_CHECK(after.RunDirectory == before.RunDirectory,
             FuzzShow(before.RunDirectory) + QStringLiteral(" became ") + FuzzShow(after.RunDirectory));
  FUZZ_CHECK(after.Parameters == before.Parameters,
             FuzzShow(before.Parameters) + QStringLiteral(" became ") + FuzzShow(after.Parameters));
  second.Save();
  FUZZ_CHECK(FuzzReadFile(path) == saved, QStringLiteral("a second save writes other bytes"));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  TFuzzInput input(data, size);
  // Only the lowest bit of the first byte chooses; an empty input reads as 0 and so takes the
  // fp.cfg path with no bytes.
  const bool options = input.Byte() & 1;
  const QByteArray bytes = input.Rest();
  if (options)
    OptionsFile(bytes);
  else
    ConfigFile(bytes);
  return 0;
}
