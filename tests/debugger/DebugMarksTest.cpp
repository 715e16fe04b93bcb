// Breakpoint marks in a real editor: they move with their lines while the text is edited, and a
// click in the gutter toggles one.
#include "debugger/orlBreakpointList.h"
#include "debugger/orlDebugMarks.h"
#include "editing/orlEditorMarkers.h"
#include "editing/orlQScintilla.h"

#include <gtest/gtest.h>

namespace {

const char *Text = "program p;\nbegin\n  a;\n  b;\n  c;\nend.\n";

} // namespace

TEST(DebugMarks, BreakpointsFollowEditsAndMerge) {
  QsciScintilla editor;
  editor.setText(QString::fromLatin1(Text));
  TorlBreakpointList list;
  TorlDebugMarks marks(&editor, &list, "/p/p.pas");
  const int onB = list.Toggle("/p/p.pas", 4);
  const int onC = list.Toggle("/p/p.pas", 5);
  EXPECT_EQ(marks.MarkLine(onB), 4);

  // Two lines typed above: both move down by two.
  editor.setCursorPosition(1, 5);
  editor.insert("\n  x;\n  y;");
  EXPECT_EQ(list.Find(onB)->Line, 6);
  EXPECT_EQ(list.Find(onC)->Line, 7);
  EXPECT_EQ(editor.markersAtLine(5) & orlEditorMarkers::MarkerBit(orlEditorMarkers::BreakpointMarker),
            orlEditorMarkers::MarkerBit(orlEditorMarkers::BreakpointMarker));

  // The line of "b" deleted: its breakpoint and the one of "c" meet on one line, one stays.
  editor.setSelection(5, 0, 6, 0);
  editor.removeSelectedText();
  EXPECT_EQ(list.rowCount(), 1);
  EXPECT_EQ(list.Items().first().Line, 6);
  EXPECT_EQ(editor.text(5), "  c;\n");

  // A disabled breakpoint shows its own mark; the current line has its arrow.
  list.SetEnabled(list.Items().first().Id, false);
  EXPECT_TRUE(editor.markersAtLine(5) &
              orlEditorMarkers::MarkerBit(orlEditorMarkers::DisabledBreakpointMarker));
  marks.SetCurrentLine(3);
  EXPECT_TRUE(editor.markersAtLine(2) & orlEditorMarkers::MarkerBit(orlEditorMarkers::ExecutionLineMarker));
  marks.SetCurrentLine(0);
  EXPECT_FALSE(editor.markersAtLine(2) & orlEditorMarkers::MarkerBit(orlEditorMarkers::ExecutionLineMarker));
}

TEST(DebugMarks, AGutterClickTogglesAndOtherFilesKeepTheirs) {
  QsciScintilla editor;
  editor.setText(QString::fromLatin1(Text));
  TorlBreakpointList list;
  TorlDebugMarks marks(&editor, &list, "/p/p.pas");
  list.Toggle("/p/other.pas", 3);
  Q_EMIT editor.marginClicked(orlEditorMarkers::SymbolMargin, 2, Qt::NoModifier);
  ASSERT_TRUE(list.FindAt("/p/p.pas", 3));
  EXPECT_TRUE(editor.markersAtLine(2) & orlEditorMarkers::MarkerBit(orlEditorMarkers::BreakpointMarker));
  Q_EMIT editor.marginClicked(orlEditorMarkers::SymbolMargin, 2, Qt::NoModifier);
  EXPECT_FALSE(list.FindAt("/p/p.pas", 3));
  EXPECT_TRUE(list.FindAt("/p/other.pas", 3));
  EXPECT_EQ(editor.markersAtLine(2) & orlEditorMarkers::MarkerBit(orlEditorMarkers::BreakpointMarker), 0u);
}

// An editor is made before its file is loaded, and a file read again replaces the whole text: the
// breakpoints keep their lines and are marked once the text is in.
TEST(DebugMarks, MarksComeWithTheTextAndSurviveItsReplacement) {
  QsciScintilla editor;
  TorlBreakpointList list;
  const int onB = list.Toggle("/p/p.pas", 4);
  TorlDebugMarks marks(&editor, &list, "/p/p.pas");
  EXPECT_EQ(marks.MarkLine(onB), 0);
  editor.setText(QString::fromLatin1(Text));
  EXPECT_EQ(marks.MarkLine(onB), 4);

  marks.SetCurrentLine(5);
  editor.setText(QString::fromLatin1(Text) + "// read again\n");
  EXPECT_EQ(list.Find(onB)->Line, 4);
  EXPECT_EQ(marks.MarkLine(onB), 4);
  EXPECT_TRUE(editor.markersAtLine(4) & orlEditorMarkers::MarkerBit(orlEditorMarkers::ExecutionLineMarker));
  EXPECT_EQ(editor.markersAtLine(0), 0u);
}

TEST(DebugMarks, ABreakpointTheSessionCouldNotPlaceIsCrossedOutAndSaysWhy) {
  QsciScintilla editor;
  editor.setText(QString::fromLatin1(Text));
  editor.setMarginWidth(0, 30);
  editor.setMarginWidth(orlEditorMarkers::SymbolMargin, 16);
  editor.resize(400, 300);
  TorlBreakpointList list;
  TorlDebugMarks marks(&editor, &list, "/p/p.pas");
  const int id = list.Toggle("/p/p.pas", 2);
  const auto markers = [&] { return unsigned(editor.markersAtLine(1)); };
  const int lineY = int(editor.SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0L,
                                             editor.SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, 1L))) +
                    2;
  EXPECT_TRUE(marks.ToolTipAt(QPoint(37, lineY)).isEmpty());

  list.SetProblem(id, "there is no code on line 2");
  EXPECT_TRUE(markers() & orlEditorMarkers::MarkerBit(orlEditorMarkers::InvalidBreakpointMarker));
  EXPECT_FALSE(markers() & orlEditorMarkers::MarkerBit(orlEditorMarkers::BreakpointMarker));
  EXPECT_TRUE(marks.ToolTipAt(QPoint(37, lineY)).contains("no code on line 2"));
  EXPECT_TRUE(marks.ToolTipAt(QPoint(100, lineY)).isEmpty()); // in the text, not on the mark

  // The next session places it: an ordinary mark again.
  list.ResetSessionState();
  EXPECT_TRUE(markers() & orlEditorMarkers::MarkerBit(orlEditorMarkers::BreakpointMarker));
  EXPECT_FALSE(markers() & orlEditorMarkers::MarkerBit(orlEditorMarkers::InvalidBreakpointMarker));
}
