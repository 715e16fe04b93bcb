/*
 * Checks the session model and the recovery store. TqvSession converts to and from JSON, repairs
 * or drops malformed entries, and WithoutMissingFiles filters out files that no longer exist while
 * the active index keeps naming the same file. TqvRecovery keeps copies of text in a folder per
 * instance, with a lock file beside it. ClaimOrphans offers the copies of an instance whose lock
 * names an ended process, not those of a running one, and claimed copies are then released, kept
 * or let go with DiscardClaimed. Serialize and Parse carry text, encoding, caret and folds.
 */
#include "session/qvRecovery.h"
#include "session/qvSession.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Session, RoundTripsThroughJson) {
  TqvSession session;
  // The second file name holds a space and an accented letter, so the round trip also covers
  // non-ASCII text.
  session.Files = {{QStringLiteral("/p/a.pas"), 10, 4, 3, 0, {}, {{1, 12}, {9, 0}}, {}},
                   {QStringLiteral("/p/b é.pas"), 0, 0, 0, 16, {5, 40}, {}, QStringLiteral("library")}};
  session.ActiveIndex = 1;
  const QByteArray bytes = QJsonDocument(session.ToJson().toObject()).toJson();
  // The comparison of the whole session after a round trip through bytes shows that each field
  // compared by == is written and read back.
  EXPECT_EQ(TqvSession::FromJson(QJsonDocument::fromJson(bytes).object()), session);
}

TEST(Session, OddInputGivesWhatCanBeUsed) {
  struct Case {
    const char *json;
    int files;
    int active;
  };
  // Each case gives the JSON, the number of usable files and the active index. A top-level array
  // or a "files" that is not an array gives nothing. An entry without "file", or one that is not
  // an object, is dropped. An active index whose entry was dropped or that is out of range becomes
  // -1, while one whose entry shifted down after a drop follows it (1 becomes 0).
  const Case cases[] = {
      {"[]", 0, -1},
      {"{\"files\": 3}", 0, -1},
      {"{\"files\": [{\"line\": 4}, {\"file\": \"/a\"}], \"active\": 1}", 1, 0},
      {"{\"files\": [{\"file\": \"/a\"}, 7], \"active\": 1}", 1, -1},
      {"{\"files\": [{\"file\": \"/a\"}], \"active\": 5}", 1, -1},
  };
  for (const Case &c : cases) {
    // object() of an array document is an empty object, so the array case is passed as an array
    // value to reach FromJson with a real array.
    const TqvSession s = TqvSession::FromJson(QJsonDocument::fromJson(c.json).isArray()
                                                  ? QJsonValue(QJsonDocument::fromJson(c.json).array())
                                                  : QJsonValue(QJsonDocument::fromJson(c.json).object()));
    EXPECT_EQ(s.Files.size(), c.files) << c.json;
    EXPECT_EQ(s.ActiveIndex, c.active) << c.json;
  }
  // A negative line is raised to 0, the huge column is capped at 1 << 30 and the string top reads
  // as 0. Folds keep 3 but lose -1 and the string "4". Bookmarks lose the one numbered 10 and the
  // one without a line, keeping (3, 8).
  const TqvSession s = TqvSession::FromJson(
      QJsonDocument::fromJson(
          "{\"files\": [{\"file\": \"/a\", \"line\": -5, \"column\": 1e300, \"top\": \"x\", \"folds\": [-1, "
          "3, \"4\"],"
          " \"bookmarks\": [{\"number\": 10, \"line\": 1}, {\"number\": 2}, {\"number\": 3, \"line\": 8}]}]}")
          .object());
  ASSERT_EQ(s.Files.size(), 1);
  EXPECT_EQ(s.Files[0].CaretLine, 0);
  EXPECT_EQ(s.Files[0].CaretColumn, 1 << 30);
  EXPECT_EQ(s.Files[0].FirstVisibleLine, 0);
  EXPECT_EQ(s.Files[0].CollapsedFolds, QList<int>{3});
  EXPECT_EQ(s.Files[0].Bookmarks, (QList<QPair<int, int>>{{3, 8}}));
}

TEST(Session, MissingFilesAreSkippedAndNamed) {
  QTemporaryDir dir;
  const QString a = dir.filePath(QStringLiteral("a.pas")), b = dir.filePath(QStringLiteral("b.pas")),
                c = dir.filePath(QStringLiteral("c.pas"));
  WriteTestFile(a, "a");
  WriteTestFile(c, "c");
  TqvSession session;
  for (const QString &name : {a, b, c}) {
    TqvSessionFile file;
    file.FileName = name;
    session.Files.append(file);
  }
  session.ActiveIndex = 2;
  QStringList missing;
  // b was never written, so it is dropped and reported; the active index 2 (c) becomes 1 and still
  // names c.
  TqvSession kept = session.WithoutMissingFiles(&missing);
  EXPECT_EQ(missing, QStringList{b});
  ASSERT_EQ(kept.Files.size(), 2);
  EXPECT_EQ(kept.Files[kept.ActiveIndex].FileName, c);
  // The active file gone: the first one is active.
  session.ActiveIndex = 1;
  EXPECT_EQ(session.WithoutMissingFiles(nullptr).ActiveIndex, 0);
}

namespace {
// A lock file as a program that has since died would have left it.
void WriteDeadLock(const QString &fileName) {
  QFile file(fileName);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // Three lines: a process id, a program name and this machine's host name.
  file.write("2147483000\nquorvel\n" + QSysInfo::machineHostName().toUtf8() + "\n");
}
} // namespace

TEST(Recovery, CopiesOfARunningProgramAreNotOfferedAndGoWhenItEnds) {
  QTemporaryDir data;
  const QString folder = data.filePath(QStringLiteral("Recovery"));
  // Write stores a copy under a key; Remove then deletes copy 2, so only copy 1 stays on disk
  // while this instance runs.
  TqvRecovery running(folder);
  ASSERT_TRUE(running.Start());
  ASSERT_TRUE(running.Write(QStringLiteral("1"),
                            {QStringLiteral("/p/a.pas"), QStringLiteral("UTF-8"), QStringLiteral("x")}));
  ASSERT_TRUE(running.Write(QStringLiteral("2"), {QString(), QString(), QStringLiteral("y")}));
  running.Remove(QStringLiteral("2"));

  TqvRecovery other(folder);
  ASSERT_TRUE(other.Start());
  // The first instance still holds its lock, so its copy is not offered to the second.
  EXPECT_TRUE(other.ClaimOrphans().isEmpty());

  running.Finish();
  other.Finish();
  // Finish on both instances leaves nothing behind: no copies, folders or locks.
  EXPECT_TRUE(QDir(folder).isEmpty());
}

TEST(Recovery, CopiesOfADeadProgramAreOfferedOnceWithTheirEncoding) {
  QTemporaryDir data;
  const QString folder = data.filePath(QStringLiteral("Recovery"));
  {
    TqvRecovery crashed(folder);
    ASSERT_TRUE(crashed.Start());
    ASSERT_TRUE(
        crashed.Write(QStringLiteral("/p/a.pas"), {QStringLiteral("/p/a.pas"), QStringLiteral("windows-1252"),
                                                   QStringLiteral("t\u00e9xt\r\n")}));
  }
  // Left as a kill leaves it: the copies stay and the lock names a process that is gone (the
  // object above let go of its lock without ending its recovery).
  const QString copies =
      QDir(folder).filePath(QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot).first());
  // Overwriting the lock makes the copies look like those of an ended process, so the next Start
  // finds them orphaned.
  WriteDeadLock(copies + QStringLiteral(".lock"));
  // A damaged copy beside it is left out, not offered.
  WriteTestFile(QDir(copies).filePath(QStringLiteral("zz.json")), "{\"kind\": \"quorvel-recovery\", \"te");

  TqvRecovery next(folder);
  ASSERT_TRUE(next.Start());
  QStringList damaged;
  // Copies that parse are offered; one that does not is listed by its path in damaged instead.
  const QList<TqvRecoveryEntry> offered = next.ClaimOrphans(&damaged);
  ASSERT_EQ(offered.size(), 1);
  EXPECT_EQ(offered[0].FileName, QStringLiteral("/p/a.pas"));
  EXPECT_EQ(offered[0].Encoding, QStringLiteral("windows-1252"));
  EXPECT_EQ(offered[0].Text, QStringLiteral("t\u00e9xt\r\n"));
  EXPECT_EQ(damaged, QStringList{QDir(copies).filePath(QStringLiteral("zz.json"))});
  // Let go of with neither restored nor kept: nothing goes, and the next start offers them again.
  next.DiscardClaimed();
  TqvRecovery again(folder);
  ASSERT_TRUE(again.Start());
  damaged.clear();
  ASSERT_EQ(again.ClaimOrphans(&damaged).size(), 1);
  ASSERT_EQ(damaged.size(), 1);
  // The damaged copy is moved out of the way whole; the restored one goes.
  const QString kept = again.Keep(damaged[0]);
  EXPECT_TRUE(kept.startsWith(again.KeptFolder() + u'/')) << kept.toStdString();
  EXPECT_EQ(ReadTestFile(kept), QByteArray("{\"kind\": \"quorvel-recovery\", \"te"));
  again.Release(offered[0]);
  again.DiscardClaimed();

  TqvRecovery third(folder);
  ASSERT_TRUE(third.Start());
  damaged.clear();
  // After Keep and Release there is nothing left to offer or to report as damaged, yet the kept
  // file stays where Keep put it.
  EXPECT_TRUE(third.ClaimOrphans(&damaged).isEmpty());
  EXPECT_TRUE(damaged.isEmpty());
  EXPECT_TRUE(QFileInfo::exists(kept));
  next.Finish();
  again.Finish();
  third.Finish();
}

TEST(Recovery, TheCaretAndFoldsTravelWithTheCopy) {
  TqvRecoveryEntry entry{QString(), QStringLiteral("UTF-8"), QStringLiteral("x")};
  entry.CaretLine = 12;
  entry.CaretColumn = 3;
  entry.CollapsedFolds = {4, 9};
  const auto parsed = TqvRecovery::Parse(TqvRecovery::Serialize(entry));
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(parsed->CaretLine, 12);
  EXPECT_EQ(parsed->CaretColumn, 3);
  EXPECT_EQ(parsed->CollapsedFolds, (QList<int>{4, 9}));
  // Odd places read as the start: the text is what matters.
  const auto odd = TqvRecovery::Parse(
      R"({"kind": "quorvel-recovery", "text": "t", "line": -4, "column": "x", "folds": [2, -1, "3"]})");
  ASSERT_TRUE(odd.has_value());
  EXPECT_EQ(odd->Text, QStringLiteral("t"));
  EXPECT_EQ(odd->CaretLine, 0);
  EXPECT_EQ(odd->CaretColumn, 0);
  // In the folds, -1 and the string "3" are dropped and only 2 stays.
  EXPECT_EQ(odd->CollapsedFolds, QList<int>{2});
}

TEST(Recovery, ForeignOrDamagedCopiesAreRefused) {
  // Empty bytes, an array, an object without the kind marker and a text that is not a string are
  // each refused.
  for (const char *bytes : {"", "[]", "{\"text\": \"x\"}", "{\"kind\": \"quorvel-recovery\", \"text\": 5}"})
    EXPECT_FALSE(TqvRecovery::Parse(bytes).has_value()) << bytes;
  // An entry whose three strings are all empty still round-trips.
  EXPECT_TRUE(TqvRecovery::Parse(TqvRecovery::Serialize({QString(), QString(), QString()})).has_value());
}
