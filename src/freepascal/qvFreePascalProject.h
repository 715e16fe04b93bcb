#pragma once
// An open FreePascal program: its main file, and the fp.cfg and fp.ini beside it, which are created
// with defaults when missing. In a folder that cannot be written the project still opens: its modes
// and options are kept in memory only.

#include "freepascal/qvFreePascalConfigFile.h"
#include "freepascal/qvFreePascalOptionsFile.h"

#include <QString>
#include <memory>

class TqvFreePascalProject {
public:
  explicit TqvFreePascalProject(const QString &fileName);
  ~TqvFreePascalProject();

  QString FileName;
  // The folder of FileName, with a trailing separator.
  QString ProjectFolder() const;

  TqvFreePascalOptionsFile *OptionsFile() { return FOptionsFile.get(); }
  TqvFreePascalConfigFile *ConfigFile() { return FConfigFile.get(); }
  TqvFreePascalCompileModes *CompileModes() { return FConfigFile->CompileModes(); }
  TqvFreePascalOptions *Options() { return FOptionsFile->Options(); }

  // The named mode's switches joined for a command line ("" when no mode has that name); the named
  // mode becomes the current one.
  QString GetCompileModeSwitches(const QString &modeName);
  // Writes fp.cfg and fp.ini; does nothing when they are kept in memory only.
  void Save();
  // The project folder cannot be written: fp.cfg and fp.ini are neither created nor saved.
  bool InMemoryOnly() const { return FInMemoryOnly; }

private:
  bool FInMemoryOnly = false;
  // Declared in this order so the options file is freed first.
  std::unique_ptr<TqvFreePascalConfigFile> FConfigFile;
  std::unique_ptr<TqvFreePascalOptionsFile> FOptionsFile;
};
