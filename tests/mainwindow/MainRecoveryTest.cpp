// The copies of unsaved editors that a killed run left behind, offered at the next start: a file
// never saved comes back as an untitled editor with its text, and no copy leaves the recovery folder
// before its text is in an editor (or the user declined it).

#include "../ui/ModalHelper.h"
#include "MainFormFixture.h"
#include "editing/orlSynEdit.h"
#include "editing/qvCodeEditorFrame.h"
#include "mainwindow/qvMainFrame.h"
#include "session/qvRecovery.h"
#include "support/TestFiles.h"
#include "ui/zphHeadless.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSysInfo>
#include <gtest/gtest.h>

namespace {

class MainRecoveryTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetHeadless(false);
    ASSERT_TRUE(data.isValid() && dir.isValid());
  }
  void TearDown() override {
    SetHeadless(true);
    EXPECT_EQ(ForgetPendingModals(), 0) << "a box the test answered never came";
  }

  // Copies as a run killed with SIGKILL leaves them: written, never finished, and a lock that
  // names a process that is gone. A damaged copy lies beside them.
  void LeaveKilledRun(const QList<TqvRecoveryEntry> &entries) {
    {
      TqvRecovery run(folder);
      ASSERT_TRUE(run.Start());
      for (int i = 0; i < entries.size(); ++i)
        ASSERT_TRUE(run.Write(QString::number(i + 1), entries[i]));
    }
    const QString copies =
        QDir(folder).filePath(QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot).first());
    WriteTestFile(copies + QStringLiteral(".lock"),
                  "2147483000\nquorvel\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    WriteTestFile(QDir(copies).filePath(QStringLiteral("zz.json")), Damaged);
  }
  // Every copy file under the recovery folder, with its bytes.
  QMap<QString, QByteArray> CopiesOnDisk() const {
    QMap<QString, QByteArray> copies;
    for (QDirIterator it(folder, {QStringLiteral("*.json")}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();) {
      const QString file = it.next();
      copies.insert(file, ReadTestFile(file));
    }
    return copies;
  }
  TqvCodeEditorFrame *Editor(TqvMainForm &form, int index) {
    return qobject_cast<TqvCodeEditorFrame *>(form.MainFrame()->EditorAt(index));
  }
  TqvMainFormContext Context() const {
    TqvMainFormContext context = services.Context();
    context.DataFolder = data.path();
    return context;
  }

  const QByteArray Damaged = "{\"kind\": \"quorvel-recovery\", \"te";
  QTemporaryDir data, dir;
  QString folder = data.filePath(QStringLiteral("Recovery"));
  MainFormServices services;
};
} // namespace

TEST_F(MainRecoveryTest, RestoredUntitledAndSavedFilesComeBackAndADamagedCopyIsKept) {
  const QString unit = dir.filePath(QStringLiteral("unit1.pas"));
  WriteTestFile(unit, "unit unit1;\ninterface\nimplementation\nend.\n");
  TqvRecoveryEntry untitled{QString(), QStringLiteral("UTF-8"),
                            QStringLiteral("program typed;\nbegin\nend.\n")};
  untitled.CaretLine = 1;
  untitled.CaretColumn = 3;
  LeaveKilledRun(
      {{unit, QStringLiteral("UTF-8"), QStringLiteral("unit unit1;\n// EDITED\nend.\n")}, untitled});

  TqvMainForm form(Context());
  QStringList seen;
  AnswerBox(QStringLiteral("Yes"), &seen);
  AnswerBox(QStringLiteral("OK"), &seen);
  form.OfferRecovery();

  ASSERT_EQ(form.MainFrame()->EditorCount(), 2);
  TqvCodeEditorFrame *saved = Editor(form, 0);
  EXPECT_EQ(saved->FileName(), unit);
  EXPECT_EQ(saved->Editor->FullText(), QStringLiteral("unit unit1;\n// EDITED\nend.\n"));
  EXPECT_TRUE(saved->Modified());
  TqvCodeEditorFrame *restored = Editor(form, 1);
  EXPECT_TRUE(restored->FileName().isEmpty());
  EXPECT_EQ(restored->Editor->FullText(), untitled.Text);
  EXPECT_TRUE(restored->Modified());
  int column = 0, line = 0;
  restored->GetCaretPosition(column, line);
  EXPECT_EQ(line, 2);
  EXPECT_EQ(column, 4);

  // The damaged copy is still on disk, byte for byte, and the box names where.
  ASSERT_EQ(seen.size(), 2) << seen.join(u'|').toStdString();
  const QString kept = TqvRecovery(folder).KeptFolder();
  EXPECT_TRUE(seen[1].contains(QDir::toNativeSeparators(kept))) << seen[1].toStdString();
  QStringList damagedKept;
  for (const auto &[file, bytes] : CopiesOnDisk().asKeyValueRange())
    if (bytes == Damaged) damagedKept << file;
  ASSERT_EQ(damagedKept.size(), 1);
  EXPECT_TRUE(damagedKept[0].startsWith(kept + u'/')) << damagedKept[0].toStdString();
  // The restored texts have copies of this run now; the next start offers only those (none while
  // this run lives), never the damaged copy again.
  TqvRecovery next(folder);
  ASSERT_TRUE(next.Start());
  QStringList damagedOffered;
  EXPECT_TRUE(next.ClaimOrphans(&damagedOffered).isEmpty());
  EXPECT_TRUE(damagedOffered.isEmpty());
  next.Finish();
}

TEST_F(MainRecoveryTest, DeclinedCopiesGoButNothingGoesUnasked) {
  LeaveKilledRun({{QString(), QStringLiteral("UTF-8"), QStringLiteral("never saved")}});
  const int before = CopiesOnDisk().size();
  {
    // No one to ask: every copy stays for a start that can.
    SetHeadless(true);
    TqvMainForm form(Context());
    form.OfferRecovery();
    EXPECT_EQ(form.MainFrame()->EditorCount(), 0);
    SetHeadless(false);
  }
  EXPECT_EQ(CopiesOnDisk().size(), before);

  TqvMainForm form(Context());
  QStringList seen;
  AnswerBox(QStringLiteral("No"), &seen);
  AnswerBox(QStringLiteral("OK"), &seen);
  form.OfferRecovery();
  EXPECT_EQ(form.MainFrame()->EditorCount(), 0);
  const QMap<QString, QByteArray> left = CopiesOnDisk();
  ASSERT_EQ(left.size(), 1);
  EXPECT_EQ(left.first(), Damaged);
}
