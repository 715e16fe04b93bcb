// Finding an installed compiler in a fake file system under a temporary folder.
#include "freepascal/qvFreePascal.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Swaps PATH for an empty temporary folder before each test and restores it afterwards, so a
// compiler installed on the host is never found unless a test puts one on PATH.
class DiscoveryTest : public ::testing::Test {
protected:
  void SetUp() override {
    savedPath = qgetenv("PATH");
    qputenv("PATH", emptyBin.path().toLocal8Bit()); // nothing on PATH unless a test puts it there
  }
  void TearDown() override { qputenv("PATH", savedPath); }

  // Creates <root>/<folder>/<version>/bin/<cpu>-<os>/fpc and answers its path.
  QString MakeCompiler(const QString &folder, const QString &version) {
    // The version folder gets a trailing separator before the target's bin folder and the
    // compiler's file name are appended, e.g. <root>/fpc/2.4.0/ + the target bin folder + fpc.
    const QString path = QDir::toNativeSeparators(root.filePath(folder + "/" + version + "/")) +
                         FreePascalTargetBinFolder() + FreePascalCompilerFileName();
    WriteTestFile(path, "#!/bin/sh\n");
    // The stub is a shell script that only needs the owner's execute bit to look like an installed
    // executable.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    return path;
  }
  QString Root() const { return root.path(); }

  QTemporaryDir root;
  QTemporaryDir emptyBin;
  QByteArray savedPath;
};

// With 2.2.4, 2.4.0, 2.10.0 and 3.0.0 installed, 2.4.0 is the expected choice; "unchanged" is a
// sentinel that shows whether the search wrote its result.
TEST_F(DiscoveryTest, PicksTheHighestVersionWithOneDigitParts) {
  MakeCompiler("fpc", "2.2.4");
  const QString newest = MakeCompiler("fpc", "2.4.0");
  MakeCompiler("fpc", "2.10.0");
  MakeCompiler("fpc", "3.0.0");
  QString found = "unchanged";
  ASSERT_TRUE(FindFreePascalCompiler(found, Root()));
  EXPECT_EQ(found, newest);
  EXPECT_EQ(FindFreePascalVersionFolder(FindFreePascalRoot(Root())),
            QDir::toNativeSeparators(root.filePath("fpc/2.4.0")) + QDir::separator());
}

// An empty fpc folder is taken as the root, so the compiler under lazarus/fpc is never reached,
// and a failed search leaves the output string as it was.
TEST_F(DiscoveryTest, OnlyTheFirstRootFolderIsSearched) {
  QDir(Root()).mkpath("fpc");
  MakeCompiler("lazarus/fpc", "2.6.4");
  EXPECT_EQ(FindFreePascalRoot(Root()), QDir::toNativeSeparators(root.filePath("fpc")) + QDir::separator());
  QString found = "unchanged";
  EXPECT_FALSE(FindFreePascalCompiler(found, Root()));
  EXPECT_EQ(found, "unchanged");
}

// Each folder created here is preferred over the ones before it: freepascal over fp, and fp over
// lazarus/fpc; with none of them the root is an empty string.
TEST_F(DiscoveryTest, RootFoldersInOrder) {
  EXPECT_EQ(FindFreePascalRoot(Root()), "");
  QDir(Root()).mkpath("lazarus/fpc");
  EXPECT_TRUE(FindFreePascalRoot(Root()).endsWith(QDir::toNativeSeparators("/lazarus/fpc/")));
  QDir(Root()).mkpath("fp");
  EXPECT_TRUE(FindFreePascalRoot(Root()).endsWith(QDir::toNativeSeparators("/fp/")));
  QDir(Root()).mkpath("freepascal");
  EXPECT_TRUE(FindFreePascalRoot(Root()).endsWith(QDir::toNativeSeparators("/freepascal/")));
}

TEST_F(DiscoveryTest, FallsBackToTheCompilerOnPath) {
  QTemporaryDir bin;
  const QString onPath = bin.filePath(FreePascalCompilerFileName());
  WriteTestFile(onPath, "#!/bin/sh\n");
  QFile::setPermissions(onPath, QFile::permissions(onPath) | QFileDevice::ExeOwner);
  // The empty folder comes first on PATH, so the search has to go on to the second entry to find
  // the stub.
  qputenv("PATH", (emptyBin.path() + QDir::listSeparator() + bin.path()).toLocal8Bit());

  QString found;
  ASSERT_TRUE(FindFreePascalCompiler(found, Root()));
  EXPECT_EQ(found, QDir::toNativeSeparators(onPath));

  // The same search, repeated after an installation appears under the root, now returns the
  // installed compiler instead of the one on PATH.
  const QString installed = MakeCompiler("freepascal", "2.6.4"); // an installation wins over PATH
  ASSERT_TRUE(FindFreePascalCompiler(found, Root()));
  EXPECT_EQ(found, installed);
}

} // namespace
