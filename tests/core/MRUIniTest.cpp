/*
 * Tests a recent-files list kept in an INI file under a [Recents] section, where each path is a
 * key and its position in the list is the value. Each test drives one TorlMRUIni through Add,
 * Remove, MoveToLast, Rename, Clear, SetList and GetList, then checks the exact bytes written or
 * the list read back. Entries compare without case, the list is trimmed to MaxCount, other content
 * of the file is kept in front, and paths that would not read back whole are dropped.
 */
#include "core/orlException.h"
#include "core/orlMRUIni.h"
#include "support/TestFiles.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class MRUIniTest : public ::testing::Test {
protected:
  // Each test gets a fresh temporary folder, so the INI file is absent until the first call that
  // writes it.
  void SetUp() override { mru.SetFileName(path); }
  QStringList List() const {
    // Seeded with a value so the tests show GetList replaces the list instead of appending to it.
    QStringList list{"stale"};
    mru.GetList(&list);
    return list;
  }
  QTemporaryDir dir;
  QString path = dir.filePath(QStringLiteral("quorvel.recents.ini"));
  TorlMRUIni mru;
};

TEST_F(MRUIniTest, KeepsTheNewestNine) {
  EXPECT_EQ(mru.MaxCount, 9);
  // Ten adds leave nine: /p/0.lpr, the oldest, is dropped and the rest are renumbered from 0,
  // giving /p/1.lpr=0 through /p/9.lpr=8.
  for (int i = 0; i < 10; ++i)
    mru.Add(QStringLiteral("/p/%1.lpr").arg(i));
  QByteArray expected = "[Recents]\n";
  for (int i = 1; i < 10; ++i)
    expected += QStringLiteral("/p/%1.lpr=%2\n").arg(i).arg(i - 1).toUtf8();
  EXPECT_EQ(ReadTestFile(path), expected);
}

TEST_F(MRUIniTest, EntriesCompareWithoutCase) {
  mru.Add("/p/A.lpr");
  mru.Add("/p/b.lpr");
  const QByteArray before = ReadTestFile(path);
  // The file stays byte for byte the same, so adding a case variant of an entry changes neither
  // its stored spelling nor its place.
  mru.Add("/P/a.LPR");
  EXPECT_EQ(ReadTestFile(path), before);
  EXPECT_TRUE(mru.Contains("/P/B.lpr"));
  EXPECT_FALSE(mru.Contains("/p/c.lpr"));
}

TEST_F(MRUIniTest, MoveRenameAndRemove) {
  mru.Add("a");
  mru.Add("b");
  mru.Add("c");
  // MoveToLast finds "a" through "A" without case and keeps the stored spelling "a".
  mru.MoveToLast("A");
  EXPECT_EQ(ReadTestFile(path), "[Recents]\nb=0\nc=1\na=2\n");
  mru.Rename("C", "d");
  EXPECT_EQ(List(), QStringList({"b", "d", "a"}));
  mru.Rename("b", "A"); // renaming onto an entry further down keeps a single one, at the renamed place
  EXPECT_EQ(List(), QStringList({"A", "d"}));

  const QByteArray before = ReadTestFile(path);
  // Each call names an entry that is not there, and none of them touches the file.
  mru.Remove("zzz");
  mru.MoveToLast("zzz");
  mru.Rename("zzz", "y");
  EXPECT_EQ(ReadTestFile(path), before);
  // Remove also compares without case: "a" removes the entry stored as "A".
  mru.Remove("a");
  EXPECT_EQ(ReadTestFile(path), "[Recents]\nd=0\n");
}

TEST_F(MRUIniTest, ClearDeletesTheFileAndAddStartsAgain) {
  mru.Add("a");
  mru.Add("b");
  mru.Clear();
  // Clear deletes the file instead of writing an empty section.
  EXPECT_FALSE(QFileInfo::exists(path));
  EXPECT_TRUE(List().isEmpty());
  mru.Add("c");
  EXPECT_EQ(ReadTestFile(path), "[Recents]\nc=0\n");
}

TEST_F(MRUIniTest, OtherContentOfTheFileAndOverlongListsAreHandled) {
  QByteArray hand = "; mine\n[Other]\nk=v\n[Recents]\n";
  for (int i = 0; i < 12; ++i)
    hand += QStringLiteral("f%1=%1\n").arg(i).toUtf8();
  WriteTestFile(path, hand);
  mru.Add("new");
  QStringList expected;
  // Twelve entries plus one added is thirteen, so the four oldest, f0 to f3, go; the comment line
  // and [Other] section stay before [Recents].
  for (int i = 4; i < 12; ++i)
    expected << QStringLiteral("f%1").arg(i);
  expected << "new";
  EXPECT_EQ(List(), expected);
  EXPECT_TRUE(ReadTestFile(path).startsWith("; mine\n[Other]\nk=v\n[Recents]\nf4=0\n"));
}

TEST_F(MRUIniTest, NoListGivenDoesNothingAndRefusedWriteThrows) {
  // Null list pointers are ignored and no file is created.
  mru.GetList(nullptr);
  mru.SetList(nullptr);
  EXPECT_FALSE(QFileInfo::exists(path));

  WriteTestFile(dir.filePath("file.txt"), "x");
  // A regular file stands where a folder would have to be, so the save done by Add throws
  // EIniFileException.
  mru.SetFileName(dir.filePath("file.txt/r.ini"));
  EXPECT_THROW(mru.Add("a"), EIniFileException);
}

} // namespace

namespace {
TEST_F(MRUIniTest, PathsWithEqualsSignsAndBracketsSurvive) {
  const QStringList paths = {"/home/u/a=b.pas", "[x]/y.pas", "/p/=x=1.pas", "/p/q.pas", "/home/u/a"};
  mru.SetList(&paths);
  EXPECT_EQ(ReadTestFile(path),
            "[Recents]\n/home/u/a=b.pas=0\n[x]/y.pas=1\n/p/=x=1.pas=2\n/p/q.pas=3\n/home/u/a=4\n");
  EXPECT_EQ(List(), paths);
  mru.Add("/p/r.pas");
  EXPECT_TRUE(mru.Contains("/HOME/U/A=B.PAS"));
  mru.Remove("/home/u/a");
  EXPECT_EQ(List(), QStringList({"/home/u/a=b.pas", "[x]/y.pas", "/p/=x=1.pas", "/p/q.pas", "/p/r.pas"}));

  // A section header with a comment after it is still a header; keys without a position still read.
  WriteTestFile(path, "[Recents] ; mine\na=b=c\n/d=0\n[Other]\ne=1\n");
  // a=b=c has no number after its last =, so its key ends at the first =; the [Other] section's
  // key is not read.
  EXPECT_EQ(List(), QStringList({"a", "/d"}));
}

TEST_F(MRUIniTest, PathsThatCannotBeStoredFaithfullyAreLeftOut) {
  const QStringList paths = {"/ok.pas", " /lead.pas",      "/trail.pas ", ";comment.pas", "[head];x.pas",
                             "",        "/two\nlines.pas", "/ok2.pas",    "/num=5"};
  // Paths with leading or trailing spaces, a leading ; or [, no text at all, or a line break are
  // dropped, and the three left are numbered 0 to 2.
  mru.SetList(&paths);
  // "/num=5" is stored as "/num=5=2": a position follows its last "=", so it reads back whole.
  EXPECT_EQ(List(), QStringList({"/ok.pas", "/ok2.pas", "/num=5"}));
  EXPECT_EQ(ReadTestFile(path), "[Recents]\n/ok.pas=0\n/ok2.pas=1\n/num=5=2\n");
}
} // namespace
