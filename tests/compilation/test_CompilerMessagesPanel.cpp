/*
 * Drives the messages panel as a widget. AddLine trims each line and holds it until FlushLines
 * shows it in the table view, whose model the tests read back row by row. The cases check
 * trimming, a sideways extent set by the widest line, saving as UTF-16 with CR LF, copying and
 * selecting rows, the double-click signal, list-like keys, a colour for each message kind, and
 * that every line posted by a background job appears before the job ends.
 */
#include "compilation/orlCompilerMessagesPanel.h"
#include "core/orlException.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace {
// Reads the display text of column 0 for each row the view's model has, so unflushed lines are
// absent.
QStringList ModelLines(TorlCompilerMessagesPanel &panel) {
  QStringList lines;
  QAbstractItemModel *model = panel.MessageList()->model();
  for (int row = 0; row < model->rowCount(); ++row)
    lines << model->index(row, 0).data().toString();
  return lines;
}
} // namespace

TEST(CompilerMessagesPanel, AddLineTrimsTheEndAndSkipsEmptyLines) {
  TorlCompilerMessagesPanel panel;
  EXPECT_EQ(panel.windowTitle(), "Messages");
  EXPECT_TRUE(panel.isHidden());
  // An empty line is skipped, but "   " trims to an empty row that is kept. Trailing whitespace
  // and the control character go, while leading blanks and inner tabs stay.
  panel.AddLine("");
  panel.AddLine("   ");
  panel.AddLine("text  \t\r\x01");
  panel.AddLine("  inner\tkept");
  panel.FlushLines();
  EXPECT_EQ(ModelLines(panel), QStringList({"", "text", "  inner\tkept"}));
}

TEST(CompilerMessagesPanel, SidewaysExtentFollowsTheWidestLineUntilClear) {
  TorlCompilerMessagesPanel panel;
  panel.resize(300, 150);
  panel.show();
  panel.AddLine("short");
  panel.AddLine(QString(400, QLatin1Char('x')));
  panel.AddLine("short again");
  panel.FlushLines();
  QApplication::processEvents();
  // The width is the font's advance for the text, not its length in characters.
  const int wide =
      QFontMetrics(panel.MessageList()->font()).horizontalAdvance(QString(400, QLatin1Char('x')));
  EXPECT_EQ(panel.MaxLineWidth(), wide);
  // The widest line's row leaves room for the whole text beside the delegate's margins, so its end
  // is not cut off behind an ellipsis.
  QTableView *list = panel.MessageList();
  // The margin on each side is the focus frame's horizontal margin plus one pixel.
  const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
  EXPECT_GE(list->visualRect(list->model()->index(1, 0)).width() - 2 * margin, wide);
  QScrollBar *bar = panel.MessageList()->horizontalScrollBar();
  // The list can be scrolled sideways because the widest line is wider than the panel.
  EXPECT_GT(bar->maximum(), 0);
  // Scrolled to the end: the last line is visible.
  const QRect last = panel.MessageList()->visualRect(panel.MessageList()->model()->index(2, 0));
  EXPECT_TRUE(panel.MessageList()->viewport()->rect().intersects(last));

  // Tabs make a line far wider than its length in characters suggests.
  const QString tabbed = QString(40, QLatin1Char('\t')) + QLatin1Char('x');
  const int tabbedWidth = QFontMetrics(list->font()).horizontalAdvance(tabbed);
  // At least the tabbed line is wider than the 400 x characters, so the maximum must move to it.
  ASSERT_GT(tabbedWidth, wide);
  panel.AddLine(tabbed);
  panel.FlushLines();
  EXPECT_EQ(panel.MaxLineWidth(), tabbedWidth);

  panel.Clear();
  QApplication::processEvents();
  // Clear resets the widest width, so the scroll range falls back to 0.
  EXPECT_EQ(panel.MaxLineWidth(), 0);
  EXPECT_EQ(bar->maximum(), 0);
  EXPECT_TRUE(panel.Lines().isEmpty());
}

TEST(CompilerMessagesPanel, SaveToFileWritesUtf16WithByteOrderMarkAndCrLf) {
  QTemporaryDir dir;
  TorlCompilerMessagesPanel panel;
  panel.AddLine("ab");
  // This line is never flushed, yet SaveToFile writes it.
  panel.AddLine(QString::fromUtf8("\xC3\xA9")); // not yet shown: saved all the same
  const QString fileName = dir.filePath("build-output.txt");
  // The file is first filled with longer content, so the check also proves the old bytes are gone
  // and not left after the new ones.
  WriteTestFile(fileName, "old content that is longer than the new one");
  panel.SaveToFile(fileName);
  // That makes 16 bytes: 2 for the mark, 8 for "ab" with CR LF at two bytes a character, and 6 for
  // é with CR LF.
  EXPECT_EQ(ReadTestFile(fileName), QByteArray("\xFF\xFE"
                                               "a\0b\0\r\0\n\0"
                                               "\xE9\0\r\0\n\0",
                                               16));

  // A file under a regular file cannot be created.
  const QString bad = dir.filePath("build-output.txt/x.txt");
  try {
    panel.SaveToFile(bad);
    FAIL() << "no error";
  } catch (const EFileError &e) {
    EXPECT_TRUE(e.Message().contains(bad)) << e.Message().toStdString();
  }
}

TEST(CompilerMessagesPanel, CopySelectedAndSelectAll) {
  TorlCompilerMessagesPanel panel;
  for (int i = 0; i < 5; ++i)
    panel.AddLine(QStringLiteral("line %1").arg(i));
  panel.FlushLines();
  QItemSelectionModel *selection = panel.MessageList()->selectionModel();
  QAbstractItemModel *model = panel.MessageList()->model();
  // The rows are selected out of order, yet they are copied in row order, each followed by CR LF.
  for (int row : {4, 0, 2})
    selection->select(model->index(row, 0), QItemSelectionModel::Select);
  panel.CopySelectedToClipboard();
  EXPECT_EQ(QApplication::clipboard()->text(), "line 0\r\nline 2\r\nline 4\r\n");

  selection->clearSelection();
  panel.CopySelectedToClipboard();
  // With nothing selected, the clipboard is set to empty text.
  EXPECT_EQ(QApplication::clipboard()->text(), "");

  // The pending line is flushed by SelectAll, which is why six rows end up selected.
  panel.AddLine("pending");
  panel.SelectAll();
  EXPECT_EQ(selection->selectedRows().size(), 6);
}

TEST(CompilerMessagesPanel, DoubleClickReportsTheLine) {
  TorlCompilerMessagesPanel panel;
  panel.resize(400, 150);
  panel.show();
  panel.AddLine("first");
  panel.AddLine("hello.pas(12,5) Error: x   ");
  panel.FlushLines();
  QApplication::processEvents();
  QSignalSpy spy(&panel, &TorlCompilerMessagesPanel::MessageDblClick);
  QTableView *list = panel.MessageList();
  const QPoint point = list->visualRect(list->model()->index(1, 0)).center();
  // A click comes before the double click, as a real user's would, and the signal must fire
  // exactly once.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, point);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, point);
  ASSERT_EQ(spy.size(), 1);
  // The signal carries the shown line with its trailing spaces trimmed.
  EXPECT_EQ(spy.at(0).at(0).toString(), "hello.pas(12,5) Error: x");
}

TEST(CompilerMessagesPanel, KeysMoveThroughTheLinesAsInAList) {
  TorlCompilerMessagesPanel panel;
  panel.show();
  for (const char *line : {"one", "two", "three", "four"})
    panel.AddLine(line);
  panel.FlushLines();
  QTableView *list = panel.MessageList();
  list->setCurrentIndex(list->model()->index(1, 0));
  const struct {
    Qt::Key key;
    int row;
  } steps[] = {{Qt::Key_End, 3}, {Qt::Key_Up, 2}, {Qt::Key_Home, 0}, {Qt::Key_Down, 1}};
  for (const auto &step : steps) {
    QTest::keyClick(list, step.key);
    EXPECT_EQ(list->currentIndex().row(), step.row) << QKeySequence(step.key).toString().toStdString();
  }
  // Tab leaves the list rather than stepping through its cells.
  EXPECT_FALSE(list->tabKeyNavigation());
}

TEST(CompilerMessagesPanel, EachMessageKindHasItsOwnReadableColourOnLightAndDarkGround) {
  TorlCompilerMessagesPanel panel;
  for (const char *line : {"a.pas(1,1) Error: e", "Fatal: f", "a.pas(2) Warning: w", "a.pas(3,1) Note: n",
                           "a.pas(4,1) Hint: h", "Compiling a.pas"})
    panel.AddLine(line);
  panel.FlushLines();
  // Reads the colour that the model gives a row through the foreground role.
  auto colour = [&panel](int row) {
    return panel.MessageList()->model()->index(row, 0).data(Qt::ForegroundRole).value<QColor>();
  };
  // WCAG contrast against the list's ground.
  auto contrast = [&panel](const QColor &c) {
    const auto lum = [](const QColor &x) {
      const auto ch = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
      return 0.2126 * ch(x.redF()) + 0.7152 * ch(x.greenF()) + 0.0722 * ch(x.blueF());
    };
    const double a = lum(c), b = lum(panel.MessageList()->palette().color(QPalette::Base));
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
  };
  auto check = [&](const char *ground) {
    SCOPED_TRACE(ground);
    // Row 1 is the fatal line, and it shares row 0's error colour.
    EXPECT_EQ(colour(0), colour(1)); // fatal shows as an error
    const QList<QColor> kinds{colour(0), colour(2), colour(3), colour(4)};
    for (int i = 0; i < kinds.size(); ++i) {
      EXPECT_TRUE(kinds[i].isValid()) << i;
      // Each kind needs at least 4.5 to 1 against the ground and must differ from every other
      // kind.
      EXPECT_GE(contrast(kinds[i]), 4.5) << i;
      for (int j = 0; j < i; ++j)
        EXPECT_NE(kinds[i], kinds[j]) << i << " " << j;
    }
    // A line of no kind gets no foreground value, so the view uses its own text colour.
    EXPECT_FALSE(colour(5).isValid()); // plain output keeps the list's text colour
  };
  QPalette light = panel.palette();
  light.setColor(QPalette::Base, Qt::white);
  // The palette is set on both the list and the panel, so the colours are derived from whichever
  // ground the model reads.
  panel.MessageList()->setPalette(light);
  panel.setPalette(light);
  check("light");
  QPalette dark = panel.palette();
  dark.setColor(QPalette::Base, QColor(0x1E, 0x20, 0x24));
  panel.MessageList()->setPalette(dark);
  panel.setPalette(dark);
  check("dark");
}

// Twenty thousand lines from the worker must all be in the model, in order, when the termination
// callback runs.
TEST(CompilerMessagesPanel, EveryJobLineIsShownBeforeTheJobEnds) {
  TorlCompilerMessagesPanel panel;
  TorlBackgroundCompilation compilation;
  compilation.MessagesPanel = &panel;
  compilation.OnExecute = [&compilation]() {
    for (int i = 0; i < 20000; ++i)
      compilation.PostLine(QString::number(i));
  };
  QEventLoop loop;
  QStringList shownAtEnd;
  compilation.OnTerminated = [&]() {
    shownAtEnd = ModelLines(panel);
    loop.quit();
  };
  compilation.Start();
  loop.exec();
  ASSERT_EQ(shownAtEnd.size(), 20000);
  for (int i = 0; i < 20000; ++i)
    ASSERT_EQ(shownAtEnd[i], QString::number(i));
}
