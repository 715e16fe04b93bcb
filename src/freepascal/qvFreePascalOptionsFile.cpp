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
  if (!QFileInfo::exists(FileName)) Save();
}

void TqvFreePascalOptionsFile::Save() {
  TorlIniFile ini(FileName);
  ini.WriteString(QStringLiteral("Compile"), QStringLiteral("CompileMode"), FOptions.CompileMode);
  ini.WriteValues(QStringLiteral("Run"), {{QStringLiteral("RunDirectory"), FOptions.RunDirectory},
                                          {QStringLiteral("Parameters"), FOptions.Parameters}});
}
