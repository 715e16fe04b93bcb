#include "freepascal/qvFreePascalProject.h"

#include "core/orlException.h"
#include "core/orlPaths.h"

#include <QFileInfo>
#include "freepascal/qvFreePascal.h"

TqvFreePascalProject::TqvFreePascalProject(const QString &fileName) : FileName(fileName) {
  FInMemoryOnly = QFileInfo(ProjectFolder()).isDir() && !IsFolderWritable(ProjectFolder());
  // Loading writes a missing file with its defaults; in a folder that cannot be written the
  // defaults stay in memory (a file that exists but cannot be read is still an error).
  const auto load = [this](auto &file, const QString &name) {
    try {
      file->Load();
    } catch (const Exception &) {
      if (!FInMemoryOnly || QFileInfo::exists(name)) throw;
    }
  };
  const QString config = ProjectFolder() + QStringLiteral("fp.cfg");
  FConfigFile = std::make_unique<TqvFreePascalConfigFile>(config);
  load(FConfigFile, config);
  const QString options = ProjectFolder() + QStringLiteral("fp.ini");
  FOptionsFile = std::make_unique<TqvFreePascalOptionsFile>(options);
  load(FOptionsFile, options);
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
  if (FInMemoryOnly) return;
  FConfigFile->Save();
  FOptionsFile->Save();
}
