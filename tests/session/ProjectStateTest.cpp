/*
 * Checks that each project's state gets its own file under the data folder's Projects folder,
 * keyed by the project's path. It also checks that named JSON sections survive a save and a
 * reload, and that damaged or unwritable files show up in the boolean results of Load and Save.
 */
#include "session/qvProjectState.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ProjectState, EachProjectHasItsOwnFileInTheDataFolder) {
  QTemporaryDir data;
  const QString a = TqvProjectState::FileFor(data.path(), QStringLiteral("/home/u/one/Hello.qpr"));
  const QString b = TqvProjectState::FileFor(data.path(), QStringLiteral("/home/u/two/Hello.qpr"));
  EXPECT_NE(a, b);
  EXPECT_TRUE(a.startsWith(QDir(data.path()).filePath(QStringLiteral("Projects/Hello.qpr-"))));
  // A path that reaches the same project through ".." must map to the same file as the plain path.
  EXPECT_EQ(a, TqvProjectState::FileFor(data.path(), QStringLiteral("/home/u/one/../one/Hello.qpr")));
}

TEST(ProjectState, SectionsSurviveASaveAndALoad) {
  QTemporaryDir data;
  const QString file = TqvProjectState::FileFor(data.path(), QStringLiteral("/p/Hello.qpr"));
  TqvProjectState state;
  EXPECT_TRUE(state.Load(file)); // missing: empty
  EXPECT_TRUE(state.Value(QStringLiteral("watches")).isUndefined());
  state.SetValue(QStringLiteral("watches"), QJsonArray{QStringLiteral("i"), QStringLiteral("s[1]")});
  state.SetValue(QStringLiteral("session"), QJsonObject{{QStringLiteral("active"), 2}});
  ASSERT_TRUE(state.Save());

  TqvProjectState again;
  ASSERT_TRUE(again.Load(file));
  EXPECT_EQ(again.Value(QStringLiteral("watches")).toArray().size(), 2);
  EXPECT_EQ(again.Value(QStringLiteral("session")).toObject().value(QStringLiteral("active")).toInt(), 2);
  // Setting a null value drops the section, so reading it back gives undefined rather than null.
  again.SetValue(QStringLiteral("watches"), QJsonValue());
  EXPECT_TRUE(again.Value(QStringLiteral("watches")).isUndefined());
}

TEST(ProjectState, ADamagedFileIsReportedAndReplacedAtTheNextSave) {
  QTemporaryDir data;
  const QString file = TqvProjectState::FileFor(data.path(), QStringLiteral("/p/Hello.qpr"));
  WriteTestFile(file, "{\"session\": [1, 2");
  TqvProjectState state;
  // Truncated JSON makes Load answer false and leaves no sections behind; the next Save overwrites
  // the damaged file, after which Load succeeds.
  EXPECT_FALSE(state.Load(file));
  EXPECT_TRUE(state.Value(QStringLiteral("session")).isUndefined());
  state.SetValue(QStringLiteral("session"), QJsonObject{});
  EXPECT_TRUE(state.Save());
  EXPECT_TRUE(state.Load(file));
}

TEST(ProjectState, AnUnwritableFolderAnswersFalse) {
  TqvProjectState state;
  // /proc/version is a file, so no Projects folder can be created beneath it and Save must fail;
  // Load's answer is not checked here.
  state.Load(QStringLiteral("/proc/version/Projects/x.json"));
  state.SetValue(QStringLiteral("session"), QJsonObject{});
  EXPECT_FALSE(state.Save());
}
