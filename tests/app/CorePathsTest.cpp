/*
 * Tests the path helpers against temporary folders: extension replacement, the choice of data
 * folder, exception names, the removal of atomic-save leftovers and the private runtime folder.
 * The tests create real files and set environment variables, and the runtime-folder test puts back
 * the values it found. Identity supplies the folder name and prefix that the helpers derive their
 * names from.
 */
#include "core/orlException.h"
#include "core/orlFiles.h"
#include "core/orlPaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// The names a program hands the toolkit for its folders.
TorlProgramIdentity Identity() {
  TorlProgramIdentity identity;
  identity.FolderName = QStringLiteral("quorvel");
  identity.RuntimePrefix = QStringLiteral("quorvel-runtime-");
  identity.MetainfoFile = QStringLiteral("org.quorvel.Quorvel.metainfo.xml");
  return identity;
}
} // namespace

TEST(CorePaths, ChangeFileExtReplacesFromTheLastDotOfTheFileName) {
  struct Case {
    const char *path, *ext, *expected;
  } cases[] = {
      {"/opt/q/Quorvel.exe", ".config.xml", "/opt/q/Quorvel.config.xml"},
      {"/opt/q/quorvel", ".config.xml", "/opt/q/quorvel.config.xml"},       // no extension: appended
      {"/opt/q.d/quorvel", ".recents.ini", "/opt/q.d/quorvel.recents.ini"}, // a dot in a folder name
      {"/opt/q/a.b.c", ".ini", "/opt/q/a.b.ini"},
  };
  // Each failure prints its input path, so the failing case is named.
  for (const Case &c : cases)
    EXPECT_EQ(ChangeFileExt(QString::fromUtf8(c.path), QString::fromUtf8(c.ext)),
              QString::fromUtf8(c.expected))
        << c.path;
}

TEST(CorePaths, DataFolderIsTheApplicationFolderWhenWritableElseTheConfigurationFolder) {
  QTemporaryDir app, config;
  ASSERT_TRUE(app.isValid() && config.isValid());
  // A writable folder is used as it is, with a trailing separator added.
  EXPECT_EQ(ChooseDataFolder(app.path(), Identity()), app.path() + QDir::separator());

  // A "folder" that is really a file can never be written, not even by root.
  const QString notAFolder = app.filePath(QStringLiteral("file"));
  QFile(notAFolder).open(QIODevice::WriteOnly);
  // This points the configuration folder at a temporary one, so the fallback lands inside it as
  // config/quorvel/.
  qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
  EXPECT_EQ(ChooseDataFolder(notAFolder, Identity()),
            config.filePath(QStringLiteral("quorvel")) + QDir::separator());
  // The fallback folder is created, not only named.
  EXPECT_TRUE(QDir(config.filePath(QStringLiteral("quorvel"))).exists());
  qunsetenv("XDG_CONFIG_HOME");
}

TEST(CorePaths, ExceptionClassNameIsTheUndecoratedName) {
  EXPECT_EQ(ExceptionClassName(EFileError(QStringLiteral("x"))), QStringLiteral("EFileError"));
  EXPECT_EQ(ExceptionClassName(Exception(QStringLiteral("x"))), QStringLiteral("Exception"));
  EXPECT_EQ(Exception(QStringLiteral("caf\u00e9")).Message(), QStringLiteral("caf\u00e9"));
}

TEST(CorePaths, LeftoversOfAnAtomicSaveAreRemovedAndNothingElse) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString settings = dir.filePath(QStringLiteral("quorvel.config.xml"));
  // Each leftover is the settings file name, a dot and exactly six letters or digits; each kept
  // name misses by one detail: five or seven characters, a dash, another base name or a further
  // suffix.
  const QStringList leftovers = {"quorvel.config.xml.AbC123", "quorvel.config.xml.x7Yq0Z",
                                 "quorvel.config.xml.000000"};
  const QStringList kept = {"quorvel.config.xml",         "quorvel.config.xml.backup",
                            "quorvel.config.xml.AbC12",   "quorvel.config.xml.AbC1234",
                            "quorvel.config.xml.AbC-12",  "other.xml.AbC123",
                            "quorvel.recents.ini.AbC123", "quorvel.config.xml.ABC123.bak"};
  for (const QString &name : leftovers + kept)
    QFile(dir.filePath(name)).open(QIODevice::WriteOnly);
  // A folder and a symbolic link with leftover-shaped names must also survive, so only regular
  // files may be removed.
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("quorvel.config.xml.Dir123")));
  ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("other.xml.AbC123")),
                          dir.filePath(QStringLiteral("quorvel.config.xml.Lnk123"))));

  // The count is the three files that were removed.
  EXPECT_EQ(RemoveSaveLeftovers(settings), 3);
  QStringList expected = kept + QStringList{"quorvel.config.xml.Dir123", "quorvel.config.xml.Lnk123"};
  expected.sort();
  // Sorted by name, the folder must hold exactly the kept entries.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name),
            expected);
}

TEST(CorePaths, PrivateRuntimeFolderWhenTheVariableIsUnset) {
  QTemporaryDir temp;
  ASSERT_TRUE(temp.isValid());
  // Both variables are saved so that the end of the test can put them back.
  const QByteArray savedTemp = qgetenv("TMPDIR");
  const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
  qputenv("TMPDIR", temp.path().toUtf8());
  // Masks out the user bits that QFile also reports, leaving only the owner, group and other bits.
  auto mode = [](const QString &path) {
    return QFile::permissions(path) &
           (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::WriteGroup |
            QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
  };
  const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

  qunsetenv("XDG_RUNTIME_DIR");
  // With the variable unset, a folder with the runtime prefix is made under TMPDIR and exported as
  // XDG_RUNTIME_DIR.
  const QString folder = ProvideRuntimeFolder(Identity());
  EXPECT_TRUE(folder.startsWith(temp.path() + "/quorvel-runtime-")) << folder.toStdString();
  EXPECT_EQ(qEnvironmentVariable("XDG_RUNTIME_DIR"), folder);
  EXPECT_EQ(mode(folder), ownerOnly);
  EXPECT_EQ(ProvideRuntimeFolder(Identity()), QString()) << "the variable is set now: nothing to do";

  // The next run finds its own folder again; one that others may enter is not taken.
  qunsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(ProvideRuntimeFolder(Identity()), folder);
  // Opening the folder to others makes it unfit, so the next call must make a fresh one beside it,
  // named with a further dash suffix.
  QFile::setPermissions(folder, ownerOnly | QFile::ReadOther | QFile::ExeOther);
  qunsetenv("XDG_RUNTIME_DIR");
  const QString fresh = ProvideRuntimeFolder(Identity());
  EXPECT_NE(fresh, folder);
  EXPECT_TRUE(fresh.startsWith(folder + "-")) << fresh.toStdString();
  EXPECT_EQ(mode(fresh), ownerOnly);

  // A null saved value means the variable was unset, which qputenv cannot restore.
  qputenv("TMPDIR", savedTemp);
  if (savedRuntime.isNull())
    qunsetenv("XDG_RUNTIME_DIR");
  else
    qputenv("XDG_RUNTIME_DIR", savedRuntime);
}
