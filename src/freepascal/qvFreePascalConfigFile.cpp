#include "freepascal/qvFreePascalConfigFile.h"

#include "core/orlFiles.h"
#include "core/orlIniFile.h"
#include "freepascal/qvFreePascal.h"

#include <QFile>

TqvFreePascalConfigFile::TqvFreePascalConfigFile(const QString &fileName) : FileName(fileName) {}

void TqvFreePascalConfigFile::Load() {
  FCompileModes.Clear();
  if (!QFile::exists(FileName)) {
    TqvFreePascalCompileMode *mode = FCompileModes.Add(QStringLiteral("RELEASE"));
    mode->append(DefaultReleaseSwitches());
    Save();
    return;
  }
  QString text = DecodeEightBitText(ReadFileBytes(FileName));
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));

  TqvFreePascalCompileMode *current = nullptr;
  const QStringList lines = text.split(QLatin1Char('\n'));
  for (const QString &line : lines) {
    if (line.size() < 2) continue;
    if (line.at(0) != QLatin1Char('#')) {
      // Switch lines before the first block have no mode to belong to: the compiler's own file may
      // hold such lines, and they are left out.
      if (current) current->append(line);
      continue;
    }
    if (line.at(1) == QLatin1Char(' ')) continue; // comment
    if (line.left(7).compare(QLatin1String("#IFDEF "), Qt::CaseInsensitive) == 0)
      current = FCompileModes.Add(line.mid(7));
    // Any other directive (#ENDIF, #ELSE, #DEFINE...) is skipped.
  }
}

QByteArray TqvFreePascalConfigFile::SaveToBytes() {
  const QString crlf = QStringLiteral("\r\n");
  QString text = QStringLiteral("# Automaticly created file, don't edit.") + crlf;
  // Walking by ItemIndex leaves the last mode current; every reader of Current selects a mode first.
  for (int i = 0; i < FCompileModes.Count(); ++i) {
    FCompileModes.ItemIndex = i;
    const TqvFreePascalCompileMode *mode = FCompileModes.Current();
    text += QStringLiteral("#IFDEF ") + mode->Name + crlf;
    for (const QString &line : *mode)
      text += line + crlf;
    text += QStringLiteral("#ENDIF") + crlf + crlf;
  }
  return text.toUtf8();
}

void TqvFreePascalConfigFile::Save() {
  WriteFileBytes(FileName, SaveToBytes());
}
