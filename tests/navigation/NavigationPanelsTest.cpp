/*
 * Drives the outline panel, the references panel and the go-to-symbol dialog as real widgets,
 * using QTest mouse and key events and watching their signals with QSignalSpy. Symbol and Program
 * build a small tree: a class with two members, plus one procedure. Find walks any item model
 * depth first by display text. Each test checks both what the views show and which jumps they
 * emit, as a file, a line and a column.
 */
#include "navigation/orlGoToSymbolDialog.h"
#include "navigation/orlOutlinePanel.h"
#include "navigation/orlReferencesPanel.h"

#include <QJsonDocument>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Fills a symbol field by field. The children are moved in, not copied.
TorlDocumentSymbol Symbol(const char *name, int kind, TorlLspRange range, TorlLspRange selection,
                          std::vector<TorlDocumentSymbol> children = {}) {
  TorlDocumentSymbol s;
  s.Name = QString::fromLatin1(name);
  s.Kind = kind;
  s.Range = range;
  s.SelectionRange = selection;
  s.Children = std::move(children);
  return s;
}

std::vector<TorlDocumentSymbol> Program() {
  std::vector<TorlDocumentSymbol> symbols;
  // TGreeter's children are listed Greet then Name, although Name starts on an earlier line.
  symbols.push_back(Symbol(
      "TGreeter", 5, {2, 0, 6, 6}, {2, 2, 2, 10},
      {Symbol("Greet", 6, {4, 4, 4, 40}, {4, 14, 4, 19}), Symbol("Name", 8, {3, 4, 3, 20}, {3, 4, 3, 8})}));
  symbols.push_back(Symbol("ShowTotal", 12, {10, 0, 14, 4}, {10, 10, 10, 19}));
  return symbols;
}

// Searches depth first over column 0 of every row and returns the first index whose display text
// equals the name, or an invalid index.
QModelIndex Find(const QAbstractItemModel *model, const QString &name, const QModelIndex &parent = {}) {
  for (int row = 0; row < model->rowCount(parent); ++row) {
    const QModelIndex index = model->index(row, 0, parent);
    if (index.data().toString() == name) return index;
    if (const QModelIndex inner = Find(model, name, index); inner.isValid()) return inner;
  }
  return {};
}

TEST(OutlinePanelTest, AClickJumpsToTheNameAndTheCaretSelectsWithoutJumping) {
  TorlOutlinePanel panel;
  panel.resize(300, 400);
  // Sized and shown so the Greet row has an on-screen rectangle for the mouse click.
  panel.show();
  panel.SetSymbols(QStringLiteral("/p/a.pas"), Program());
  QSignalSpy jumps(&panel, &TorlOutlinePanel::SymbolActivated);
  QTreeView *tree = panel.Tree();
  const QModelIndex greet = Find(tree->model(), QStringLiteral("Greet"));
  ASSERT_TRUE(greet.isValid());
  // Greet carries an icon in the decoration role.
  EXPECT_FALSE(greet.data(Qt::DecorationRole).isNull());
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(greet).center());
  ASSERT_EQ(jumps.size(), 1);
  // A single click is enough. The jump goes to Greet's selection start, 4:14, not to its range
  // start, 4:4.
  EXPECT_EQ(jumps[0], (QList<QVariant>{QStringLiteral("/p/a.pas"), 4, 14}));

  panel.FollowCaret(12, 0);
  EXPECT_EQ(tree->currentIndex().data().toString(), QStringLiteral("ShowTotal"));
  panel.FollowCaret(3, 6);
  EXPECT_EQ(tree->currentIndex().data().toString(), QStringLiteral("Name"));
  panel.FollowCaret(8, 0);
  EXPECT_TRUE(tree->selectionModel()->selectedIndexes().isEmpty());
  // None of the caret moves emitted a jump.
  EXPECT_EQ(jumps.size(), 1);
}

TEST(OutlinePanelTest, TheFilterKeepsTheDeclarationsAroundAMatch) {
  TorlOutlinePanel panel;
  panel.SetSymbols(QStringLiteral("/p/a.pas"), Program());
  // Four rows are visible: TGreeter, its two members and ShowTotal.
  EXPECT_EQ(panel.VisibleCount(), 4);
  QTest::keyClicks(panel.FilterBox(), QStringLiteral("gree"));
  // TGreeter matches, and Greet inside it.
  EXPECT_EQ(panel.VisibleCount(), 2);
  // The filter ignores case, so NAME matches Name.
  panel.FilterBox()->setText(QStringLiteral("NAME"));
  EXPECT_EQ(panel.VisibleCount(), 2); // Name and its class
  QSignalSpy jumps(&panel, &TorlOutlinePanel::SymbolActivated);
  // Return in the filter box takes the first declaration left when none is selected.
  QTest::keyClick(panel.FilterBox(), Qt::Key_Return);
  ASSERT_EQ(jumps.size(), 1);
  EXPECT_EQ(jumps[0].at(1).toInt(), 2);
  panel.FilterBox()->setText(QStringLiteral("nothing"));
  EXPECT_EQ(panel.VisibleCount(), 0);
  // With no row visible, Return emits no jump.
  QTest::keyClick(panel.FilterBox(), Qt::Key_Return);
  EXPECT_EQ(jumps.size(), 1);

  // Clear forgets the file as well as the rows.
  panel.Clear(QStringLiteral("No declarations"));
  EXPECT_TRUE(panel.File().isEmpty());
  EXPECT_EQ(panel.VisibleCount(), 0);
}

TEST(ReferencesPanelTest, HitsAreGroupedByFileAndADoubleClickJumps) {
  TorlReferencesPanel panel;
  panel.resize(500, 300);
  panel.show();
  panel.SetReferences(QStringLiteral("Total"),
                      {{{QStringLiteral("/p/b.pas"), {9, 2, 9, 7}}, QStringLiteral("  Total := 0;")},
                       {{QStringLiteral("/p/a.pas"), {4, 0, 4, 5}}, QStringLiteral("Total: Integer;")},
                       {{QStringLiteral("/p/b.pas"), {3, 6, 3, 11}}, QStringLiteral("  Inc(Total);")}});
  QTreeWidget *tree = panel.Tree();
  ASSERT_EQ(tree->topLevelItemCount(), 2);
  EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("b.pas (2)"));
  QTreeWidgetItem *first = tree->topLevelItem(0)->child(0);
  EXPECT_EQ(first->text(0), QStringLiteral("4"));
  EXPECT_EQ(first->text(1), QStringLiteral("Inc(Total);"));
  EXPECT_EQ(panel.ReferenceCount(), 3);

  QSignalSpy jumps(&panel, &TorlReferencesPanel::ReferenceActivated);
  const QPoint at = tree->visualItemRect(tree->topLevelItem(1)->child(0)).center();
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
  // A click and then a double click on a.pas's hit emit exactly one jump, carrying the hit's start
  // line and column as given.
  QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
  ASSERT_EQ(jumps.size(), 1);
  EXPECT_EQ(jumps[0], (QList<QVariant>{QStringLiteral("/p/a.pas"), 4, 0}));
  // A file's row is no place.
  const QPoint fileRow = tree->visualItemRect(tree->topLevelItem(0)).center();
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, fileRow);
  QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, fileRow);
  EXPECT_EQ(jumps.size(), 1);

  // An empty list leaves no file rows.
  panel.SetReferences(QStringLiteral("Nothing"), {});
  EXPECT_EQ(tree->topLevelItemCount(), 0);
}

TEST(GoToSymbolDialogTest, NarrowsAtOnceDropsStaleAnswersAndReturnChooses) {
  TorlGoToSymbolDialog dialog;
  QSignalSpy queries(&dialog, &TorlGoToSymbolDialog::QueryChanged);
  const auto symbol = [](const char *name, int line) {
    return TorlWorkspaceSymbol{QString::fromLatin1(name),
                               12,
                               QStringLiteral("Unit1"),
                               {QStringLiteral("/p/unit1.pas"), {line, 0, line, 4}}};
  };
  // The first answer, for an empty query, fills the list. Typing then narrows it locally at once,
  // ignoring case, down to StrToInt.
  dialog.SetSymbols(QString(), {symbol("IntToStr", 1), symbol("StrToInt", 2), symbol("Greet", 3)});
  EXPECT_EQ(dialog.List()->count(), 3);
  QTest::keyClicks(dialog.FilterBox(), QStringLiteral("toint"));
  EXPECT_EQ(dialog.List()->count(), 1);
  // The server is asked once the typing pauses, with the whole text.
  ASSERT_TRUE(queries.wait(5000));
  EXPECT_EQ(queries.last().at(0).toString(), QStringLiteral("toint"));
  // An answer to an older text is dropped.
  dialog.SetSymbols(QStringLiteral("to"), {symbol("Total", 9)});
  EXPECT_EQ(dialog.List()->count(), 1);
  // An answer for the current text replaces the list but is still filtered by that text.
  dialog.SetSymbols(QStringLiteral("toint"), {symbol("StrToInt", 2), symbol("IntToStrX", 7)});
  EXPECT_EQ(dialog.List()->count(), 1); // IntToStrX has no "toint"
  // Setting the text makes the query 'to', so the matching answer is taken. Down moves from the
  // first row to Total, and Return accepts the dialog with that symbol.
  dialog.FilterBox()->setText(QStringLiteral("to"));
  dialog.SetSymbols(QStringLiteral("to"), {symbol("StrToInt", 2), symbol("Total", 9)});
  QTest::keyClick(dialog.FilterBox(), Qt::Key_Down);
  QTest::keyClick(dialog.FilterBox(), Qt::Key_Return);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.Chosen().Name, QStringLiteral("Total"));
  EXPECT_EQ(dialog.Chosen().Location.Range.StartLine, 9);
}

} // namespace
