#pragma once
// The compile that a debug session needs. gdb needs the compiler's debug information (-g), line
// information (-gl) and no optimization (-O-). When the current mode already gives all three the
// user's own build is debugged; otherwise the switches are added and the units and the program go
// to a folder of their own, so the program the mode builds is never replaced.
//
// fpc looks for a unit's compiled form beside its source before it looks in the unit output folder,
// so units a normal compile left beside the sources would be linked into the debug build as they
// are, without debug information. While any such unit is there the debug build rebuilds every unit
// of the project (-B); the units of the FreePascal library have no source on the search path and
// are never rebuilt.

#include <QString>
#include <QStringList>

struct TorlDebugBuildPlan {
  bool SeparateFolder = false;
  QStringList Arguments;   // the mode's arguments followed by what debugging adds
  QString OutputFolder;    // where the units and the program go; empty: where the mode puts them
  bool RebuildAll = false; // compiled units beside the sources would hide the debug folder's
};

class TorlDebugBuild {
public:
  // Whether arguments already give everything debugging needs.
  static bool HasDebugSwitches(const QStringList &modeArguments);
  // The plan for a project. The folder is "<project>/debug/<cpu>-<os>" when the project folder
  // can be written, else the same under fallbackFolder (the cache), named after the project.
  static TorlDebugBuildPlan Plan(const QStringList &modeArguments, const QString &projectFile,
                                 const QString &fallbackFolder, const QString &targetName = HostTarget());
  // Whether a unit compiled beside its source (name.ppu with name.pas, .pp or .p in the same folder)
  // is in one of the folders.
  static bool HasUnitsBesideSources(const QStringList &sourceFolders);
  // The program the plan builds, given the one the mode builds.
  static QString ProgramFile(const TorlDebugBuildPlan &plan, const QString &modeProgram);
  // "x86_64-linux" for this build of the program.
  static QString HostTarget();
};
