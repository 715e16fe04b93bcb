/*
 * Tests the generic items-management dialog and the compile-modes dialog: layout, buttons enabled
 * by whether handlers are set, and adding, editing and deleting modes. Modes are added through an
 * input box and edited through a mode editor. Each modal step is answered by a callback queued
 * with WhenModal before the call that opens the box; AnswerModeEditor does this for the mode
 * editor through its ModeLines memo. Results are checked on the TqvFreePascalCompileModes list the
 * dialog was given, and in the last test on a project that is saved and read again.
 */
#include "DialogTestSupport.h"
#include "freepascal/qvCompileModesManagementDialog.h"
#include "freepascal/qvFreePascal.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

using CompileModesDialogTest = ShownBoxesTest;

// Collects the mode names in list order for whole-list comparisons.
QStringList Names(const TqvFreePascalCompileModes &modes) {
  QStringList names;
  for (int i = 0; i < modes.Count(); ++i)
    names << modes.Items(i)->Name;
  return names;
}

// Answers the next mode editor: the memo's shown text is recorded, then replaced by text and Ok
// (or Cancel) clicked.
void AnswerModeEditor(const QString &text, bool ok, QString *shown = nullptr, QString *title = nullptr) {
  // The lambda captures by value because it runs later, inside the editor's event loop. shown and
  // title are pointers, so the caller's strings must still exist at that moment.
  WhenModal([=](QDialog *editor) {
    auto *memo = editor->findChild<TzphMemo *>(QStringLiteral("ModeLines"));
    if (shown && memo) *shown = memo->Memo()->toPlainText();
    if (title) *title = editor->windowTitle();
    if (memo) memo->SetText(text);
    ButtonCaptioned(editor, ok ? QStringLiteral("Ok") : QStringLiteral("Cancel"))->click();
  });
}

TEST(BaseItemsManagementDialog, LayoutAndButtonsEnabledByTheirHandlers) {
  TorlBaseItemsManagementDialog dialog;
  // Sizes are written as sums. For example, 24 + 273 + 8 is the list's left edge plus its width
  // plus an 8-pixel gap, which gives the Add button's left edge.
  EXPECT_EQ(dialog.ItemsList->geometry(), QRect(24, 36, 425 - 152, 128));
  EXPECT_EQ(dialog.AddButton->geometry(), QRect(24 + 273 + 8, 36, 104, 24));
  EXPECT_EQ(dialog.EditButton->geometry().top(), 68);
  EXPECT_EQ(dialog.DeleteButton->geometry().top(), 100);
  EXPECT_EQ(dialog.CloseButton->geometry(), QRect(24, 180, 96, 24));
  EXPECT_EQ(dialog.size(), QSize(437, 180 + 24 + 48));
  EXPECT_TRUE(dialog.ItemsLabel->font().bold());
  // With no handlers set, Add is disabled. Setting only the edit handler enables Edit while Delete
  // stays disabled, and clearing it disables Edit again.
  EXPECT_FALSE(dialog.AddButton->isEnabled());
  int edits = 0;
  dialog.SetOnEdit([&edits](QObject *) { ++edits; });
  EXPECT_TRUE(dialog.EditButton->isEnabled());
  EXPECT_FALSE(dialog.DeleteButton->isEnabled());
  dialog.SetOnEdit(nullptr);
  EXPECT_FALSE(dialog.EditButton->isEnabled());

  dialog.SetItems({"one", "two"});
  // SetItems selects nothing. GetItem returns an empty string for an index out of range on either
  // side.
  EXPECT_EQ(dialog.SelectedIndex(), -1);
  dialog.SelectItem(1);
  EXPECT_EQ(dialog.SelectedIndex(), 1);
  EXPECT_EQ(dialog.GetItem(1), "two");
  EXPECT_EQ(dialog.GetItem(2), "");
  EXPECT_EQ(dialog.GetItem(-1), "");
  dialog.ClearItems();
  EXPECT_EQ(dialog.ItemCount(), 0);
}

TEST_F(CompileModesDialogTest, AddEditDeleteAndCaseInsensitiveSelection) {
  TqvFreePascalCompileModes modes;
  modes.Add("RELEASE")->append(" -O2");
  TqvCompileModesManagementDialog dialog;
  EXPECT_EQ(dialog.windowTitle(), "Edit Compiler Modes");
  // The compile-modes dialog has all three buttons enabled before any modes are set.
  EXPECT_TRUE(dialog.AddButton->isEnabled() && dialog.EditButton->isEnabled() &&
              dialog.DeleteButton->isEnabled());
  dialog.SetCompileModes(&modes);
  // Selection by name ignores case, and a name not in the list clears the selection to -1.
  dialog.SelectMode("release");
  EXPECT_EQ(dialog.SelectedIndex(), 0);
  dialog.SelectMode("nothing");
  EXPECT_EQ(dialog.SelectedIndex(), -1);

  QString caption;
  AnswerInputBox("DEBUG", false, &caption);
  dialog.AddButton->click();
  EXPECT_EQ(caption, "New Mode");
  // Cancelling adds nothing, and a name that differs only in case is added as typed.
  AnswerInputBox("", true);
  dialog.AddMode();        // cancelled: nothing added
  AnswerInputBox("debug"); // a second mode of the same name, as typed
  dialog.AddMode();
  EXPECT_EQ(Names(modes), QStringList({"RELEASE", "DEBUG", "debug"}));
  EXPECT_EQ(dialog.ItemCount(), 3);
  // ItemIndex follows the last added mode, at index 2.
  EXPECT_EQ(modes.ItemIndex, 2);

  // Edit and Delete without a selection do nothing.
  dialog.SelectItem(-1);
  dialog.EditMode();
  dialog.DeleteMode();
  EXPECT_EQ(modes.Count(), 3);

  // Of two modes of one name, the selected one is edited and deleted.
  dialog.SelectItem(1);
  // Each edited line comes back with one leading blank: -gl becomes " -gl", "  -Criot" becomes "
  // -Criot", and the empty line becomes a lone blank. The final newline adds no further line.
  AnswerModeEditor("-gl\n  -Criot\n\n", true);
  dialog.EditButton->click();
  EXPECT_EQ(*modes.Items(1), QStringList({" -gl", "   -Criot", " "}));
  // Index 2, the other mode named debug, is left untouched.
  EXPECT_TRUE(modes.Items(2)->isEmpty());
  dialog.SelectItem(1);
  dialog.DeleteButton->click();
  EXPECT_EQ(Names(modes), QStringList({"RELEASE", "debug"}));
  // Deleting index 1 moves the empty debug mode into its place.
  EXPECT_TRUE(modes.Items(1)->isEmpty());
}

TEST_F(CompileModesDialogTest, EditorShowsTrimmedLinesAndCancelKeepsThem) {
  TqvFreePascalCompileModes modes;
  TqvFreePascalCompileMode *release = modes.Add("RELEASE");
  *release << " -O2"
           << " -Xs";
  TqvCompileModesManagementDialog dialog;
  dialog.SetCompileModes(&modes);
  dialog.SelectMode("RELEASE");
  QString shown, title;
  AnswerModeEditor("-O1", false, &shown, &title);
  dialog.EditMode();
  EXPECT_EQ(title, "Editing Mode: RELEASE");
  // The editor shows the lines without their leading blank, joined by newlines.
  EXPECT_EQ(shown, "-O2\n-Xs");
  EXPECT_EQ(*release, QStringList({" -O2", " -Xs"}));
  // Saving the shown text unchanged gives back the same stored lines.
  AnswerModeEditor(shown, true);
  dialog.EditMode();
  EXPECT_EQ(*release, QStringList({" -O2", " -Xs"})); // exactly one leading blank again
}

TEST_F(CompileModesDialogTest, EnterEditsEscapeCancelsCloseAnswersOk) {
  TqvFreePascalCompileModes modes;
  modes.Add("RELEASE");
  TqvCompileModesManagementDialog dialog;
  dialog.SetCompileModes(&modes);
  dialog.SelectItem(0);
  bool editorOpened = false;
  // The outer callback answers the list dialog. Inside it, a second callback is queued for the
  // editor that Enter opens during the key press, and then Escape closes the list dialog.
  WhenModal([&editorOpened](QDialog *d) {
    // Enter opens the mode editor, modal above the list, inside the key press.
    WhenModal([&editorOpened, d](QDialog *editor) {
      // Comparing with d shows that the box answered is a new dialog, not the list dialog itself.
      editorOpened = editor != d;
      ButtonCaptioned(editor, "Cancel")->click();
    });
    QTest::keyClick(d->findChild<QListWidget *>(), Qt::Key_Return);
    QTest::keyClick(d->findChild<QListWidget *>(), Qt::Key_Escape);
  });
  // Escape gives mrCancel, and Close gives mrOk.
  EXPECT_EQ(dialog.ShowModal(), mrCancel);
  EXPECT_TRUE(editorOpened);
  WhenModal([](QDialog *d) { ButtonCaptioned(d, "Close")->click(); });
  EXPECT_EQ(dialog.ShowModal(), mrOk);
}

TEST_F(CompileModesDialogTest, AnAddedModeReachesFpCfgWhenTheProjectIsSaved) {
  QTemporaryDir dir;
  const QString main = dir.filePath("hello.qpr");
  WriteTestFile(main, "program hello; begin end.\n");
  TqvFreePascalProject project(main);
  // The count taken before adding allows for any modes a new project already has.
  const int before = project.CompileModes()->Count();
  TqvCompileModesManagementDialog dialog;
  dialog.SetCompileModes(project.CompileModes());
  AnswerInputBox("DEBUG");
  dialog.AddMode();
  // Rereading the main file after Save shows the new mode appended last, with no lines.
  project.Save();
  TqvFreePascalProject reread(main);
  ASSERT_EQ(reread.CompileModes()->Count(), before + 1);
  EXPECT_EQ(reread.CompileModes()->Items(before)->Name, "DEBUG");
  EXPECT_TRUE(reread.CompileModes()->Items(before)->isEmpty());
}

} // namespace
