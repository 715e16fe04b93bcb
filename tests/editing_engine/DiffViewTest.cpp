/*
 * Exercises TorlDiffView. Choosing files in its two combo boxes loads and compares them, and each
 * cell is coloured by the kind of its row: column 0 holds line numbers, column 1 the text. The
 * tests also check that the text column fills the left grid once the view is shown, and that the
 * two grids scroll together.
 */
#include "editing/orlDiffView.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(DiffView, ComparesFilesFromTheBoxes) {
  QTemporaryDir dir;
  const QString left = dir.filePath(QStringLiteral("left.pas"));
  const QString right = dir.filePath(QStringLiteral("right.pas"));
  const QString empty = dir.filePath(QStringLiteral("empty.pas"));
  WriteTestFile(left, "a\r\nb\r\nc\r\n");
  // The right file has no final newline, yet it must still give three rows.
  WriteTestFile(right, "a\nb\nc");
  WriteTestFile(empty, "");

  TorlDiffView view;
  view.resize(600, 300);
  view.SetGridColor(Qt::white);
  // Nothing loaded yet: one empty row.
  EXPECT_EQ(view.LeftGrid()->model()->rowCount(), 1);

  view.LeftFileBox()->setEditText(left);
  view.RightFileBox()->setEditText(dir.filePath(QStringLiteral("missing.pas"))); // ignored
  view.RightFileBox()->setEditText(right);
  // Identical files (line ends aside): every text cell in the grid colour.
  ASSERT_EQ(view.Rows().size(), 3u);
  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(view.CellBackground(row, 1), QColor(Qt::white));
    // Column 0 holds the 1-based line number as text.
    EXPECT_EQ(view.LeftGrid()->model()->index(row, 0).data().toString(), QString::number(row + 1));
  }

  // An empty left file against three lines: three added rows, the left side empty.
  view.LeftFileBox()->setEditText(empty);
  ASSERT_EQ(view.Rows().size(), 3u);
  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(view.Rows()[static_cast<std::size_t>(row)].Kind, TorlDiffKind::Added);
    EXPECT_EQ(view.CellBackground(row, 1), view.AddedColor);
    EXPECT_EQ(view.CellBackground(row, 0), view.LineNumberColor);
    // The left text cell has no data at all, not an empty string.
    EXPECT_FALSE(view.LeftGrid()->model()->index(row, 1).data().isValid());
    // The right side holds the added lines a, b, c, built as u'a' + row.
    EXPECT_EQ(view.RightGrid()->model()->index(row, 1).data().toString(), QString(QChar(u'a' + row)));
  }
  // Hash counts follow the loaded line counts: none for the empty file, three for the other.
  EXPECT_EQ(view.LeftHashes().size(), 0u);
  EXPECT_EQ(view.RightHashes().size(), 3u);
}

TEST(DiffView, TextColumnsFillTheLeftPanelOnceShown) {
  // Sized while hidden, as on a tab page not yet shown: the columns follow when the grids get
  // their real size.
  TorlDiffView view;
  view.SetLineNumberWidth(30);
  view.resize(800, 300);
  view.show();
  QApplication::processEvents();
  for (QTableView *grid : {view.LeftGrid(), view.RightGrid()}) {
    EXPECT_EQ(grid->columnWidth(0), 30);
    // Both grids size their text column from the left grid's viewport, minus the 30-pixel number
    // column.
    EXPECT_EQ(grid->columnWidth(1), view.LeftGrid()->viewport()->width() - 30);
  }
  // More than 300 pixels can only come from the 800-pixel width reaching the grids after show.
  EXPECT_GT(view.LeftGrid()->columnWidth(1), 300);
}

TEST(DiffView, ScrollingOneGridScrollsTheOther) {
  TorlDiffView view;
  view.resize(400, 200);
  QStringList lines;
  for (int i = 0; i < 300; ++i)
    lines << QStringLiteral("line %1").arg(i);
  QStringList changed = lines;
  // A single changed line makes row 150 a modified row; all other rows are equal.
  changed[150] = QStringLiteral("changed");
  view.SetLines(lines, changed);
  view.show();
  view.LeftGrid()->verticalScrollBar()->setValue(120);
  // Setting one grid's scroll bar moves the other to the same value, in both directions.
  EXPECT_EQ(view.RightGrid()->verticalScrollBar()->value(), 120);
  view.RightGrid()->verticalScrollBar()->setValue(40);
  EXPECT_EQ(view.LeftGrid()->verticalScrollBar()->value(), 40);
  EXPECT_EQ(view.CellBackground(150, 1), view.ModifiedColor);
  // A row past the end (1000 of 300) falls back to the grid colour.
  EXPECT_EQ(view.CellBackground(1000, 1), view.GridColor());
}
