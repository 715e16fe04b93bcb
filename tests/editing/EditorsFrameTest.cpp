/*
 * Checks the tab container of editors and plain pages using a minimal editor subclass, with each
 * test building a fresh container as a fixture member. Open adds an editor before it loads its
 * file, so the tab's caption, tooltip and image must follow the file name and the modified flag
 * after the tab exists. Plain pages count as tabs but not as editors, which the editor indexes,
 * the close button and tab cycling all tell apart. The read-only fixture takes write permission
 * away from a temporary file in SetUp and gives it back in TearDown. The tests also cover the tabs
 * popup, the dock areas and the information bar shown on write-protected files.
 */
#include "editing/orlEditorFrame.h"
#include "editing/orlEditorsFrame.h"
#include "editing/orlInformationBar.h"
#include "support/TestFiles.h"

#include "ui/zphControls.h"
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The smallest editor: the container only needs a frame with a file name.
class TPlainEditor : public TorlEditorFrame {
public:
  using TorlEditorFrame::TorlEditorFrame;
  // No file is read, so paths such as /src/a.pas need not exist; the name alone drives the
  // caption, the tooltip and FindEditor.
  void LoadFromFile(const QString &fileName) override { SetFileName(fileName); }
  void Save() override { SetModified(false); }
  // The comma operator runs both steps in order: the new name is recorded first, then Save clears
  // the modified flag.
  void SaveAs(const QString &fileName) override { SetFileName(fileName), Save(); }
  void Activate() override { ClickTab(); }
  // The editing commands do nothing, since these tests only look at tabs, names and file state.
  void GotoLine(int) override {}
  void Undo() override {}
  void Redo() override {}
  void CutToClipboard() override {}
  void CopyToClipboard() override {}
  void PasteFromClipboard() override {}
  void DeleteSelection() override {}
  void SelectAll() override {}
};

class EditorsFrame : public ::testing::Test {
protected:
  TorlEditorsFrame Container;

  // Image index 1 is the unmodified image: TabCaptionHintAndImages sees TabImage report 1, and 2
  // once the editor is modified.
  TPlainEditor *Open(const QString &fileName) {
    auto *e = new TPlainEditor(&Container);
    Container.AddEditor(e);
    e->SetImageIndex(1);
    e->LoadFromFile(fileName);
    return e;
  }
  // A plain frame fills a tab but is never returned by ActiveEditor, EditorAt or FindEditor.
  TorlFrame *Welcome() {
    auto *page = new TorlFrame(&Container);
    Container.AddPage(page);
    return page;
  }
  // The index counts every tab, plain pages included, unlike EditorAt.
  int Active() const { return Container.TabControl->currentIndex(); }
};

TEST_F(EditorsFrame, WelcomePageAloneHasNoEditor) {
  Welcome();
  EXPECT_EQ(Container.ActiveEditor(), nullptr);
  EXPECT_EQ(Container.EditorCount(), 0);
  EXPECT_EQ(Container.EditorAt(0), nullptr);
  // With no editor there is nothing to activate, and closing the active editor must leave the
  // plain page in place.
  EXPECT_FALSE(Container.ActivateLastEditor());
  Container.CloseActiveEditor();
  EXPECT_EQ(Container.TabControl->count(), 1);
  // The close button is off while the active tab holds no editor.
  EXPECT_FALSE(Container.CloseButton->isEnabled());
}

TEST_F(EditorsFrame, TabsInOrderOfAddingWithUniqueNames) {
  TorlFrame *w = Welcome();
  TPlainEditor *a = Open(QStringLiteral("/src/a.pas"));
  TPlainEditor *b = Open(QStringLiteral("/src/b.pas"));
  ASSERT_EQ(Container.Frames(), (QList<TorlFrame *>{w, a, b}));
  EXPECT_EQ(Container.TabControl->widget(2), b);
  EXPECT_EQ(Active(), 2); // the newest tab is active
  EXPECT_TRUE(w->objectName().startsWith(QStringLiteral("frame_")));
  EXPECT_TRUE(a->objectName().startsWith(QStringLiteral("editor_")));
  EXPECT_NE(a->objectName(), b->objectName()); // added within the same tick
  EXPECT_EQ(Container.EditorCount(), 2);
  EXPECT_EQ(Container.EditorAt(0), a); // editor indexes skip the welcome page
  EXPECT_EQ(Container.EditorAt(1), b);
  EXPECT_EQ(Container.EditorAt(-1), nullptr);
  EXPECT_EQ(Container.EditorAt(2), nullptr);
  EXPECT_EQ(Container.TabControl->cornerWidget(Qt::TopRightCorner), Container.CloseButton);
}

TEST_F(EditorsFrame, CloseButtonFollowsEditors) {
  EXPECT_FALSE(Container.CloseButton->isEnabled());
  Open(QStringLiteral("/a.pas"));
  EXPECT_TRUE(Container.CloseButton->isEnabled());
  Welcome();
  // An editor still exists, but the active tab is now the plain page, so the button turns off
  // again.
  EXPECT_FALSE(Container.CloseButton->isEnabled());
  // The editor is activated first so that CloseActiveEditor has an editor to close.
  Container.ActivateLastEditor();
  Container.CloseActiveEditor();
  // The last editor is gone; the welcome page stays.
  EXPECT_EQ(Container.EditorCount(), 0);
  EXPECT_EQ(Container.TabControl->count(), 1);
  EXPECT_FALSE(Container.CloseButton->isEnabled());
}

TEST_F(EditorsFrame, CloseActiveEditorKeepsOthers) {
  TPlainEditor *a = Open(QStringLiteral("/a.pas"));
  Open(QStringLiteral("/b.pas"));
  Container.CloseActiveEditor();
  ASSERT_EQ(Container.EditorCount(), 1);
  EXPECT_EQ(Container.ActiveEditor(), a);
  EXPECT_TRUE(Container.CloseButton->isEnabled());
  QApplication::processEvents(); // the closed frame is freed later
}

TEST_F(EditorsFrame, FindEditorByPathOrBareName) {
  TPlainEditor *first = Open(QStringLiteral("/c/a/MAIN.PAS"));
  TPlainEditor *second = Open(QStringLiteral("/c/b/main.pas"));
  EXPECT_EQ(Container.FindEditor(QStringLiteral("main.pas")), first); // the left one wins
  // A full path matches regardless of case and picks the second editor, not the leftmost one.
  EXPECT_EQ(Container.FindEditor(QStringLiteral("/C/B/MAIN.pas")), second);
  EXPECT_EQ(Container.FindEditor(QStringLiteral("other.pas")), nullptr);
  // A bare name must include the extension; "MAIN" alone matches nothing.
  EXPECT_EQ(Container.FindEditor(QStringLiteral("MAIN")), nullptr);
}

TEST_F(EditorsFrame, ActivateEditorChecksKind) {
  TPlainEditor *a = Open(QStringLiteral("/a.pas"));
  Open(QStringLiteral("/b.pas"));
  // The file matches but the kind does not, so the call fails and b, at tab 1, stays active; these
  // plain editors answer to kind 0.
  EXPECT_FALSE(Container.ActivateEditor(QStringLiteral("a.pas"), 1));
  EXPECT_EQ(Active(), 1);
  EXPECT_FALSE(Container.ActivateEditor(QStringLiteral("c.pas"), 0));
  EXPECT_TRUE(Container.ActivateEditor(QStringLiteral("a.pas"), 0));
  EXPECT_EQ(Container.ActiveEditor(), a);
}

TEST_F(EditorsFrame, CyclicTabSwitching) {
  Container.NextTab(); // no tabs: nothing happens
  Container.PreviousTab();
  Welcome();
  Open(QStringLiteral("/a.pas"));
  Open(QStringLiteral("/b.pas"));
  EXPECT_EQ(Active(), 2);
  // From the last tab (2), NextTab wraps around to 0; PreviousTab from 0 wraps back to 2.
  Container.NextTab();
  EXPECT_EQ(Active(), 0); // the welcome page takes part
  Container.PreviousTab();
  EXPECT_EQ(Active(), 2);
  Container.PreviousTab();
  EXPECT_EQ(Active(), 1);
  Container.TabControl->setCurrentIndex(0);
  // Starting on the plain page at tab 0, this jumps to the last editor, at tab 2.
  EXPECT_TRUE(Container.ActivateLastEditor());
  EXPECT_EQ(Active(), 2);
}

TEST_F(EditorsFrame, TabCaptionHintAndImages) {
  // Three images give the indexes 0, 1 and 2 that TabImage reports below.
  Container.SetTabImages({QIcon(), QIcon(QStringLiteral(":/none")), QIcon()});
  TPlainEditor *e = Open(QStringLiteral("/work/src/unit1.pas"));
  const int i = e->TabIndex();
  // The caption drops both the folder and the extension, while the tooltip keeps the full path.
  EXPECT_EQ(Container.TabControl->tabText(i), QStringLiteral("unit1"));
  EXPECT_EQ(Container.TabControl->tabToolTip(i), QStringLiteral("/work/src/unit1.pas"));
  EXPECT_EQ(e->TabImage(), 1);
  e->SetModified(true);
  EXPECT_EQ(e->TabImage(), 2);
  e->Save();
  EXPECT_EQ(e->TabImage(), 1);
  // Marking a file as new also marks it modified; clearing modified then clears the new flag too.
  e->SetIsNew(true);
  EXPECT_TRUE(e->Modified());
  EXPECT_EQ(e->TabImage(), 2);
  e->SetModified(false);
  EXPECT_FALSE(e->IsNew());
}

TEST_F(EditorsFrame, TabsPopupCopiesCloseButtonThenAsksOwner) {
  Open(QStringLiteral("/a.pas"));
  Container.CloseButton->setToolTip(QStringLiteral("Close File"));
  Container.CloseButton->setShortcut(QKeySequence(QStringLiteral("Ctrl+F4")));
  int closes = 0;
  QObject::connect(Container.CloseButton, &QToolButton::clicked, &Container, [&closes]() { ++closes; });
  QObject::connect(&Container, &TorlEditorsFrame::OnTabsPopup, &Container,
                   [](QMenu *menu) { menu->addAction(QStringLiteral("Owner item")); });
  for (int pass = 0; pass < 2; ++pass) // refilled, not appended to, each time
    Container.PrepareTabsPopup();
  // Exactly two items are expected: a copy of the close button, then the item the OnTabsPopup
  // handler added.
  const QList<QAction *> items = Container.TabsPopup->actions();
  ASSERT_EQ(items.size(), 2);
  EXPECT_EQ(items[0]->text(), QStringLiteral("Close File"));
  EXPECT_EQ(items[0]->shortcut(), QKeySequence(QStringLiteral("Ctrl+F4")));
  EXPECT_TRUE(items[0]->isEnabled());
  EXPECT_EQ(items[1]->text(), QStringLiteral("Owner item"));
  // Triggering the copied action clicks the real close button, and it does so once.
  items[0]->trigger();
  EXPECT_EQ(closes, 1);
}

TEST_F(EditorsFrame, DockAreasTakeRoomOnlyWithPanels) {
  EXPECT_EQ(Container.BottomDock->objectName(), QStringLiteral("BottomDock"));
  // Of the two docks checked here, the bottom one refuses dragging and the left one allows it.
  EXPECT_FALSE(Container.BottomDock->AllowDrag());
  EXPECT_TRUE(Container.LeftDock->AllowDrag());
  EXPECT_TRUE(Container.BottomDock->isHidden());
  auto *panel = new QWidget;
  Container.BottomDock->AddPanel(panel);
  EXPECT_FALSE(Container.BottomDock->isHidden());
  // Once its only panel is deleted and events have run, the bottom dock hides again.
  delete panel;
  QApplication::processEvents();
  EXPECT_TRUE(Container.BottomDock->isHidden());
}

class ReadOnlyFile : public EditorsFrame {
protected:
  QTemporaryDir Dir;
  QString Path;
  void SetUp() override {
    Path = Dir.filePath(QStringLiteral("locked.pas"));
    WriteTestFile(Path, "begin end.");
    // With only owner read left, the editor must see the file as write protected as soon as it
    // opens it.
    QFile::setPermissions(Path, QFileDevice::ReadOwner);
  }
  void TearDown() override { QFile::setPermissions(Path, QFileDevice::ReadOwner | QFileDevice::WriteOwner); }
};

TEST_F(ReadOnlyFile, BarWithUnlockOnlyWhileWriteProtected) {
  QPixmap icon(16, 16);
  icon.fill(Qt::blue);
  // The icon set before Open reaches the new bar; resetting it afterwards leaves that bar's icon
  // in place.
  SetInformationBarIcon(icon);
  TPlainEditor *e = Open(Path);
  SetInformationBarIcon(QPixmap());
  ASSERT_NE(e->InformationBar(), nullptr);
  ASSERT_NE(e->InformationBar()->Icon, nullptr); // the shared icon
  EXPECT_EQ(e->InformationBar()->height(), 24);
  ASSERT_TRUE(e->ReadOnly());
  TorlInformationBar *bar = e->InformationBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->TextLabel->text(), QStringLiteral("The current file is write protected."));
  ASSERT_EQ(bar->Actions().size(), 1); // no "Hide"
  EXPECT_EQ(bar->Actions().first()->text(), QStringLiteral("Unlock"));
  e->UpdateReadOnlyState(); // a second computation adds no second bar
  EXPECT_EQ(e->findChildren<TorlInformationBar *>().size(), 1);

  // Unlock gives write permission back to the file and removes both the bar and the action.
  bar->Actions().first()->trigger();
  EXPECT_FALSE(e->ReadOnly());
  EXPECT_EQ(e->InformationBar(), nullptr);
  EXPECT_EQ(e->UnlockAction(), nullptr);
  EXPECT_TRUE(QFile::permissions(Path) & QFileDevice::WriteOwner);
}

TEST_F(ReadOnlyFile, MissingFileCountsAsWritable) {
  TPlainEditor *e = Open(Path);
  ASSERT_NE(e->InformationBar(), nullptr);
  // Write permission comes back before removal; afterwards the recomputation finds no file and
  // treats it as writable.
  QFile::setPermissions(Path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  QFile::remove(Path);
  e->UpdateReadOnlyState();
  EXPECT_FALSE(e->ReadOnly());
  EXPECT_EQ(e->InformationBar(), nullptr);
}

TEST(InformationBar, HideButtonAndIcon) {
  QWidget parent;
  TzphInformationBar bar(&parent);
  EXPECT_EQ(bar.height(), 21);
  // A null action adds a default Hide action, and triggering it hides the bar.
  bar.AddAction(nullptr);
  ASSERT_EQ(bar.Actions().size(), 1);
  EXPECT_EQ(bar.Actions().first()->text(), QStringLiteral("Hide"));
  parent.show();
  bar.show();
  bar.Actions().first()->trigger();
  EXPECT_TRUE(bar.isHidden());

  QPixmap icon(16, 16);
  icon.fill(Qt::red);
  bar.SetIcon(icon);
  EXPECT_EQ(bar.height(), 24);
  // The label starts to the right of the 16-pixel icon, at 4 + 16 + 6 = 26.
  EXPECT_EQ(bar.TextLabel->x(), 4 + 16 + 6);
}

} // namespace
