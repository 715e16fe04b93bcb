// Find in Files and Replace in Files in the main window: the editors' texts searched, the jump to a
// hit, F6 following the results, and the replace that changes open files in their editors.

#include "core/orlException.h"
#include "core/qvSettingKeys.h"
#include "editing/orlSynEdit.h"
#include "editing/qvCodeEditorFrame.h"
#include "mainwindow/MainFormFixture.h"
#include "mainwindow/qvMainFrame.h"
#include "search/orlFindResultsPanel.h"
#include "support/TestFiles.h"
#include "ui/zphHeadless.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

class MainSearchTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetHeadless(true);
    ASSERT_TRUE(dir.isValid());
    form = std::make_unique<TqvMainForm>(services.Context());
  }
  QString Write(const QString &name, const QByteArray &bytes) {
    WriteTestFile(dir.filePath(name), bytes);
    return dir.filePath(name);
  }
  // Searches the folder of the active file and waits for the end (which always comes).
  void Search(const QString &pattern, TorlSearchOptions options = {}) {
    QEventLoop loop;
    QObject::connect(form->FindInFiles(), &TorlFindInFiles::Finished, &loop, &QEventLoop::quit);
    ASSERT_TRUE(form->StartFindInFiles(pattern, options, TorlFindScope::ProjectFolder, "*.pas"));
    loop.exec();
  }
  TqvCodeEditorFrame *Open(const QString &file) {
    form->MainFrame()->OpenInEditor(file, false, false);
    return form->ActiveCodeEditor();
  }

  MainFormServices services;
  QTemporaryDir dir;
  std::unique_ptr<TqvMainForm> form;
};

} // namespace

TEST_F(MainSearchTest, SearchesTheEditorsTextAndJumpsToTheHitSelected) {
  Write("a.pas", "unit a;\n{ gr\xC3\xBC\xC3\x9F Target }\nend.\n");
  const QString b = Write("b.pas", "unit b;\nend.\n");
  TqvCodeEditorFrame *editor = Open(b);
  editor->Editor->setText(QStringLiteral("unit b;\n// target, unsaved\nend.\n"));
  ASSERT_TRUE(editor->Modified());
  Search(QStringLiteral("target"));
  const QList<TorlFileHits> files = form->FindResultsPanel()->Files();
  ASSERT_EQ(files.size(), 2);
  EXPECT_EQ(files[1].FileName, b);
  EXPECT_EQ(files[1].Lines.first().Line, 2);
  EXPECT_FALSE(form->FindResultsPanel()->isHidden());

  // F6 follows the results now: the hit after the non-ASCII word is selected exactly.
  form->GotoNextResult(true);
  TqvCodeEditorFrame *active = form->ActiveCodeEditor();
  ASSERT_NE(active, nullptr);
  EXPECT_TRUE(active->FileName().endsWith(QStringLiteral("a.pas")));
  EXPECT_EQ(active->Editor->selectedText(), QStringLiteral("Target"));
  form->GotoNextResult(true);
  EXPECT_EQ(form->ActiveCodeEditor(), editor);
  EXPECT_EQ(editor->Editor->selectedText(), QStringLiteral("target"));
}

TEST_F(MainSearchTest, ReplaceChangesOpenFilesAsOneUndoStepAndReportsWhatItCannotChange) {
  const QString open = Write("open.pas", "Nil; nil;\r\nNil\r\n");
  const QString closed = Write("closed.pas", QByteArray("\xFF\xFEN\0i\0l\0", 8));
  const QString mixed = Write("mixed.pas", "nil \xC3\xA9 \xE9\n");
  const QString skipped = Write("skipped.pas", "nil\n");
  const QString locked = Write("locked.pas", "nil\n");
  const QString lockedEditor = Write("readonly.pas", "nil\n");
  Open(lockedEditor)->SetReadOnly(true);
  if (geteuid() != 0) QFile::setPermissions(locked, QFile::ReadOwner);
  TqvCodeEditorFrame *editor = Open(open);
  QStringList shown;
  form->OnReplacePreview = [&](const QList<TorlFileHits> &files) {
    QStringList chosen;
    for (const TorlFileHits &f : files) {
      shown << QFileInfo(f.FileName).fileName();
      if (f.FileName != skipped) chosen << f.FileName;
    }
    return chosen;
  };
  const QString replacement = QStringLiteral("\u00DF");
  QEventLoop loop;
  QObject::connect(form->FindInFiles(), &TorlFindInFiles::Finished, &loop, &QEventLoop::quit);
  ASSERT_TRUE(form->StartFindInFiles("nil", {false, true, false}, TorlFindScope::ProjectFolder, "*.pas",
                                     &replacement));
  loop.exec();
  // The preview comes once the search has ended.
  while (!form->FindResultsPanel()->Status().startsWith(QStringLiteral("Replaced")))
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
  EXPECT_EQ(shown, QStringList(
                       {"closed.pas", "locked.pas", "mixed.pas", "open.pas", "readonly.pas", "skipped.pas"}));

  // The open file: changed in its editor only, unsaved, and one undo brings all of it back.
  EXPECT_EQ(editor->Editor->FullText(), QStringLiteral("\u00DF; \u00DF;\r\n\u00DF\r\n"));
  EXPECT_TRUE(editor->Modified());
  EXPECT_EQ(ReadTestFile(open), QByteArray("Nil; nil;\r\nNil\r\n"));
  editor->Undo();
  EXPECT_EQ(editor->Editor->FullText(), QStringLiteral("Nil; nil;\r\nNil\r\n"));
  // The closed one: rewritten in its own encoding.
  EXPECT_EQ(ReadTestFile(closed), QByteArray("\xFF\xFE\xDF\0", 4));
  EXPECT_EQ(ReadTestFile(skipped), QByteArray("nil\n"));
  // What could not be changed stays as it was, and the files that could were changed all the same.
  EXPECT_EQ(ReadTestFile(mixed), QByteArray("nil \xC3\xA9 \xE9\n"));
  EXPECT_EQ(ReadTestFile(lockedEditor), QByteArray("nil\n"));
  const bool superuser = geteuid() == 0;
  if (!superuser) {
    EXPECT_EQ(ReadTestFile(locked), QByteArray("nil\n"));
  }
  const QString status = form->FindResultsPanel()->Status();
  EXPECT_TRUE(status.contains(superuser ? QStringLiteral("5 matches in 3 files. Not changed: 2 files")
                                        : QStringLiteral("4 matches in 2 files. Not changed: 3 files")))
      << status.toStdString();

  // The reasons, one a file, each naming it.
  const QStringList problems =
      form->ReplaceInFiles({mixed, lockedEditor}, TorlFileSearcher("nil", {false, true, false}), "x",
                           form->FindResultsPanel()->Files());
  ASSERT_EQ(problems.size(), 2);
  EXPECT_TRUE(problems[0].contains(mixed) && problems[0].contains(QStringLiteral("mixes encodings")))
      << problems[0].toStdString();
  EXPECT_TRUE(problems[1].contains(lockedEditor) && problems[1].contains(QStringLiteral("read-only")))
      << problems[1].toStdString();
}

TEST_F(MainSearchTest, ReplaceLeavesALibrarySourceAsItIs) {
  const QString library = Write("fpcsrc/rtl/inc/lib.inc", "nil\n");
  const QByteArray oldFpcDir = qgetenv("FPCDIR");
  qputenv("FPCDIR", dir.filePath("fpcsrc").toLocal8Bit());
  const QStringList problems =
      form->ReplaceInFiles({library}, TorlFileSearcher("nil", {false, true, false}), "x", {});
  qputenv("FPCDIR", oldFpcDir);
  ASSERT_EQ(problems.size(), 1);
  EXPECT_TRUE(problems[0].contains(library) && problems[0].contains("library sources"))
      << problems[0].toStdString();
  EXPECT_EQ(ReadTestFile(library), QByteArray("nil\n"));
}
