/*
 * Tests TorlSynRsRuler, the column ruler that CreateSynRuler places with a QsciScintilla. Its tick
 * positions must agree with the pixel positions Scintilla reports for columns, across font sizes,
 * horizontal scrolling and very long lines. The TEditorWithRuler fixture shows a page holding the
 * editor and a 21-pixel ruler, so all geometry is real. Other tests check that the ruler takes
 * colours and scale from the editor, is deleted with its editor, and falls back to a fixed scale
 * when unbound.
 */
#include "editing/orlFreePascalLexer.h"
#include "editing/orlCodeEditorStyleApply.h"
#include "editing/orlSynRsRuler.h"

#include <QApplication>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

struct TEditorWithRuler {
  QWidget Page;
  QsciScintilla *Editor;
  TorlSynRsRuler *Ruler;

  TEditorWithRuler() {
    auto *layout = new QVBoxLayout(&Page);
    // Zero margins and spacing keep the editor flush with the page.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Editor = new QsciScintilla(&Page);
    layout->addWidget(Editor);
    Editor->setLexer(new TorlFreePascalLexer(Editor));
    Editor->setMarginLineNumbers(0, true);
    // The margin is sized from the sample text "00000", so the text area starts to the right of a
    // gutter.
    Editor->setMarginWidth(0, QStringLiteral("00000"));
    // A 400-character line is wider than the 700-pixel page, which leaves room to scroll sideways.
    Editor->setText(QString(400, u'x') + QStringLiteral("\n"));
    Ruler = CreateSynRuler(Editor, 21, -1);
    Page.resize(700, 300);
    Page.show();
    // Processing events lets the shown widgets take their real geometry before anything is
    // measured.
    QApplication::processEvents();
  }

  // Where Scintilla itself draws the column on the first line, in ruler coordinates.
  double EditorColumnX(int column) const {
    // SCI_POINTXFROMPOSITION takes a byte position; on this all-ASCII first line, that position
    // equals the column.
    const long x =
        Editor->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, static_cast<long>(column));
    // The x is mapped through global coordinates from the editor viewport into the ruler, since
    // the two are separate widgets.
    return Ruler->mapFromGlobal(Editor->viewport()->mapToGlobal(QPoint(static_cast<int>(x), 0))).x();
  }

  int FirstLabel() const {
    // Returns the value of the first labelled visible tick, or -1 when no tick is labelled.
    for (const auto &tick : Ruler->VisibleTicks())
      if (tick.Labelled) return tick.Value;
    return -1;
  }
};

} // namespace

TEST(Ruler, TicksMeetTheEditorsColumns) {
  // Each size changes the character width and its rounding, so every size is checked on its own
  // fixture.
  for (const int pointSize : {7, 10, 13, 17}) {
    TEditorWithRuler w;
    auto *lexer = static_cast<TorlFreePascalLexer *>(w.Editor->lexer());
    lexer->SetBaseFont(QFont(QStringLiteral("DejaVu Sans Mono"), pointSize));
    // The ruler picks up the new font only when UpdateFromEditor is called.
    w.Ruler->UpdateFromEditor();
    EXPECT_EQ(w.Ruler->parentWidget(), &w.Page);
    EXPECT_EQ(w.Ruler->height(), 21);
    for (const int column : {0, 1, 5, 10, 40, 80})
      EXPECT_NEAR(w.Ruler->ColumnX(column), w.EditorColumnX(column), 1.0)
          << "size " << pointSize << " column " << column;
    const auto ticks = w.Ruler->VisibleTicks();
    ASSERT_GT(ticks.size(), 10u);
    // With Offset 0, tick i sits at column i, so ticks[10] must meet column 10.
    EXPECT_NEAR(ticks[10].Position, w.EditorColumnX(10), 1.0);
    EXPECT_EQ(w.Ruler->Offset, 0);
    EXPECT_EQ(w.FirstLabel(), 5);
    EXPECT_FALSE(ticks[0].Labelled); // nothing at the origin
  }
}

TEST(Ruler, FollowsHorizontalScrolling) {
  TEditorWithRuler w;
  // Five columns as Scintilla draws them (five times a rounded character width is not that).
  const double fiveColumns = w.EditorColumnX(5) - w.EditorColumnX(0);
  // Scrolling by exactly five columns' worth of pixels must give Offset 5 and move the first label
  // from 5 to 10.
  w.Editor->SendScintilla(QsciScintillaBase::SCI_SETXOFFSET, static_cast<unsigned long>(fiveColumns));
  QApplication::processEvents();
  w.Ruler->UpdateFromEditor();
  EXPECT_EQ(w.Ruler->Offset, 5);
  EXPECT_EQ(w.FirstLabel(), 10);
  EXPECT_NEAR(w.Ruler->ColumnX(30), w.EditorColumnX(30), 1.0);
}

TEST(Ruler, FarColumnsOfALongLine) {
  TEditorWithRuler w;
  w.Editor->setText(QString(20000, u'x'));
  // Moving to the line end scrolls the view to the far right of the 20000-column line.
  w.Editor->SendScintilla(QsciScintillaBase::SCI_LINEEND);
  QApplication::processEvents();
  w.Ruler->UpdateFromEditor();
  const int first = static_cast<int>(w.Ruler->Offset);
  EXPECT_GT(first, 19000);
  // The first visible column is the one the text area's left edge falls in.
  EXPECT_LE(w.EditorColumnX(first), w.Ruler->LeftIndent);
  EXPECT_GT(w.EditorColumnX(first + 1), w.Ruler->LeftIndent);
  // Far columns get 1.5 pixels of tolerance instead of 1.
  for (const int column : {first, first + 7, 19999})
    EXPECT_NEAR(w.Ruler->ColumnX(column), w.EditorColumnX(column), 1.5) << column;
}

TEST(Ruler, TakesTheGutterColoursAndTheFont) {
  TEditorWithRuler w;
  ApplyClassicStyle(w.Editor);
  w.Ruler->UpdateFromEditor();
  // These are the classic gutter colours: navy ground and silver text.
  EXPECT_EQ(w.Ruler->Color, QColor(0, 0, 128));
  EXPECT_EQ(w.Ruler->TickColor, QColor(192, 192, 192));
  const int scale = w.Ruler->Scale;
  static_cast<TorlFreePascalLexer *>(w.Editor->lexer())
      ->SetBaseFont(QFont(QStringLiteral("DejaVu Sans Mono"), 24));
  w.Ruler->UpdateFromEditor();
  // A larger font widens the columns, so Scale must grow.
  EXPECT_GT(w.Ruler->Scale, scale);
  // The ruler goes with its editor.
  QPointer<TorlSynRsRuler> ruler = w.Ruler;
  delete w.Editor;
  // Deferred deletes are flushed first, so the guarded pointer shows whether the ruler went with
  // its editor.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(ruler.isNull());
}

TEST(Ruler, UnboundRulerIgnoresUpdates) {
  TorlSynRsRuler ruler;
  EXPECT_EQ(ruler.Scale, 800);
  EXPECT_TRUE(ruler.ShowEdge);
  ruler.UpdateFromEditor();
  EXPECT_EQ(ruler.Scale, 800);
  // With no editor bound, ColumnX gives 0.
  EXPECT_EQ(ruler.ColumnX(10), 0);
  // Without exact positions the ticks follow the scale: 8 pixels a column.
  ruler.resize(200, 21);
  ruler.LeftIndent = 10;
  const auto ticks = ruler.VisibleTicks();
  ASSERT_GT(ticks.size(), 5u);
  // LeftIndent 10 plus 5 columns at 8 pixels each gives 10 + 40 = 50.
  EXPECT_DOUBLE_EQ(ticks[5].Position, 50);
  EXPECT_TRUE(ticks[5].Labelled);
}
