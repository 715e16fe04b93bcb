// The window's navigation without a language server: the places its jumps leave are walked back and
// forward, library sources open locked, the outline and references panels find their docks.

#include "MainFormFixture.h"
#include "editing/orlEditorsFrame.h"
#include "editing/orlSynEdit.h"
#include "editing/qvCodeEditorFrame.h"
#include "mainwindow/qvMainFrame.h"
#include "navigation/orlOutlinePanel.h"
#include "navigation/orlReferencesPanel.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

// Lets gtest print a failed place comparison as file:line:column.
void PrintTo(const TorlNavigationPlace &place, std::ostream *os) {
  *os << place.File.toStdString() << ":" << place.Line << ":" << place.Column;
}

namespace {
class MainNavigationTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }

  // Each line reads "  LineN := N;", so the file has exactly the given number of lines, each one
  // different.
  QString Write(const QString &name, int lines) {
    QByteArray text;
    for (int i = 0; i < lines; ++i)
      text += "  Line" + QByteArray::number(i) + " := " + QByteArray::number(i) + ";\n";
    WriteTestFile(dir.filePath(name), text);
    return dir.filePath(name);
  }
  TorlNavigationPlace Here() const { return form.CurrentPlace(); }
  // Column defaults to 0, which is how a jump made without a column is expected to be remembered.
  TorlNavigationPlace At(const QString &file, int line, int column = 0) const { return {file, line, column}; }

  QTemporaryDir dir;
  MainFormServices services;
  TqvMainForm form{services.Context()};
};
} // namespace

TEST_F(MainNavigationTest, BackAndForwardWalkTheWindowsJumpsAcrossFilesEditsAndClosing) {
  const QString a = Write("a.pas", 100), b = Write("b.pas", 100);
  form.OpenFile(a);
  // Each jump is remembered, so after three jumps Back can reach the two earlier targets.
  form.JumpTo(a, 10, 4);
  form.JumpTo(b, 50, 2);
  form.JumpTo(b, 70, 0);
  EXPECT_EQ(Here(), At(b, 70));
  ASSERT_TRUE(form.actNavigateBack->isEnabled());
  EXPECT_FALSE(form.actNavigateForward->isEnabled());

  form.actNavigateBack->trigger();
  EXPECT_EQ(Here(), At(b, 50, 2));
  form.actNavigateBack->trigger();
  // Two Back steps from b:70 pass b:50 and end at a:10, the first jump.
  EXPECT_EQ(Here(), At(a, 10, 4));
  form.actNavigateForward->trigger();
  EXPECT_EQ(Here(), At(b, 50, 2));

  // Lines put in above a remembered place carry it down with its text.
  auto *editorA = qobject_cast<TqvCodeEditorFrame *>(form.MainFrame()->FindEditor(a));
  ASSERT_TRUE(editorA);
  editorA->Editor->insertAt(QStringLiteral("// one\n// two\n// three\n"), 2, 0);
  // A closed file opens again when its place comes up.
  form.MainFrame()->CloseEditor(editorA);
  // The tab of a is closed, so the Back below must open the file again.
  ASSERT_FALSE(form.MainFrame()->FindEditor(a));
  form.actNavigateBack->trigger();
  EXPECT_EQ(Here(), At(a, 13, 4));
  EXPECT_TRUE(form.MainFrame()->FindEditor(a));

  // A jump from the middle of the history cuts what lay ahead.
  form.JumpTo(b, 5, 0);
  // The jump was made from b:50 with a step still ahead, and that step is dropped.
  EXPECT_FALSE(form.actNavigateForward->isEnabled());
}

TEST_F(MainNavigationTest, GoToLineMessagesAndBookmarksAreRemembered) {
  const QString a = Write("a.pas", 60);
  form.OpenFile(a);
  auto *editor = qobject_cast<TqvCodeEditorFrame *>(form.MainFrame()->FindEditor(a));
  ASSERT_TRUE(editor);
  editor->Editor->setCursorPosition(3, 1);
  editor->Editor->SetBookmark(1, 40);
  QTest::keyClick(editor->Editor, Qt::Key_1, Qt::ControlModifier);
  EXPECT_EQ(Here(), At(a, 40));
  form.JumpToMessage(QStringLiteral("a.pas(20,3) Error: Identifier not found \"x\""));
  form.actNavigateBack->trigger();
  form.actNavigateBack->trigger();
  EXPECT_EQ(Here(), At(a, 3, 1));
}

TEST_F(MainNavigationTest, JumpsOpenUnitsOutsideTheProjectLockedAndLibrarySourcesForGood) {
  const QString here = Write("a.pas", 5), neighbour = Write("b.pas", 5);
  QTemporaryDir elsewhere;
  const QString outside = elsewhere.filePath("c.pas");
  WriteTestFile(outside, "unit c;\n");
  form.OpenFile(here);
  // b.pas lies in the same folder as the open file.
  form.JumpTo(neighbour, 1, 0);
  EXPECT_FALSE(form.MainFrame()->FindEditor(neighbour)->ReadOnly())
      << "a unit beside the file stays editable";
  // c.pas lies in another temporary folder, so it opens locked but with an unlock action.
  form.JumpTo(outside, 0, 0);
  TorlEditorFrame *foreign = form.MainFrame()->FindEditor(outside);
  ASSERT_TRUE(foreign);
  EXPECT_TRUE(foreign->ReadOnly());
  ASSERT_TRUE(foreign->UnlockAction()) << "the user may still edit it";

  // The rest of the test runs only where this library header is installed.
  const QString header = QStringLiteral("/usr/share/fpcsrc/3.2.2/rtl/objpas/sysutils/sysstrh.inc");
  if (!QFileInfo(header).isFile()) GTEST_SKIP() << "the FreePascal library sources are not installed";
  const QFileDevice::Permissions before = QFile::permissions(header);
  form.JumpTo(header, 30, 0);
  TorlEditorFrame *editor = form.MainFrame()->FindEditor(header);
  ASSERT_TRUE(editor);
  EXPECT_TRUE(editor->ReadOnly());
  ASSERT_TRUE(editor->InformationBar());
  EXPECT_FALSE(editor->UnlockAction()) << "a library source offers no unlocking";
  // The lock lives in the editor: the file's own permissions are as they were before.
  EXPECT_EQ(QFile::permissions(header), before);
  auto *code = qobject_cast<TqvCodeEditorFrame *>(editor);
  EXPECT_TRUE(code->Editor->isReadOnly());
}

TEST_F(MainNavigationTest, TheOutlineSitsOppositeTheSideBarAndThePanelsAreRemembered) {
  form.show();
  form.SetOutlinePanelVisible(true);
  // By default the outline sits in the right dock; moving the side bar to the right moves the
  // outline to the left dock and hides the right one.
  EXPECT_EQ(form.OutlinePanel()->parentWidget(), form.MainFrame()->RightDock);
  EXPECT_FALSE(form.MainFrame()->RightDock->isHidden());
  form.SetSideBarOnRight(true);
  EXPECT_EQ(form.OutlinePanel()->parentWidget(), form.MainFrame()->LeftDock);
  EXPECT_TRUE(form.MainFrame()->RightDock->isHidden());
  EXPECT_FALSE(form.OutlinePanel()->isHidden());

  form.SetReferencesPanelVisible(true);
  EXPECT_FALSE(form.MainFrame()->BottomDock->isHidden());
  EXPECT_TRUE(form.actReferencesPanel->isChecked());
  // The panels are saved, the services reloaded, and a second window built from them must show the
  // same panels in the same docks.
  form.SaveWindowState();
  services.Reload();
  TqvMainForm again(services.Context());
  EXPECT_FALSE(again.OutlinePanel()->isHidden());
  EXPECT_TRUE(again.actOutlinePanel->isChecked());
  EXPECT_TRUE(again.actReferencesPanel->isChecked());
  EXPECT_EQ(again.OutlinePanel()->parentWidget(), again.MainFrame()->LeftDock);

  again.SetOutlinePanelVisible(false);
  again.SetReferencesPanelVisible(false);
  // Hiding the outline hides the left dock with it.
  EXPECT_TRUE(again.MainFrame()->LeftDock->isHidden());
  EXPECT_FALSE(again.actReferencesPanel->isChecked());
}
