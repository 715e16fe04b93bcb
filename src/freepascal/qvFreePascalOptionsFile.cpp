/*
 * Maps the four options to and from fp.ini through TorlIniFile. Load reads each key with its
 * default and, when the file did not exist, saves at once so those defaults are written. Save
 * writes only these keys.
 */
#include "freepascal/qvFreePascalOptionsFile.h"

#include "core/orlIniFile.h"
#include "core/orlPaths.h"

#include <QFileInfo>

TqvFreePascalOptionsFile::TqvFreePascalOptionsFile(const QString &fileName) : FileName(fileName) {}

void TqvFreePascalOptionsFile::Load() {
  const TorlIniFile ini(FileName);
  FOptions.CompileMode =
      ini.ReadString(QStringLiteral("Compile"), QStringLiteral("CompileMode"), QStringLiteral("RELEASE"));
  FOptions.RunDirectory =
      ini.ReadString(QStringLiteral("Run"), QStringLiteral("RunDirectory"), ExtractFilePath(FileName));
  FOptions.Parameters = ini.ReadString(QStringLiteral("Run"), QStringLiteral("Parameters"), QString());
  // Only the exact text "1" turns the panel on; "0", any other text or a missing key leave it off.
  FOptions.InOutputPanel =
      ini.ReadString(QStringLiteral("Run"), QStringLiteral("OutputPanel"), QString()) == u'1';
  if (!QFileInfo::exists(FileName)) Save();
}

void TqvFreePascalOptionsFile::Save() {
  TorlIniFile ini(FileName);
  ini.WriteString(QStringLiteral("Compile"), QStringLiteral("CompileMode"), FOptions.CompileMode);
  TorlIniFile::TValues run{{QStringLiteral("RunDirectory"), FOptions.RunDirectory},
                           {QStringLiteral("Parameters"), FOptions.Parameters}};
  // The key is written when the option is on or the file already holds a non-empty value, so a
  // file that never had the key does not gain OutputPanel=0.
  if (FOptions.InOutputPanel ||
      !ini.ReadString(QStringLiteral("Run"), QStringLiteral("OutputPanel"), QString()).isEmpty())
    run.append(
        {QStringLiteral("OutputPanel"), FOptions.InOutputPanel ? QStringLiteral("1") : QStringLiteral("0")});
  ini.WriteValues(QStringLiteral("Run"), run);
}
