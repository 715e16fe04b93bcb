#pragma once
// Finds the source of a unit as the compiler would: the using file's folder and the project
// folder, the -Fu folders and search path, then the compiler's own library, where each unit maps
// to the source its installed .ppu was compiled from (the .ppu records the source names; they are
// looked up under the FreePascal source tree's folders for this target).

#include "insight/orlInsightDefines.h"
#include "insight/orlInsightEngine.h"

#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>

struct TorlPpuInfo {
  QString Module;
  QStringList Sources; // the main source first, then its include files, as file names
};

class TorlInsightUnitResolver {
public:
  TorlInsightUnitResolver(const TorlInsightOptions &options, const TorlInsightTarget &target);

  // The source of a unit used from `fromFile`; empty when not found.
  QString FindUnit(const QString &name, const QString &fromFile);
  // Include folders for parsing a file: the -Fi folders, and for a library source the folders of
  // the include files its .ppu records (or the library's usual ones).
  QStringList IncludeFoldersFor(const QString &file);
  // The FreePascal source tree in use (empty when none was found).
  QString FpcSourceFolder() const { return FSourceFolder; }
  QString UnitsFolder() const { return FUnitsFolder; }
  // Every unit source of the library (rtl and packages, not packages/ide), sorted.
  QStringList LibraryFiles();
  bool IsLibraryFile(const QString &file) const;

  static QString DetectFpcSourceFolder(const QString &version);
  static QString DetectUnitsFolder(const TorlInsightTarget &target);
  // Reads the module name and the source file names from a compiled unit; nothing for a file that
  // is not a readable .ppu.
  static std::optional<TorlPpuInfo> ReadPpu(const QByteArray &bytes);
  static bool IsPascalSource(const QString &file);

private:
  void BuildLibrary();
  QString FindInFolder(const QString &folder, const QString &name) const;
  QString BestCandidate(const QStringList &candidates, const QString &root) const;
  int Score(const QString &path, const QString &root) const;

  TorlInsightOptions FOptions;
  TorlInsightTarget FTarget;
  QString FSourceFolder;
  QString FUnitsFolder;
  QMutex FMutex;
  bool FLibraryBuilt = false;
  QHash<QString, QStringList> FFileNames;       // lower-case file name -> paths in the source tree
  QHash<QString, QString> FLibraryUnits;        // lower-case unit name -> source
  QHash<QString, QStringList> FLibraryIncludes; // source -> include folders
  QStringList FLibraryFiles;
  QStringList FDefaultIncludes;
  QHash<QString, QString> FFound; // cache of FindUnit: "fromFolder|name" -> path
  QStringList FForeignFolders;    // rtl folders of other systems and processors
};
