// The project, the file kinds and the small helpers of the FreePascal unit.
#include "core/orlException.h"
#include "freepascal/qvFreePascal.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <unistd.h>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Matching is case-insensitive and uses only the final path component's last extension:
// "/d.pas/file", "a.pas.bak", a trailing dot and a bare "pas" do not match. lpr, pp, qpr and dpr
// count as programs, and pas, p and inc count only as sources.
TEST(FreePascalFileKinds, ByExtensionWithoutCase) {
  struct Case {
    const char *name;
    bool program, source;
  };
  const Case cases[] = {
      {"main.lpr", true, true},       {"MAIN.LPR", true, true},      {"x.PP", true, true},
      {"x.qpr", true, true},          {"x.Dpr", true, true},         {"unit1.pas", false, true},
      {"a.p", false, true},           {"a.INC", false, true},        {"a.pas.bak", false, false},
      {"pas", false, false},          {"/d.pas/file", false, false}, {"/d.pp/x.txt", false, false},
      {"archive.lpr.", false, false},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(IsPascalProgramFile(c.name), c.program) << c.name;
    EXPECT_EQ(IsPascalSourceFile(c.name), c.source) << c.name;
  }
  // "name." counts as having the extension ".", while "noext" does not have the empty extension.
  EXPECT_TRUE(HasExtension("name.", {"."}));
  EXPECT_FALSE(HasExtension("noext", {""}));
}

TEST(FreePascalHelpers, JoinSwitches) {
  // Each switch is trimmed and then prefixed with one space: {"", "\t-g"} gives " " + " -g", which
  // is "  -g", and an empty list gives "".
  EXPECT_EQ(JoinSwitches({" -O2", "-Xs  "}), " -O2 -Xs");
  EXPECT_EQ(JoinSwitches({"", "\t-g"}), "  -g");
  EXPECT_EQ(JoinSwitches({}), "");
}

// The size is the decimal byte count; a missing file and a folder both give "0".
TEST(FreePascalHelpers, FileSizeText) {
  QTemporaryDir dir;
  WriteTestFile(dir.filePath("five"), "12345");
  EXPECT_EQ(FileSizeText(dir.filePath("five")), "5");
  EXPECT_EQ(FileSizeText(dir.filePath("missing")), "0");
  EXPECT_EQ(FileSizeText(dir.path()), "0");
}

// The release switches depend on the host; only the Windows set carries a target, a CPU and a
// windowing switch.
TEST(FreePascalHelpers, ReleaseSwitchesForThisHost) {
#ifdef Q_OS_WIN
  EXPECT_EQ(JoinSwitches(DefaultReleaseSwitches()),
            " -TWin32 -Mdelphi -Sg -Si -Sh -Sc -O2 -Os -Cp386 -OpPENTIUM3 -Rintel -WN -XX -Xs");
#else
  EXPECT_EQ(JoinSwitches(DefaultReleaseSwitches()), " -Mdelphi -Sg -Si -Sh -Sc -O2 -Os -Rintel -XX -Xs");
  EXPECT_EQ(FreePascalCompilerFileName(), "fpc");
#endif
}

// Opening the project creates fp.cfg and fp.ini next to the main file, and ProjectFolder ends with
// "/".
TEST(FreePascalProject, OpeningInAnEmptyFolderCreatesBothFiles) {
  QTemporaryDir dir;
  const QString main = dir.filePath("HELLO.LPR");
  WriteTestFile(main, "begin end.");
  TqvFreePascalProject project(main);
  EXPECT_EQ(project.ProjectFolder(), dir.path() + "/");
  EXPECT_TRUE(QFileInfo::exists(dir.filePath("fp.cfg")));
  EXPECT_TRUE(QFileInfo::exists(dir.filePath("fp.ini")));
  EXPECT_EQ(project.Options()->CompileMode, "RELEASE");
  EXPECT_EQ(project.Options()->RunDirectory, project.ProjectFolder());
  // Looking up switches by name ignores case and selects that mode; an unknown name returns "" and
  // leaves no current mode.
  EXPECT_EQ(project.GetCompileModeSwitches("release"), JoinSwitches(DefaultReleaseSwitches()));
  EXPECT_EQ(project.CompileModes()->Current()->Name, "RELEASE");
  EXPECT_EQ(project.GetCompileModeSwitches("Nope"), "");
  EXPECT_EQ(project.CompileModes()->Current(), nullptr);
}

TEST(FreePascalProject, SaveWritesModesAndOptions) {
  QTemporaryDir dir;
  const QString main = dir.filePath("p.qpr");
  {
    TqvFreePascalProject project(main);
    project.CompileModes()->Add("DEBUG")->append(" -g");
    project.Options()->CompileMode = "DEBUG";
    project.Options()->Parameters = "--verbose";
    project.Save();
  }
  TqvFreePascalProject reopened(main);
  EXPECT_EQ(reopened.Options()->CompileMode, "DEBUG");
  EXPECT_EQ(reopened.Options()->Parameters, "--verbose");
  EXPECT_EQ(reopened.GetCompileModeSwitches(reopened.Options()->CompileMode), " -g");
}

TEST(FreePascalProject, UnwritableFolderFailsTheOpening) {
  QTemporaryDir dir;
  WriteTestFile(dir.filePath("file.txt"), "x");
  // A folder that cannot hold fp.cfg makes the constructor itself throw EFileError.
  EXPECT_THROW(TqvFreePascalProject(dir.filePath("file.txt/p.lpr")), EFileError);
}

TEST(FreePascalProject, ReadOnlyFolderOpensWithItsModesInMemory) {
  QTemporaryDir dir;
  const QString program = dir.filePath("p.lpr");
  WriteTestFile(program, "program p;\nbegin\nend.\n");
  // Read and execute only, so nothing can be created in the folder; the scope guard gives the
  // write bit back so QTemporaryDir can remove the folder afterwards.
  QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  const auto restore = qScopeGuard([&dir]() {
    QFile::setPermissions(dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  });
  // The superuser can still write to the folder, so the read-only case cannot be tested under that
  // account.
  if (QFileInfo(dir.path()).isWritable() && geteuid() == 0) GTEST_SKIP() << "the superuser writes anywhere";
  TqvFreePascalProject project(program);
  // Without write access the project keeps its defaults in memory: one mode and RELEASE selected.
  EXPECT_TRUE(project.InMemoryOnly());
  EXPECT_EQ(project.CompileModes()->Count(), 1);
  EXPECT_EQ(project.Options()->CompileMode, "RELEASE");
  project.Options()->Parameters = "--x";
  // Save neither throws nor creates either file.
  project.Save(); // nothing to write to, and nothing raised
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("fp.cfg")));
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("fp.ini")));
}

// The default mode must be accepted by the compiler of this host: build a program with it.
TEST(FreePascalProject, HostCompilerAcceptsTheDefaultMode) {
  QString compiler;
  if (!FindFreePascalCompiler(compiler)) GTEST_SKIP() << "no FreePascal compiler installed";
  QTemporaryDir dir;
  const QString main = dir.filePath("hello.lpr");
  WriteTestFile(main, "program hello;\nbegin\n  WriteLn('hello');\nend.\n");
  TqvFreePascalProject project(main);
  // The joined switches start with a space, so empty parts are skipped to keep empty arguments
  // away from fpc.
  QStringList arguments = project.GetCompileModeSwitches("RELEASE").split(' ', Qt::SkipEmptyParts);
  arguments << main;
  QProcess fpc;
  fpc.setWorkingDirectory(project.ProjectFolder());
  fpc.setProcessChannelMode(QProcess::MergedChannels);
  fpc.start(compiler, arguments);
  ASSERT_TRUE(fpc.waitForFinished(-1));
  EXPECT_EQ(fpc.exitCode(), 0) << fpc.readAll().toStdString();
  EXPECT_NE(FileSizeText(dir.filePath("hello")), "0");
}

} // namespace
