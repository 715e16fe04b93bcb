/*
 * Tests two dialogs. The first is the item-with-location dialog: a name edit, a location panel
 * whose path control switches into an inline editor, and Ok and Cancel buttons. The second is the
 * virtual tree view dialog, with a title label and a tree. The checks pin exact geometry worked
 * out from a 425-pixel base width, keyboard handling while the path is edited, the folders created
 * on close, and behaviour in headless mode.
 */
#include "ui/zphHeadless.h"
#include "ui/zphItemWithLocationDialog.h"
#include "ui/zphVstDialog.h"

#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(ItemWithLocationDialog, GeometryAndDefaults) {
  TZephrinItemWithLocationDialog dialog;
  // The buttons are 96 by 24 with an 8-pixel gap (201 + 96 + 8 = 305), and Cancel ends at 401, 24
  // pixels in from 425.
  EXPECT_EQ(dialog.OkButton->geometry(), QRect(201, 128, 96, 24));
  EXPECT_EQ(dialog.CancelButton->geometry(), QRect(305, 128, 96, 24));
  // bottom() is inclusive, so adding 1 gives the buttons' lower edge at 152, and the dialog is 48
  // taller: 200.
  EXPECT_EQ(dialog.height(), dialog.OkButton->geometry().bottom() + 1 + 48);
  EXPECT_EQ(dialog.width(), 425 + 12);
  EXPECT_EQ(dialog.NameEdit->geometry().topLeft(), QPoint(24, 36));
  EXPECT_EQ(dialog.NameEdit->width(), 425 - 48);
  EXPECT_EQ(dialog.LocationPanel->geometry(), QRect(24, 80, 425 - 72, 24));
  // The path control fills the panel inside a 1-pixel border: 353 - 2 = 351 wide and 24 - 2 = 22
  // high.
  EXPECT_EQ(dialog.LocationPath->geometry(), QRect(1, 1, 425 - 74, 22));
  EXPECT_TRUE(dialog.NameLabel->font().bold());
  EXPECT_EQ(dialog.OkButton->text(), "Ok");
  EXPECT_TRUE(dialog.OkButton->isDefault());
  // Cancel carries no Cancel flag, yet Escape still gives mrCancel at the end of the next test.
  EXPECT_FALSE(dialog.CancelButton->Cancel);
  EXPECT_LT(TabOrderOf(dialog.OkButton), TabOrderOf(dialog.CancelButton));
  // The default location is the file-system root, in native separators.
  EXPECT_EQ(dialog.GetLocation(), QDir::toNativeSeparators(QDir::rootPath()));

  dialog.SetItemName("hello.qpr");
  dialog.SetLocation("/tmp/projects/hello");
  dialog.SetNameCaption("Program name of some length:");
  EXPECT_EQ(dialog.GetItemName(), "hello.qpr");
  EXPECT_EQ(dialog.GetLocation(), QDir::toNativeSeparators("/tmp/projects/hello"));
  // A longer caption widens the label to at least its size hint.
  EXPECT_GE(dialog.NameLabel->width(), dialog.NameLabel->sizeHint().width()); // caption not cut off
}

TEST(ItemWithLocationDialog, EnterWhileTypingAPathDoesNotCloseTheDialog) {
  QTemporaryDir dir;
  TZephrinItemWithLocationDialog dialog(nullptr, false);
  dialog.show();
  QTest::mouseClick(dialog.LocationPath, Qt::LeftButton);
  // A click on the path starts editing, and while editing Ok is not the default, so Return stays
  // with the editor.
  ASSERT_TRUE(dialog.LocationPath->Editing());
  EXPECT_FALSE(dialog.OkButton->isDefault());
  QLineEdit *editor = dialog.LocationPath->Editor();
  // Losing focus to a popup or to another window keeps editing on.
  for (Qt::FocusReason passing : {Qt::PopupFocusReason, Qt::ActiveWindowFocusReason}) {
    QFocusEvent out(QEvent::FocusOut, passing); // the edit's context menu, another window
    QApplication::sendEvent(editor, &out);
    EXPECT_TRUE(dialog.LocationPath->Editing()) << passing;
  }
  editor->selectAll();
  QTest::keyClicks(editor, dir.path() + "/typed");
  // Return ends editing and takes the typed path without closing the dialog, and Ok becomes the
  // default again.
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_FALSE(dialog.LocationPath->Editing());
  EXPECT_EQ(dialog.GetLocation(), QDir::toNativeSeparators(dir.path() + "/typed"));
  EXPECT_TRUE(dialog.OkButton->isDefault());

  // Shift+Tab out of the typed path goes back to the name, not round into the path again.
  QApplication::setActiveWindow(&dialog); // focus moves only in the active window
  QTest::mouseClick(dialog.LocationPath, Qt::LeftButton);
  ASSERT_TRUE(editor->hasFocus());
  QTest::keyClick(editor, Qt::Key_Backtab);
  EXPECT_FALSE(dialog.LocationPath->Editing());
  EXPECT_TRUE(dialog.NameEdit->hasFocus());

  // Return now reaches the default Ok button, which closes the dialog with mrOk.
  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &dialog, Qt::Key_Return);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), mrOk);
  dialog.show();
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), mrCancel);
}

TEST(ItemWithLocationDialog, ClosingCreatesTheFolderPartOfTheLocation) {
  QTemporaryDir dir;
  const QString root = dir.path();
  struct Case {
    QString Location;
    QString Created, NotCreated;
    int Result;
  } cases[] = {
      {root + "/a/b/", root + "/a/b", {}, mrCancel},     // cancelled: still created
      {root + "/c/d", root + "/c", root + "/c/d", mrOk}, // no trailing separator: parent only
      {root + "/e/f/g/", root + "/e/f/g", {}, mrOk},     // missing parents too
  };
  // With a trailing separator the whole path is created as a folder, and without one only the
  // parent is; folders are created on Ok and on Cancel alike.
  for (const Case &c : cases) {
    TZephrinItemWithLocationDialog dialog;
    dialog.SetLocation(c.Location);
    dialog.show();
    (c.Result == mrOk ? dialog.OkButton : dialog.CancelButton)->click();
    EXPECT_EQ(dialog.result(), c.Result);
    EXPECT_TRUE(QFileInfo(c.Created).isDir()) << c.Location.toStdString();
    if (!c.NotCreated.isEmpty()) {
      EXPECT_FALSE(QFileInfo::exists(c.NotCreated)) << c.Location.toStdString();
    }
  }
  TZephrinItemWithLocationDialog relative;
  relative.SetLocation("relative/x");
  relative.show();
  relative.close(); // the window's close answers Cancel and creates nothing relative
  EXPECT_EQ(relative.result(), mrCancel);
  // A relative location creates nothing under the working directory.
  EXPECT_FALSE(QFileInfo::exists("relative"));
}

TEST(ItemWithLocationDialog, BrowsingWithoutADisplayLeavesTheLocation) {
  SetHeadless(true);
  QString folder = "unchanged";
  // Headless browsing returns false and leaves the string untouched, and TranslateText returns its
  // input unchanged.
  EXPECT_FALSE(BrowseForFolder(folder, "New root folder"));
  EXPECT_EQ(folder, "unchanged");
  EXPECT_EQ(TranslateText("New root folder"), "New root folder");
}

TEST(VirtualTreeviewDialog, LayoutAndEscape) {
  TZephrinVirtualTreeviewDialog dialog;
  // This is the same button row as the location dialog, 16 pixels lower (128 + 16 = 144); the
  // height is 144 + 24 + 24 = 192.
  EXPECT_EQ(dialog.CancelButton->geometry(), QRect(305, 144, 96, 24));
  EXPECT_EQ(dialog.OkButton->geometry(), QRect(201, 144, 96, 24));
  EXPECT_EQ(dialog.height(), 144 + 24 + 24);
  EXPECT_EQ(dialog.Tree->parentWidget()->geometry(), QRect(24, 60, 425 - 48, 80));
  new QTreeWidgetItem(dialog.Tree, {"1.2.0"});
  dialog.TitleLabel->setText("Available updates of the program");
  EXPECT_TRUE(dialog.Tree->isHeaderHidden());
  dialog.show();
  EXPECT_GE(dialog.TitleLabel->width(), dialog.TitleLabel->sizeHint().width()); // title not cut off
  // Once shown, the tree fills its frame's contents rect.
  EXPECT_EQ(dialog.Tree->geometry(), dialog.Tree->parentWidget()->contentsRect());
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), mrCancel);
}

} // namespace
