// The Find in Files dialog and the Replace in Files preview, driven by their controls.

#include "DialogTestSupport.h"
#include "search/orlFindInFilesDialog.h"
#include "search/orlReplacePreviewDialog.h"

#include <QTreeWidget>

namespace {
// A separate fixture name for these tests, which show their boxes just as ShownBoxesTest does.
class FindInFilesDialogsTest : public ShownBoxesTest {};
} // namespace

// The loop closes the dialog once with Find and once with Replace. Each time, the setters' values
// must read back unchanged and ReplaceChosen must report which button was used.
TEST_F(FindInFilesDialogsTest, FindOrReplaceWithTheChoicesMade) {
  for (const bool replace : {false, true}) {
    TorlFindInFilesDialog dialog(nullptr);
    dialog.SetFindText(QStringLiteral("FreeAndNil"));
    // The three flags are read back below as MatchCase, WholeWord and RegularExpression, in that
    // order.
    dialog.SetOptions({true, false, true});
    dialog.SetScope(TorlFindScope::SearchPath);
    dialog.SetMasks(QStringLiteral("*.pas"));
    EXPECT_TRUE(dialog.FindButton->isDefault());
    WhenModal([&dialog, replace](QDialog *) {
      // The replace text is typed even when Find closes the dialog, and ReplaceText still returns
      // it.
      dialog.ReplaceTextEdit->setText(QStringLiteral("Release"));
      (replace ? dialog.ReplaceButton : dialog.FindButton)->click();
    });
    EXPECT_EQ(dialog.ShowModal(), mrOk);
    EXPECT_EQ(dialog.ReplaceChosen(), replace);
    EXPECT_EQ(dialog.FindText(), QStringLiteral("FreeAndNil"));
    EXPECT_EQ(dialog.ReplaceText(), QStringLiteral("Release"));
    const TorlSearchOptions options = dialog.Options();
    EXPECT_TRUE(options.MatchCase && !options.WholeWord && options.RegularExpression);
    EXPECT_EQ(dialog.Scope(), TorlFindScope::SearchPath);
    EXPECT_EQ(dialog.Masks(), QStringLiteral("*.pas"));
  }
  // The masks do not apply to the open files.
  TorlFindInFilesDialog dialog(nullptr);
  // The scope box index is cast from the TorlFindScope value, so the enum order must match the
  // order of the box's items.
  dialog.ScopeBox->setCurrentIndex(int(TorlFindScope::OpenFiles));
  EXPECT_FALSE(dialog.MasksEdit->isEnabled());
  dialog.ScopeBox->setCurrentIndex(int(TorlFindScope::ProjectFolder));
  EXPECT_TRUE(dialog.MasksEdit->isEnabled());
}

TEST_F(FindInFilesDialogsTest, PreviewShowsEachLineAfterReplacingAndKeepsOnlyTheCheckedFiles) {
  // The searcher matches nil ignoring case, as whole words only, so Nil counts but Nilly does not.
  const TorlFileSearcher searcher(QStringLiteral("nil"), {false, true, false});
  QList<TorlFileHits> files(2);
  files[0].FileName = QStringLiteral("/p/a.pas");
  files[0].Lines = searcher.SearchText(QStringLiteral("x := Nil;\nnil; Nilly"));
  files[1].FileName = QStringLiteral("/p/b.pas");
  files[1].Lines = searcher.SearchText(QStringLiteral("nil"));
  TorlReplacePreviewDialog dialog(nullptr, files, searcher, QStringLiteral("null"));
  QTreeWidget *tree = dialog.Tree();
  ASSERT_EQ(tree->topLevelItemCount(), 2);
  const QTreeWidgetItem *a = tree->topLevelItem(0);
  // a.pas has two matches on two lines. Column 0 shows the line number and text, and column 1
  // shows the line after replacing.
  EXPECT_TRUE(a->text(0).contains(QStringLiteral("a.pas (2 matches)"))) << a->text(0).toStdString();
  ASSERT_EQ(a->childCount(), 2);
  EXPECT_EQ(a->child(0)->text(0), QStringLiteral("1: x := Nil;"));
  EXPECT_EQ(a->child(0)->text(1), QStringLiteral("x := null;"));
  EXPECT_EQ(a->child(1)->text(1), QStringLiteral("null; Nilly"));
  EXPECT_EQ(dialog.CheckedFiles(), QStringList({"/p/a.pas", "/p/b.pas"}));
  WhenModal([&tree](QDialog *box) {
    // Unchecking a.pas before clicking Replace leaves only b.pas in CheckedFiles.
    tree->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    ButtonCaptioned(box, QStringLiteral("Replace"))->click();
  });
  EXPECT_EQ(dialog.ShowModal(), mrOk);
  EXPECT_EQ(dialog.CheckedFiles(), QStringList({"/p/b.pas"}));
}
