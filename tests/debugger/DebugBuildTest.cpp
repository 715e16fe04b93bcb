// The debug compile: the user's build is debugged as it is, or built apart with debug switches.
#include "debugger/orlDebugBuild.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(DebugBuild, ModesThatAlreadyDebugNeedNothing) {
  const struct {
    QStringList Arguments;
    bool Enough;
  } cases[] = {
      {{"-g", "-gl"}, true},
      {{"-gl"}, true},
      {{"-g", "-gl", "-O-"}, true},
      {{"-g", "-gl", "-O1"}, true},
      {{"-g", "-gl", "-O2"}, false},
      {{"-O3", "-g", "-gl", "-O-"}, true}, // the last one counts
      {{"-g"}, false},                     // no line information
      {{"-gw3"}, false},
      {{"-gl", "-g-"}, false},
      {{"-g", "-gl", "-Xs"}, false}, // stripped
      {{"-ghl"}, false},             // heap trace with lines is no debug information
      {{}, false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(TorlDebugBuild::HasDebugSwitches(c.Arguments), c.Enough) << c.Arguments.join(' ').toStdString();
}

TEST(DebugBuild, OtherModesBuildIntoAFolderOfTheirOwn) {
  QTemporaryDir dir;
  const QString project = QDir(dir.path()).filePath("demo.pas");
  const TorlDebugBuildPlan same =
      TorlDebugBuild::Plan({"-g", "-gl"}, project, dir.path() + "/cache", "x86_64-linux");
  EXPECT_FALSE(same.SeparateFolder);
  EXPECT_EQ(TorlDebugBuild::ProgramFile(same, "/p/demo"), "/p/demo");

  const TorlDebugBuildPlan plan =
      TorlDebugBuild::Plan({"-O2", "-Xs"}, project, dir.path() + "/cache", "x86_64-linux");
  ASSERT_TRUE(plan.SeparateFolder);
  const QString folder = QDir(dir.path()).filePath("debug/x86_64-linux");
  EXPECT_EQ(plan.OutputFolder, folder);
  EXPECT_TRUE(QDir(folder).exists()); // fpc does not create it
  EXPECT_EQ(plan.Arguments,
            (QStringList{"-O2", "-Xs", "-g", "-gl", "-O-", "-Xs-", "-FU" + folder, "-FE" + folder}));
  EXPECT_TRUE(TorlDebugBuild::HasDebugSwitches(plan.Arguments));
  EXPECT_EQ(TorlDebugBuild::ProgramFile(plan, QDir(dir.path()).filePath("demo")), folder + "/demo");
}

TEST(DebugBuild, AReadOnlyProjectBuildsInTheCache) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  QTemporaryDir dir;
  const QString projectFolder = QDir(dir.path()).filePath("ro");
  QDir().mkpath(projectFolder);
  QFile::setPermissions(projectFolder, QFile::ReadOwner | QFile::ExeOwner);
  const TorlDebugBuildPlan plan =
      TorlDebugBuild::Plan({}, projectFolder + "/demo.pas", dir.path() + "/cache", "x86_64-linux");
  QFile::setPermissions(projectFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_TRUE(plan.OutputFolder.startsWith(dir.path() + "/cache/demo-")) << plan.OutputFolder.toStdString();
  EXPECT_TRUE(QDir(plan.OutputFolder).exists());
  EXPECT_FALSE(QDir(projectFolder + "/debug").exists());
}

TEST(DebugBuild, UnitsCompiledBesideTheirSourcesAreFound) {
  const struct {
    QStringList Files;
    bool Found;
  } cases[] = {
      {{"demo.pas", "helper.pas"}, false},              // never compiled
      {{"demo.pas", "helper.pas", "helper.ppu"}, true}, // a normal compile was here
      {{"demo.pas", "MyUnit.PAS", "myunit.ppu"}, true}, // fpc writes the unit's name in lower case
      {{"demo.pas", "lib.ppu"}, false},                 // a unit without source is no unit of the project
      {{"demo.pas", "helper.pp", "helper.ppu"}, true},
  };
  for (const auto &c : cases) {
    QTemporaryDir dir;
    for (const QString &name : c.Files) {
      QFile file(QDir(dir.path()).filePath(name));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // In a folder of the unit path as well as in the project's own.
    QTemporaryDir empty;
    EXPECT_EQ(TorlDebugBuild::HasUnitsBesideSources({empty.path(), dir.path()}), c.Found)
        << c.Files.join(' ').toStdString();
  }
}
