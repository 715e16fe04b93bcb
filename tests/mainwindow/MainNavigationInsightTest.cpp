// The window's navigation against the real language server: declarations across units and back,
// between a routine's declaration and its body, Find References into its panel, Go to Symbol, and
// the outline following edits.

#include "../ui/ModalHelper.h"
#include "MainFormFixture.h"
#include "editing/orlSynEdit.h"
#include "editing/qvCodeEditorFrame.h"
#include "insight/orlLspClients.h"
#include "mainwindow/qvMainFrame.h"
#include "navigation/orlGoToSymbolDialog.h"
#include "navigation/orlOutlinePanel.h"
#include "navigation/orlReferencesPanel.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

#include <functional>
#include <gtest/gtest.h>

// Drives the main window against the real language server on a two-file program that SetUp writes
// fresh for each test: a unit declaring and implementing Greet, and a program calling it twice.
// PrintTo makes gtest print a TorlNavigationPlace as file:line:column when a comparison of places
// fails. OpenAt waits for an insight client before placing the caret, and MovesAway repeats a
// command until the caret leaves, because the server may still be indexing. Dialogs are answered
// by callbacks given to WhenModal, and TearDown fails if any of them was never used. Lines and
// columns are zero-based, as setCursorPosition takes them.
void PrintTo(const TorlNavigationPlace &place, std::ostream *os) {
  *os << place.File.toStdString() << ":" << place.Line << ":" << place.Column;
}

namespace {

class MainNavigationInsightTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid() && data.isValid());
    // The server's index goes to a folder of the test's own.
    qputenv("XDG_CACHE_HOME", data.filePath(QStringLiteral("cache")).toLocal8Bit());
    // Each test gets its own data folder, so no state carries over from another run.
    TqvMainFormContext context = services.Context();
    context.DataFolder = data.path();
    form = std::make_unique<TqvMainForm>(context);
    form->InsightServer = QStringLiteral(QUORVEL_PASLS);
    form->show(); // the panels are clicked
    WriteTestFile(Unit(), "unit tools;\n"
                          "interface\n"
                          "procedure Greet(const Name: string);\n"
                          "implementation\n"
                          "procedure Greet(const Name: string);\n"
                          "begin\n"
                          "  WriteLn(Name);\n"
                          "end;\n"
                          "end.\n");
    WriteTestFile(Program(), "program main;\n"
                             "uses tools;\n"
                             "begin\n"
                             "  Greet('a');\n"
                             "  Greet('b');\n"
                             "end.\n");
  }
  void TearDown() override {
    form.reset();
    EXPECT_EQ(ForgetPendingModals(), 0) << "a dialog the test answered never came";
  }

  QString Unit() const { return folder.filePath(QStringLiteral("tools.pas")); }
  QString Program() const { return folder.filePath(QStringLiteral("main.lpr")); }
  // Runs events until done holds; the deadline guards against a hang only.
  bool WaitFor(const std::function<bool()> &done) {
    const QDeadlineTimer guard(120000);
    while (!done()) {
      if (guard.hasExpired()) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
  }
  void OpenAt(const QString &file, int line, int column) {
    form->OpenFile(file);
    // Commands are only tried once the active editor's file belongs to a client.
    ASSERT_TRUE(WaitFor([&] { return form->InsightClientFor(form->ActiveCodeEditor()) != nullptr; }));
    form->ActiveCodeEditor()->Editor->setCursorPosition(line, column);
  }
  // Repeats a command until the caret leaves from (the server may still be reading the files).
  bool MovesAway(const std::function<void()> &command) {
    // Each try gets up to 500 ms to move the caret, within 120 s in all. A command that lands
    // where it started counts as not moving and is tried again.
    const TorlNavigationPlace from = form->CurrentPlace();
    const QDeadlineTimer guard(120000);
    while (form->CurrentPlace() == from) {
      if (guard.hasExpired()) return false;
      command();
      const QDeadlineTimer pause(500);
      while (!pause.hasExpired() && form->CurrentPlace() == from)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
  }
  TorlNavigationPlace At(const QString &file, int line, int column) const { return {file, line, column}; }

  QTemporaryDir folder, data;
  MainFormServices services;
  std::unique_ptr<TqvMainForm> form;
};

TEST_F(MainNavigationInsightTest, DeclarationAcrossUnitsBetweenDeclarationAndBodyAndBack) {
  OpenAt(Program(), 3, 3); // on Greet of Greet('a')
  ASSERT_TRUE(MovesAway([&] { form->actGotoDeclaration->trigger(); }));
  EXPECT_EQ(form->CurrentPlace(), At(Unit(), 2, 10)) << "the interface's declaration";
  ASSERT_TRUE(MovesAway([&] { form->actGotoDeclarationOrBody->trigger(); }));
  EXPECT_EQ(form->CurrentPlace(), At(Unit(), 4, 10)) << "its body";
  ASSERT_TRUE(MovesAway([&] { form->actGotoDeclarationOrBody->trigger(); }));
  EXPECT_EQ(form->CurrentPlace(), At(Unit(), 2, 10)) << "from the body back to the declaration";
  // Three jumps were made, so three steps back return to the call in the program.
  form->actNavigateBack->trigger();
  form->actNavigateBack->trigger();
  form->actNavigateBack->trigger();
  EXPECT_EQ(form->CurrentPlace(), At(Program(), 3, 3));
}

TEST_F(MainNavigationInsightTest, FindReferencesListsEveryUseWithItsLine) {
  // The unit is opened first, so both files are open in the window when the references are asked
  // for.
  form->OpenFile(Unit());
  OpenAt(Program(), 4, 3);
  TorlReferencesPanel *panel = form->ReferencesPanel();
  ASSERT_TRUE(MovesAway([&] {
    form->actFindReferences->trigger();
    WaitFor([&] { return panel->ReferenceCount() > 0 || panel->Title()->text().startsWith("No "); });
    // A hit's double click is what moves the caret here.
    if (panel->ReferenceCount() >= 4) {
      QTreeWidget *tree = panel->Tree();
      // Scrolling first ensures that visualItemRect gives a point inside the viewport. The single
      // click selects the hit before the double click opens it.
      tree->scrollToItem(tree->topLevelItem(0)->child(0));
      QTreeWidgetItem *hit = tree->topLevelItem(0)->child(0);
      const QPoint at = tree->visualItemRect(hit).center();
      QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
      QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    }
  }));
  EXPECT_FALSE(form->MainFrame()->BottomDock->isHidden());
  EXPECT_TRUE(form->actReferencesPanel->isChecked());
  // The two calls and the two declarations, in two files.
  EXPECT_EQ(panel->ReferenceCount(), 4);
  // One top-level item is shown per file, and its children are that file's hits.
  ASSERT_EQ(panel->Tree()->topLevelItemCount(), 2);
  QStringList lines;
  for (int file = 0; file < 2; ++file)
    for (int i = 0; i < panel->Tree()->topLevelItem(file)->childCount(); ++i)
      lines << panel->Tree()->topLevelItem(file)->child(i)->text(1);
  EXPECT_TRUE(lines.contains("Greet('b');")) << lines.join(" | ").toStdString();
  EXPECT_TRUE(lines.contains("procedure Greet(const Name: string);")) << lines.join(" | ").toStdString();
  EXPECT_TRUE(form->CurrentPlace().IsValid());
}

TEST_F(MainNavigationInsightTest, GoToSymbolJumpsToTheChosenOne) {
  OpenAt(Program(), 0, 0);
  form->ActiveCodeEditor()->Editor->setFocus();
  bool listed = false;
  std::function<void(QDialog *)> answer = [&listed](QDialog *dialog) {
    auto *symbols = qobject_cast<TorlGoToSymbolDialog *>(dialog);
    // Any other dialog is closed unanswered, so the test cannot hang on it.
    if (!symbols) return dialog->reject();
    symbols->FilterBox()->setText(QStringLiteral("Gree"));
    // Waits (within the dialog's own loop) for the server's list, asking again while it reads.
    auto poll = std::make_shared<std::function<void(int)>>();
    *poll = [symbols, poll, &listed](int tries) {
      if (symbols->List()->count() > 0) {
        listed = true;
        QTest::keyClick(symbols->FilterBox(), Qt::Key_Return);
        return;
      }
      if (tries <= 0) return symbols->reject();
      // The same name again (a blank is trimmed away): the server is asked once more.
      if (tries % 10 == 0)
        symbols->FilterBox()->setText(tries % 20 == 0 ? QStringLiteral("Gree") : QStringLiteral("Gree "));
      // 600 tries at 200 ms each wait about 120 s. Since the timer belongs to the dialog, no
      // further try runs once the dialog is gone.
      QTimer::singleShot(200, symbols, [poll, tries]() { (*poll)(tries - 1); });
    };
    (*poll)(600);
  };
  WhenModal(answer);
  // The action runs the dialog modally and returns only after it closes. listed is true only if
  // Return was pressed on a filled list.
  form->actGotoSymbol->trigger();
  ASSERT_TRUE(listed);
  EXPECT_EQ(form->CurrentPlace().File, Unit());
  // Either the declaration line or the body line is accepted as the chosen symbol.
  EXPECT_TRUE(form->CurrentPlace().Line == 2 || form->CurrentPlace().Line == 4);
}

TEST_F(MainNavigationInsightTest, TheOutlineFollowsEditsAndAClickJumps) {
  form->SetOutlinePanelVisible(true);
  OpenAt(Unit(), 0, 0);
  TorlOutlinePanel *outline = form->OutlinePanel();
  ASSERT_TRUE(WaitFor([&] { return outline->File() == Unit() && outline->VisibleCount() >= 2; }));
  const int before = outline->VisibleCount();
  // A routine typed into the implementation shows after the pause that follows the edit.
  form->ActiveCodeEditor()->Editor->insertAt(QStringLiteral("procedure Added;\nbegin\nend;\n"), 8, 0);
  ASSERT_TRUE(WaitFor([&] { return outline->VisibleCount() > before; }));
  QTreeView *tree = outline->Tree();
  QModelIndex added;
  for (int row = 0; row < tree->model()->rowCount(); ++row)
    if (tree->model()->index(row, 0).data().toString() == "Added") added = tree->model()->index(row, 0);
  ASSERT_TRUE(added.isValid());
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(added).center());
  // Column 10 is where "Added" starts after "procedure ". The caret lands on the routine's name.
  EXPECT_EQ(form->CurrentPlace(), At(Unit(), 8, 10));
  form->actNavigateBack->trigger();
  // The outline's jump is recorded in the history, so going back returns to where OpenAt left the
  // caret.
  EXPECT_EQ(form->CurrentPlace(), At(Unit(), 0, 0));
}

TEST_F(MainNavigationInsightTest, WithoutAServerTheCommandsSaySoAndNothingMoves) {
  form->InsightServer = folder.filePath(QStringLiteral("no-such-server"));
  form->SetOutlinePanelVisible(true);
  // OpenAt still returns here, because an editor gets a client even when that client's server
  // cannot be started.
  OpenAt(Program(), 3, 3);
  TorlOutlinePanel *outline = form->OutlinePanel();
  ASSERT_TRUE(WaitFor([&] { return outline->Note()->text().contains("could not be started"); }));
  form->actFindReferences->trigger();
  ASSERT_TRUE(WaitFor([&] { return form->ReferencesPanel()->Title()->text().contains("no answer"); }));
  form->actGotoDeclaration->trigger();
  form->actGotoDeclarationOrBody->trigger();
  // One pass of the event loop lets any queued reaction to the two commands run before the caret
  // is checked.
  QCoreApplication::processEvents();
  EXPECT_EQ(form->CurrentPlace(), At(Program(), 3, 3));
}

} // namespace
