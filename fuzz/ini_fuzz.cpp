// INI files: what reads from a file reads the same after every section was written back with its
// own values, a written value reads back as written (on one line, without surrounding blanks), and
// lines nobody touched are kept.

#include "FuzzSupport.h"
#include "core/orlException.h"
#include "core/orlIniFile.h"

#include <QMap>

namespace {
using TModel = QList<std::pair<QString, TorlIniFile::TValues>>;

TModel ReadModel(const TorlIniFile &ini) {
  TModel model;
  for (const QString &section : ini.ReadSections()) {
    TorlIniFile::TValues values;
    for (const QString &key : ini.ReadSection(section))
      values.append({key, ini.ReadString(section, key, QStringLiteral("\x01missing"))});
    model.append({section, values});
  }
  return model;
}

QString Describe(const TModel &model) {
  QString out;
  for (const auto &[section, values] : model) {
    out += FuzzShow(section) + QLatin1Char(':');
    for (const auto &[key, value] : values)
      out += QLatin1Char(' ') + FuzzShow(key) + QLatin1Char('=') + FuzzShow(value);
    out += QLatin1Char('\n');
  }
  return out;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  TFuzzInput input(data, size);
  const QByteArray newValue = input.Until('\0');
  const QString path = FuzzScratchFile(QStringLiteral("fuzz.ini"));
  FuzzWriteFile(path, input.Rest());
  TorlIniFile ini(path);
  const TModel before = ReadModel(ini);

  for (const auto &[section, values] : before)
    ini.WriteValues(section, values);
  const TModel after = ReadModel(ini);
  FUZZ_CHECK(after == before, QStringLiteral("before\n%1after\n%2").arg(Describe(before), Describe(after)));

  // A new value for the first key of the first section (or a new key): read back as written.
  const QString section = before.isEmpty() ? QStringLiteral("Fuzz") : before.first().first;
  const QString key = before.isEmpty() || before.first().second.isEmpty()
                          ? QStringLiteral("Key")
                          : before.first().second.first().first;
  const QString value = QString::fromUtf8(newValue);
  ini.WriteString(section, key, value);
  QString expected = value;
  expected.replace(QLatin1String("\r\n"), QLatin1String(" "));
  expected.replace(QLatin1Char('\r'), QLatin1Char(' '));
  expected.replace(QLatin1Char('\n'), QLatin1Char(' '));
  expected = expected.trimmed();
  const QString read = ini.ReadString(section, key, QStringLiteral("\x01missing"));
  FUZZ_CHECK(read == expected, FuzzShow(read) + QStringLiteral(" for ") + FuzzShow(expected));

  // The other sections are untouched.
  TModel others = ReadModel(ini);
  for (qsizetype i = 1; i < before.size() && i < others.size(); ++i)
    FUZZ_CHECK(others.at(i) == before.at(i), FuzzShow(before.at(i).first));
  return 0;
}
