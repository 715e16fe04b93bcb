/*
 * Runs TorlFindInFiles over temporary folders and checks the files it reports, its summary counts,
 * and how it starts, stops and refuses. It then checks ReplaceInFile, which rewrites one file from
 * a searcher's matches and throws EFileError when it will not. RunSearch listens to the HitsFound
 * batches and the single Finished signal, starts the search, and spins a local event loop until
 * Finished, gathering everything into a TRun. Request builds a request for one recursive folder.
 * Names turns the reported files into root-relative names with an error mark, so a whole run
 * compares as one list.
 */
#include "core/orlException.h"
#include "search/orlFindInFiles.h"
#include "search/orlReplaceInFiles.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Everything one run delivered: hits appended across batches, the last summary, and how many
// batches and Finished signals arrived.
struct TRun {
  QList<TorlFileHits> Files;
  TorlFindSummary Summary;
  int Batches = 0;
  int Finishes = 0;
};

// Runs a search to its end; Finished always comes, so the wait cannot hang.
TRun RunSearch(TorlFindInFiles &find, const TorlFindRequest &request) {
  TRun run;
  QEventLoop loop;
  // The connections are tied to this local object, so they end when RunSearch returns and the
  // finder can be reused for the next run.
  QObject context;
  QObject::connect(&find, &TorlFindInFiles::HitsFound, &context, [&run](const QList<TorlFileHits> &files) {
    run.Files += files;
    ++run.Batches;
  });
  QObject::connect(&find, &TorlFindInFiles::Finished, &context, [&run, &loop](const TorlFindSummary &s) {
    run.Summary = s;
    ++run.Finishes;
    loop.quit();
  });
  QString error;
  // When Start refuses, it fills the error text. The test records the failure and does not wait.
  EXPECT_TRUE(find.Start(request, &error)) << error.toStdString();
  // The loop only runs while a search is in progress. Otherwise no Finished signal would come to
  // quit it.
  if (find.IsRunning()) loop.exec();
  return run;
}

QStringList Names(const QList<TorlFileHits> &files, const QString &root) {
  QStringList names;
  for (const TorlFileHits &f : files)
    names << QDir(root).relativeFilePath(f.FileName) +
                 (f.Error.isEmpty() ? QString() : QStringLiteral(" (error)"));
  return names;
}

TorlFindRequest Request(const QString &pattern, const QString &folder) {
  TorlFindRequest request;
  request.Pattern = pattern;
  // The flag asks for subfolders as well. The second run in the first test clears it to stay in
  // the folder itself.
  request.Folders = {{folder, true}};
  return request;
}

} // namespace

TEST(FindInFiles, WalksTheFolderByMasksWithEditorTextsAndReportsWhatItCannotRead) {
  QTemporaryDir dir;
  const QString root = dir.path();
  WriteTestFile(root + "/b.pas", "uses SysUtils;\nbegin FreeAndNil(x) end.\n");
  WriteTestFile(root + "/a.inc", "FreeAndNil(a); FreeAndNil(b);\n");
  WriteTestFile(root + "/notes.txt", "FreeAndNil\n"); // not in the masks
  // The NUL bytes make lib.pas binary. It counts in BinarySkipped and is not listed.
  WriteTestFile(root + "/lib.pas", QByteArray("FreeAndNil\0\0", 12));
  WriteTestFile(root + "/open.pas", "nothing on disk\n");
  WriteTestFile(root + "/sub/deep.pp", "\n\nfreeandnil(y)\n");
  WriteTestFile(root + "/.hidden/h.pas", "FreeAndNil\n");
  // broken.pas links to a missing file and has to come back as an error that names it.
  ASSERT_TRUE(QFile::link(root + "/missing.pas", root + "/broken.pas"));
  // A link back up is not followed.
  ASSERT_TRUE(QFile::link(root, root + "/sub/loop"));

  TorlFindInFiles find;
  TorlFindRequest request = Request(QStringLiteral("FreeAndNil"), root);
  // The editor's text for open.pas is searched instead of its disk contents, which lack the word.
  // The key is the absolute path.
  request.Texts.insert(QFileInfo(root + "/open.pas").absoluteFilePath(), QStringLiteral("x\r\nFreeAndNil;"));
  const TRun run = RunSearch(find, request);
  // The folder's own files come first by name, then the subfolders, hidden ones included.
  // notes.txt falls outside the masks.
  EXPECT_EQ(Names(run.Files, root), QStringList({"a.inc", "b.pas", "broken.pas (error)", "open.pas",
                                                 ".hidden/h.pas", "sub/deep.pp"}));
  // Six hits: two in a.inc and one each in b.pas, open.pas, h.pas and deep.pp, the last by
  // ignoring case. Five files matched, because broken.pas brings only its error.
  EXPECT_EQ(run.Summary.Hits, 6);
  EXPECT_EQ(run.Summary.FilesMatched, 5);
  EXPECT_EQ(run.Summary.BinarySkipped, 1);
  EXPECT_EQ(run.Summary.Unreadable, 1);
  EXPECT_FALSE(run.Summary.Cancelled);
  EXPECT_EQ(run.Finishes, 1);
  ASSERT_EQ(run.Files.size(), 6);
  EXPECT_TRUE(run.Files[2].Error.contains(QStringLiteral("broken.pas"))) << run.Files[2].Error.toStdString();
  EXPECT_EQ(run.Files[3].Lines.first().Line, 2);
  EXPECT_EQ(run.Files[5].Lines.first().Line, 3);

  // Only the folder itself, and the open files whatever their names, each once.
  request.Folders = {{root, false}};
  // The explicit files come first, in the given order and regardless of the masks. b.pas, found
  // again in the folder, is not listed twice, and lib.pas stays binary and unlisted.
  request.Files = {root + "/notes.txt", root + "/b.pas"};
  request.Options.MatchCase = true;
  EXPECT_EQ(Names(RunSearch(find, request).Files, root),
            QStringList({"notes.txt", "b.pas", "a.inc", "broken.pas (error)", "open.pas"}));
}

TEST(FindInFiles, RefusesWhatCannotRunWithAMessage) {
  QTemporaryDir dir;
  TorlFindInFiles find;
  const struct {
    TorlFindRequest Request;
    const char *Says;
  } cases[] = {
      {Request(QString(), dir.path()), "Enter"},
      {[&] {
         TorlFindRequest r = Request("(x", dir.path());
         r.Options.RegularExpression = true;
         return r;
       }(),
       "regular expression"},
      {[&] {
         TorlFindRequest r = Request("x", dir.path());
         r.Masks = "src/*.pas";
         return r;
       }(),
       "src/*.pas"},
      {[&] {
         TorlFindRequest r;
         r.Pattern = "x";
         return r;
       }(),
       "nothing to search"},
  };
  for (const auto &c : cases) {
    QString error;
    EXPECT_FALSE(find.Start(c.Request, &error));
    EXPECT_TRUE(error.contains(QString::fromLatin1(c.Says))) << error.toStdString();
    // A refused start leaves the finder idle.
    EXPECT_FALSE(find.IsRunning());
  }
}

TEST(FindInFiles, StopEndsTheSearchAtOnceAndNothingOfItComesLater) {
  QTemporaryDir dir;
  // With 3000 matching files and a single thread, work is still pending when the first batch
  // arrives.
  for (int i = 0; i < 3000; ++i)
    WriteTestFile(dir.path() + QStringLiteral("/f%1.pas").arg(i, 4, 10, QChar(u'0')), "x := Nil;\n");
  TorlFindInFiles find;
  find.SetThreadCount(1);
  int batchesAfterStop = 0, finishes = 0;
  bool stopped = false, cancelled = false;
  QEventLoop loop;
  QObject context;
  // On the first batch the handler stops the search and quits the loop. Any later batch counts as
  // a failure.
  QObject::connect(&find, &TorlFindInFiles::HitsFound, &context, [&](const QList<TorlFileHits> &) {
    if (stopped) {
      ++batchesAfterStop;
      return;
    }
    stopped = true;
    find.Stop();
    loop.quit();
  });
  QObject::connect(&find, &TorlFindInFiles::Finished, &context, [&](const TorlFindSummary &s) {
    ++finishes;
    cancelled = s.Cancelled;
  });
  QString error;
  ASSERT_TRUE(find.Start(Request("nil", dir.path()), &error));
  loop.exec();
  // By the time the loop returns, the finder is idle and Finished has come once, marked cancelled.
  EXPECT_FALSE(find.IsRunning());
  EXPECT_EQ(finishes, 1);
  EXPECT_TRUE(cancelled);
  // Whatever the threads still posted is dropped.
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(batchesAfterStop, 0);
  EXPECT_EQ(finishes, 1);
}

TEST(FindInFiles, AHugeFileIsSearchedWhole) {
  QTemporaryDir dir;
  QByteArray bytes;
  // About 60 MiB of CRLF filler lines, with a hit on the very first line and on the very last.
  const QByteArray filler = "  WriteLn('nothing to see on this line at all');\r\n";
  bytes.reserve(64 * 1024 * 1024);
  while (bytes.size() < 60 * 1024 * 1024)
    bytes += filler;
  // Filler lines are counted before the first line is inserted. That line adds one, and the final
  // line, which has no line end, adds one more, so the last hit is on lines + 2.
  const int lines = int(bytes.size() / filler.size());
  bytes += "  FreeAndNil(Last);";
  bytes.insert(0, "FreeAndNil(First);\r\n");
  WriteTestFile(dir.path() + "/big.pas", bytes);
  TorlFindInFiles find;
  const TRun run = RunSearch(find, Request("freeandnil", dir.path()));
  ASSERT_EQ(run.Files.size(), 1);
  ASSERT_EQ(run.Files[0].Lines.size(), 2);
  EXPECT_EQ(run.Files[0].Lines[0].Line, 1);
  EXPECT_EQ(run.Files[0].Lines[1].Line, lines + 2);
  // Column 2 is zero-based, after the two leading blanks.
  EXPECT_EQ(run.Files[0].Lines[1].Spans.first().Column, 2);
}

TEST(ReplaceInFiles, WritesTheFileBackInItsOwnEncodingAndLineEnds) {
  QTemporaryDir dir;
  struct TCase {
    const char *Name;
    QByteArray Before, After;
  };
  // UTF-16 LE with CRLF, windows-1252 with a lone CR, and UTF-8 with a mark each keep their mark,
  // encoding and line ends. In the UTF-8 case, whole word leaves the Nil that runs into a
  // non-ASCII letter alone.
  const std::vector<TCase> cases = {
      {"utf-16 le, crlf", QByteArray("\xFF\xFEN\0i\0l\0\r\0\n\0n\0i\0l\0", 18),
       QByteArray("\xFF\xFE\xE9\0\r\0\n\0\xE9\0", 10)},
      {"windows-1252", "caf\xE9 Nil\rnil", "caf\xE9 \xE9\r\xE9"},
      {"utf-8 with mark", "\xEF\xBB\xBFNil\xC3\xA9 nil\n", "\xEF\xBB\xBFNil\xC3\xA9 \xC3\xA9\n"},
  };
  const TorlFileSearcher searcher(QStringLiteral("nil"), TorlSearchOptions{false, true, false});
  for (const TCase &c : cases) {
    const QString file = dir.filePath(QString::fromLatin1(c.Name).replace(u' ', u'_'));
    WriteTestFile(file, c.Before);
    const TorlFileHits found = searcher.SearchBytes(c.Before);
    // The searcher's own hits for the same bytes are passed in, so the count returned equals the
    // hits found.
    EXPECT_EQ(ReplaceInFile(file, searcher, QStringLiteral("é"), &found), found.HitCount()) << c.Name;
    EXPECT_EQ(ReadTestFile(file), c.After) << c.Name;
  }
}

TEST(ReplaceInFiles, LeavesTheFileWholeWhenItCannotBeChanged) {
  QTemporaryDir dir;
  const TorlFileSearcher searcher(QStringLiteral("nil"), TorlSearchOptions{});
  struct TCase {
    const char *Name;
    QByteArray Bytes;
    QString Replacement;
    // What the search found in the file (its bytes then); empty: the bytes it holds now.
    QByteArray Searched;
    const char *Says;
  };
  const std::vector<TCase> cases = {
      {"binary", QByteArray("nil\0", 4), "x", {}, "binary"},
      {"mixed encodings", "nil \xC3\xA9 \xE9", "x", {}, "mixes encodings"},
      {"invalid utf-16", QByteArray("\xFF\xFEn\0i\0l\0\x00\xD8", 10), "x", {}, "not valid UTF-16"},
      {"changed since the search", "nil nil", "x", "nil", "changed since"},
      // As many matches as then, but of other text: not what the user saw.
      {"other matched text", "NIL = nil", "x", "Nil = nil", "changed since"},
      {"cannot be held", "caf\xE9 nil", QStringLiteral("\u2192"), {}, "cannot be written"},
  };
  for (const TCase &c : cases) {
    const QString file = dir.filePath(QString::fromLatin1(c.Name).replace(u' ', u'_'));
    WriteTestFile(file, c.Bytes);
    // Searching other bytes than the file holds makes the replace see the file as changed since
    // the search.
    const TorlFileHits searched = searcher.SearchBytes(c.Searched.isEmpty() ? c.Bytes : c.Searched);
    try {
      ReplaceInFile(file, searcher, c.Replacement, &searched);
      ADD_FAILURE() << c.Name << ": no error";
    } catch (const EFileError &e) {
      // Each message gives the reason and the file's path.
      EXPECT_TRUE(e.Message().contains(QString::fromLatin1(c.Says))) << e.Message().toStdString();
      EXPECT_TRUE(e.Message().contains(file)) << e.Message().toStdString();
    }
    // After every refusal the file still holds its original bytes.
    EXPECT_EQ(ReadTestFile(file), c.Bytes) << c.Name;
  }
  if (geteuid() == 0) return; // permissions do not stop the superuser
  // A write-protected file is refused and left as it was.
  const QString locked = dir.filePath("locked.pas");
  WriteTestFile(locked, "nil\n");
  QFile::setPermissions(locked, QFile::ReadOwner);
  // Called without earlier hits, it still has to throw for the read-only file and leave the file
  // as it was.
  EXPECT_THROW(ReplaceInFile(locked, searcher, "x"), EFileError);
  EXPECT_EQ(ReadTestFile(locked), QByteArray("nil\n"));
}

namespace {
// A line on which "(a+)+b" makes the engine give up: too many ways to split the a's.
const QByteArray TooLong = QByteArray(40, 'a');
} // namespace

// The engine giving up on one line does not hide the matches on the others, nor passes for "not
// found": the line is reported, and Replace leaves the file alone rather than skip a match.
TEST(FindInFiles, ALineTheExpressionGivesUpOnIsReportedAndTheRestIsSearched) {
  QTemporaryDir dir;
  const TorlSearchOptions regex{false, false, true};
  const QByteArray bytes = "aab\n" + TooLong + "\nxx aaab\r\n" + TooLong + "b\nab";
  WriteTestFile(dir.filePath("long.pas"), bytes);
  // No match at all, yet not "not found": the engine gave up on the first line. (Without a "b" in the
  // text the engine would see at once that nothing can match.)
  WriteTestFile(dir.filePath("only.pas"), TooLong + "\nb\n");
  TorlFindInFiles find;
  TorlFindRequest request = Request(QStringLiteral("(a+)+b"), dir.path());
  request.Options = regex;
  const TRun run = RunSearch(find, request);
  ASSERT_EQ(run.Files.size(), 2) << Names(run.Files, dir.path()).join(u' ').toStdString();
  const TorlFileHits &hits = run.Files[0];
  EXPECT_EQ(QFileInfo(hits.FileName).fileName(), "long.pas");
  struct TLine {
    int Line;
    bool GaveUp;
    qsizetype Spans;
  };
  const std::vector<TLine> expected = {
      {1, false, 1}, {2, true, 0}, {3, false, 1}, {4, false, 1}, {5, false, 1}};
  ASSERT_EQ(hits.Lines.size(), qsizetype(expected.size()));
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(hits.Lines[qsizetype(i)].Line, expected[i].Line) << i;
    EXPECT_EQ(hits.Lines[qsizetype(i)].GaveUp, expected[i].GaveUp) << i;
    EXPECT_EQ(hits.Lines[qsizetype(i)].Spans.size(), expected[i].Spans) << i;
  }
  // The line the engine gave up on is shown whole.
  EXPECT_EQ(hits.Lines[1].Text, QString::fromLatin1(TooLong));
  EXPECT_EQ(run.Files[1].HitCount(), 0);
  EXPECT_EQ(run.Files[1].GaveUpCount(), 1);
  // Four hits, all in long.pas, and two given-up lines across both files. Only one file matched,
  // because only.pas has no hit.
  EXPECT_EQ(run.Summary.Hits, 4);
  EXPECT_EQ(run.Summary.FilesMatched, 1);
  EXPECT_EQ(run.Summary.GaveUpLines, 2);

  const TorlFileSearcher searcher(QStringLiteral("(a+)+b"), regex);
  try {
    ReplaceInFile(dir.filePath("long.pas"), searcher, QStringLiteral("X"), &hits);
    ADD_FAILURE() << "replaced although a match could be missed";
  } catch (const EFileError &e) {
    // The refusal names the line the engine gave up on.
    EXPECT_TRUE(e.Message().contains(QStringLiteral("line 2"))) << e.Message().toStdString();
  }
  EXPECT_EQ(ReadTestFile(dir.filePath("long.pas")), bytes);
}

TEST(FindInFiles, AFileReachedTwiceThroughALinkIsSearchedOnce) {
  QTemporaryDir dir;
  WriteTestFile(dir.filePath("a/unit1.pas"), "FreeAndNil\n");
  WriteTestFile(dir.filePath("b/other.pas"), "FreeAndNil\n");
  ASSERT_TRUE(QFile::link(dir.filePath("a/unit1.pas"), dir.filePath("b/unit1.pas")));
  ASSERT_TRUE(QFile::link(dir.filePath("a/unit1.pas"), dir.filePath("b/again.pas")));
  TorlFindInFiles find;
  TorlFindRequest request = Request(QStringLiteral("FreeAndNil"), dir.path());
  // b/unit1.pas is given explicitly and also lies in the walked folder. It and b/again.pas both
  // point at a/unit1.pas, which the walk reaches as well.
  request.Files = {dir.filePath("b/unit1.pas")};
  const TRun run = RunSearch(find, request);
  // The shared target is listed once, under the explicit name. a/unit1.pas and b/again.pas are
  // skipped as the same file, so only two files are searched.
  EXPECT_EQ(Names(run.Files, dir.path()), (QStringList{"b/unit1.pas", "b/other.pas"}));
  EXPECT_EQ(run.Summary.FilesSearched, 2);
}
