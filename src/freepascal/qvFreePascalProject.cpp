#include "freepascal/qvFreePascalProject.h"

#include "core/orlPaths.h"
#include "freepascal/qvFreePascal.h"

TqvFreePascalProject::TqvFreePascalProject(const QString &fileName) : FileName(fileName) {
  FConfigFile = std::make_unique<TqvFreePascalConfigFile>(ProjectFolder() + QStringLiteral("fp.cfg"));
  FConfigFile->Load();
  FOptionsFile = std::make_unique<TqvFreePascalOptionsFile>(ProjectFolder() + QStringLiteral("fp.ini"));
  FOptionsFile->Load();
}

TqvFreePascalProject::~TqvFreePascalProject() = default;

QString TqvFreePascalProject::ProjectFolder() const {
  return ExtractFilePath(FileName);
}

QString TqvFreePascalProject::GetCompileModeSwitches(const QString &modeName) {
  TqvFreePascalCompileModes *modes = CompileModes();
  modes->SelectByName(modeName);
  const TqvFreePascalCompileMode *mode = modes->Current();
  return mode ? JoinSwitches(*mode) : QString();
}

void TqvFreePascalProject::Save() {
  FConfigFile->Save();
  FOptionsFile->Save();
}
