/*
 * Tests the CSV row dialog and the environment variables dialog. The CSV dialog turns a delimited
 * text into rows and back, and moves the selected row up and down. It adds, edits and deletes rows
 * through input and confirm boxes, which AnswerInputBox and AnswerConfirm answer in advance. The
 * environment dialog loads the process variables with references expanded and lets one be edited.
 * ApplyVariables then writes the values back, and the tests check which process variables that
 * changes.
 */
#include "DialogTestSupport.h"
#include "mainwindow/orlCSVEditDialog.h"
#include "mainwindow/orlEnvironmentVariablesDialog.h"

#include <QTest>

namespace {

using CSVEditDialogTest = ShownBoxesTest;
using EnvironmentVariablesDialogTest = ShownBoxesTest;

TEST_F(CSVEditDialogTest, LayoutAndRoundTripOfAQuotedPart) {
  TorlCSVEditDialog dialog;
  dialog.SetTitleText("Set Search Path...");
  EXPECT_EQ(dialog.windowTitle(), "Set Search Path...");
  EXPECT_EQ(dialog.size(), QSize(400, 360));
  EXPECT_EQ(dialog.Rows->geometry(), QRect(20, 40, 360, 192));
  EXPECT_EQ(dialog.UpButton->geometry(), QRect(256, 240, 40, 25));
  EXPECT_EQ(dialog.DownButton->geometry(), QRect(300, 240, 40, 25));
  // mapTo measures from the dialog's own corner, whatever parent the OK and Cancel buttons have.
  EXPECT_EQ(dialog.OkButton->mapTo(&dialog, QPoint(0, 0)), QPoint(16, 292));
  EXPECT_EQ(dialog.CancelButton->mapTo(&dialog, QPoint(0, 0)), QPoint(96, 292));
  EXPECT_TRUE(dialog.OkButton->isDefault());

  // The quoted part keeps its semicolon within a single row and is quoted again when the text is
  // rebuilt.
  dialog.SetDelimitedText("/usr/lib/fpc;\"/opt/a;b\"");
  EXPECT_EQ(dialog.RowTexts(), QStringList({"/usr/lib/fpc", "/opt/a;b"}));
  EXPECT_EQ(dialog.GetDelimitedText(), "/usr/lib/fpc;\"/opt/a;b\"");
  dialog.SetDelimitedText("");
  EXPECT_EQ(dialog.Rows->count(), 0);
  EXPECT_EQ(dialog.GetDelimitedText(), "");
}

TEST_F(CSVEditDialogTest, UpAndDownStopAtTheEndsAndTheSelectionFollows) {
  TorlCSVEditDialog dialog;
  dialog.SetDelimitedText("a;b;c");
  // With row 0 selected, Up does nothing. Each Down moves the selected row one step, and the
  // selection moves with it.
  dialog.MoveRowUp(); // nothing selected
  EXPECT_EQ(dialog.RowTexts(), QStringList({"a", "b", "c"}));
  dialog.Rows->setCurrentRow(0);
  dialog.UpButton->click();
  EXPECT_EQ(dialog.RowTexts(), QStringList({"a", "b", "c"}));
  dialog.DownButton->click();
  EXPECT_EQ(dialog.RowTexts(), QStringList({"b", "a", "c"}));
  dialog.DownButton->click();
  EXPECT_EQ(dialog.RowTexts(), QStringList({"b", "c", "a"}));
  EXPECT_EQ(dialog.Rows->currentRow(), 2);
  dialog.DownButton->click(); // the last row stays
  EXPECT_EQ(dialog.RowTexts(), QStringList({"b", "c", "a"}));
  dialog.UpButton->click();
  EXPECT_EQ(dialog.RowTexts(), QStringList({"b", "a", "c"}));
}

TEST_F(CSVEditDialogTest, AddEditAndDeleteThroughTheBoxes) {
  TorlCSVEditDialog dialog;
  dialog.SetDelimitedText("a");
  QString caption;
  // Typed text containing a semicolon becomes a single row, which is quoted when the text is
  // rebuilt.
  AnswerInputBox("x;y", false, &caption);
  dialog.AddButton->click();
  EXPECT_EQ(caption, "Items");
  AnswerInputBox("ignored", true); // Cancel answers the empty initial text: nothing added
  dialog.AddRow();
  EXPECT_EQ(dialog.GetDelimitedText(), "a;\"x;y\"");

  dialog.EditRow(); // no selection: no box
  dialog.Rows->setCurrentRow(0);
  QString initial;
  AnswerInputBox("", false, nullptr, &initial);
  dialog.EditButton->click();
  EXPECT_EQ(initial, "a");
  EXPECT_EQ(dialog.RowTexts(), QStringList({"", "x;y"})); // an empty answer gives an empty row

  QString question;
  // Answering No keeps both rows. The Yes below deletes the selected row 0, which is the empty
  // one.
  AnswerConfirm(false, &question);
  dialog.DeleteButton->click();
  EXPECT_TRUE(question.contains("Are you sure you want to delete it?"));
  EXPECT_EQ(dialog.Rows->count(), 2);
  AnswerConfirm(true);
  dialog.DeleteRow();
  EXPECT_EQ(dialog.RowTexts(), QStringList({"x;y"}));
}

TEST_F(CSVEditDialogTest, ALongRowOnlyShownIsNotCut) {
  TorlCSVEditDialog dialog;
  const QString longRow(300, u'p');
  dialog.SetDelimitedText(longRow);
  dialog.Rows->setCurrentRow(0);
  // Because the answer equals the 255 characters shown, the row counts as unchanged and keeps all
  // 300.
  AnswerInputBox(longRow.left(255)); // the box shows only the first 255 characters: OK as it is
  dialog.EditRow();
  EXPECT_EQ(dialog.GetDelimitedText(), longRow);
}

TEST_F(CSVEditDialogTest, EscapeCancelsAndOkAnswersOk) {
  TorlCSVEditDialog dialog;
  // Escape closes the dialog with mrCancel, and the OK button closes it with mrOk.
  WhenModal([](QDialog *d) { QTest::keyClick(d, Qt::Key_Escape); });
  EXPECT_EQ(dialog.ShowModal(), mrCancel);
  WhenModal([](QDialog *d) { ButtonCaptioned(d, "OK")->click(); });
  EXPECT_EQ(dialog.ShowModal(), mrOk);
}

// Sets a process variable for one test scope and unsets it on destruction, even after a failed
// expectation. It does not restore an earlier value. Only the name pointer is kept, so it must
// point to storage that outlives the object, as a string literal does.
class ScopedVariable {
public:
  ScopedVariable(const char *name, const QByteArray &value) : FName(name) { qputenv(name, value); }
  ~ScopedVariable() { qunsetenv(FName); }

private:
  const char *FName;
};

TEST_F(EnvironmentVariablesDialogTest, LoadsExpandedValuesAndAppliesThem) {
  ScopedVariable base("QV_BASE", "/opt/q");
  // QV_DERIVED uses both the braced and the bare reference form. The reference to the unset
  // variable stays as written.
  ScopedVariable derived("QV_DERIVED", "${QV_BASE}/bin:$QV_BASE/lib:$QV_UNSET");
  TorlEnvironmentVariablesDialog dialog;
  EXPECT_EQ(dialog.windowTitle(), "Set Environment Variables...");
  EXPECT_EQ(dialog.EditButton->pos(), QPoint(20, 244));
  EXPECT_EQ(dialog.OkButton->mapTo(&dialog, QPoint(0, 0)), QPoint(220, 292));
  dialog.LoadVariables();
  EXPECT_EQ(dialog.ValueOf("QV_DERIVED"), "/opt/q/bin:/opt/q/lib:$QV_UNSET");
  // There is one listed row per loaded entry, and no loaded line starts with =.
  EXPECT_EQ(dialog.Rows->count(), dialog.Variables.size());
  for (const QString &line : dialog.Variables)
    EXPECT_FALSE(line.startsWith(u'=')) << line.toStdString();

  // Applying writes the expanded values, also of variables that were not edited.
  dialog.ApplyVariables();
  EXPECT_EQ(qEnvironmentVariable("QV_DERIVED"), "/opt/q/bin:/opt/q/lib:$QV_UNSET");
}

TEST_F(EnvironmentVariablesDialogTest, EditingToEmptyLeavesTheProcessVariableAlone) {
  ScopedVariable a("QV_A", "one");
  ScopedVariable b("QV_B", "two");
  TorlEnvironmentVariablesDialog dialog;
  dialog.LoadVariables();
  // An ASSERT inside the lambda returns only from the lambda, so a missing row skips the selection
  // without ending the test.
  const auto select = [&dialog](const QString &name) {
    const auto found = dialog.Rows->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    dialog.Rows->setCurrentItem(found.first());
  };
  select("QV_A");
  QString caption, initial;
  // An empty answer is accepted into the dialog but must not change QV_A in the process, as the
  // Apply below shows.
  AnswerInputBox("", false, &caption, &initial);
  dialog.EditButton->click();
  EXPECT_EQ(caption, "Edit Environment Variable");
  EXPECT_EQ(initial, "one");
  select("QV_B");
  AnswerInputBox("changed");
  dialog.EditVariable();

  // Another program's variable set after loading is not touched.
  qputenv("QV_LATER", "later");
  // QV_A is changed outside the dialog after loading. Apply keeps kept because its edit was empty,
  // writes the edited value to QV_B, and leaves QV_LATER, unknown to the dialog, untouched.
  qputenv("QV_A", "kept");
  dialog.ApplyVariables();
  EXPECT_EQ(qEnvironmentVariable("QV_A"), "kept");
  EXPECT_EQ(qEnvironmentVariable("QV_B"), "changed");
  EXPECT_EQ(qEnvironmentVariable("QV_LATER"), "later");
  EXPECT_FALSE(dialog.Rows->findItems("QV_A", Qt::MatchExactly).isEmpty()); // still listed
  // QV_LATER is not covered by a ScopedVariable, so it is removed by hand.
  qunsetenv("QV_LATER");
}

TEST_F(EnvironmentVariablesDialogTest, ALongValueOnlyShownIsNotCut) {
  const QByteArray longValue(400, 'v');
  ScopedVariable a("QV_LONG", longValue);
  TorlEnvironmentVariablesDialog dialog;
  dialog.LoadVariables();
  dialog.Rows->setCurrentItem(dialog.Rows->findItems("QV_LONG", Qt::MatchExactly).value(0));
  // Answering with the 255 characters the box shows leaves the 400-character value whole.
  AnswerInputBox(QString(longValue.left(255)));
  dialog.EditVariable();
  EXPECT_EQ(dialog.ValueOf("QV_LONG"), QString(longValue));
}

} // namespace
