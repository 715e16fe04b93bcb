#include "core/orlException.h"
#include "core/orlPaths.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(CorePaths, ChangeFileExtReplacesFromTheLastDotOfTheFileName) {
  struct Case {
    const char *path, *ext, *expected;
  } cases[] = {
      {"/opt/q/Quorvel.exe", ".config.xml", "/opt/q/Quorvel.config.xml"},
      {"/opt/q/quorvel", ".config.xml", "/opt/q/quorvel.config.xml"},   // no extension: appended
      {"/opt/q.d/quorvel", ".recents.ini", "/opt/q.d/quorvel.recents.ini"}, // a dot in a folder name
      {"/opt/q/a.b.c", ".ini", "/opt/q/a.b.ini"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(ChangeFileExt(QString::fromUtf8(c.path), QString::fromUtf8(c.ext)), QString::fromUtf8(c.expected))
        << c.path;
}

TEST(CorePaths, DataFolderIsTheApplicationFolderWhenWritableElseTheConfigurationFolder) {
  QTemporaryDir app, config;
  ASSERT_TRUE(app.isValid() && config.isValid());
  EXPECT_EQ(ChooseDataFolder(app.path()), app.path() + QDir::separator());

  // A "folder" that is really a file can never be written, not even by root.
  const QString notAFolder = app.filePath(QStringLiteral("file"));
  QFile(notAFolder).open(QIODevice::WriteOnly);
  qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
  EXPECT_EQ(ChooseDataFolder(notAFolder), config.filePath(QStringLiteral("quorvel")) + QDir::separator());
  EXPECT_TRUE(QDir(config.filePath(QStringLiteral("quorvel"))).exists());
  qunsetenv("XDG_CONFIG_HOME");
}

TEST(CorePaths, ExceptionClassNameIsTheUndecoratedName) {
  EXPECT_EQ(ExceptionClassName(EFileError(QStringLiteral("x"))), QStringLiteral("EFileError"));
  EXPECT_EQ(ExceptionClassName(Exception(QStringLiteral("x"))), QStringLiteral("Exception"));
  EXPECT_EQ(Exception(QStringLiteral("caf\u00e9")).Message(), QStringLiteral("caf\u00e9"));
}
