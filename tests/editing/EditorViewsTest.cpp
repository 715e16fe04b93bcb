#include "editing/qvCodeEditorFrame.h"
#include "support/TestFiles.h"

#include <Qsci/qscicommandset.h>
#include <QFocusEvent>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {
void Type(TorlSynEdit *view, const char *text) {
  view->SendScintilla(QsciScintilla::SCI_REPLACESEL, 0UL, text);
}
} // namespace

TEST(EditorViews, ASplitShowsOneTextWithTwoCaretsAndCommandsFollowTheFocus) {
  TqvCodeEditorFrame frame;
  frame.resize(600, 400);
  frame.show();
  frame.SetContent(QStringLiteral("begin\n  x;\nend.\n"));
  TorlSynEdit *first = frame.Editor;
  first->SendScintilla(QsciScintilla::SCI_GOTOPOS, 0L);
  frame.Split(Qt::Horizontal);
  ASSERT_TRUE(frame.IsSplit());
  ASSERT_EQ(frame.Views().size(), 2);
  TorlSynEdit *second = frame.Views().last();
  EXPECT_EQ(frame.Editor, second);

  // One text: typed in the second view, it is in the first.
  second->SendScintilla(QsciScintilla::SCI_GOTOPOS, second->SendScintilla(QsciScintilla::SCI_GETLENGTH));
  Type(second, "{ tail }");
  EXPECT_TRUE(first->FullText().endsWith(QStringLiteral("{ tail }")));
  EXPECT_TRUE(frame.Modified());
  // Each its own caret; the frame's commands use the view that has the focus.
  EXPECT_EQ(first->CaretPosition(), 0);
  QFocusEvent focusIn(QEvent::FocusIn, Qt::MouseFocusReason);
  QApplication::sendEvent(first, &focusIn);
  EXPECT_EQ(frame.Editor, first);
  EXPECT_TRUE(frame.GotoMatchingBracket()); // begin -> end, in the first view only
  EXPECT_EQ(first->CaretPosition(), first->FullText().indexOf(QStringLiteral("end.")));
  EXPECT_NE(second->CaretPosition(), first->CaretPosition());
  // One undo history.
  frame.Undo();
  EXPECT_FALSE(second->FullText().contains(QStringLiteral("tail")));

  frame.Unsplit();
  EXPECT_FALSE(frame.IsSplit());
  EXPECT_EQ(frame.Editor, first);
  EXPECT_EQ(frame.Views().size(), 1);
}

TEST(EditorViews, PreferencesReachBothViewsAndTrimmingOnSaveIsOptional) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("a.pas"));
  WriteTestFile(file, "x := 1;  \r\ny;\t\r\n");
  TqvCodeEditorFrame frame;
  frame.LoadFromFile(file);
  frame.Split(Qt::Vertical);
  TorlEditorPreferences p;
  p.TabWidth = 7;
  p.ShowBlanks = true;
  frame.ApplyPreferences(p);
  for (TorlSynEdit *view : frame.Views()) {
    EXPECT_EQ(view->tabWidth(), 7);
    EXPECT_EQ(view->whitespaceVisibility(), QsciScintilla::WsVisible);
  }
  // Off by default: an edit elsewhere leaves the blanks of other lines alone.
  frame.Editor->SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
  Type(frame.Editor, "z;");
  frame.Save();
  EXPECT_EQ(ReadTestFile(file), QByteArray("x := 1;  \r\ny;\t\r\nz;"));
  p.TrimTrailingBlanksOnSave = true;
  frame.ApplyPreferences(p);
  Type(frame.Editor, "  ");
  frame.Save();
  EXPECT_EQ(ReadTestFile(file), QByteArray("x := 1;\r\ny;\r\nz;"));
}

TEST(EditorViews, TheMatchingKeyIsFreeInTheEditorControl) {
  TorlSynEdit editor;
  const int key = (Qt::CTRL | Qt::SHIFT | Qt::Key_B).toCombined();
  EXPECT_EQ(editor.standardCommands()->boundTo(key), nullptr);
  // The key first thought of is the control's own.
  EXPECT_NE(editor.standardCommands()->boundTo((Qt::CTRL | Qt::Key_BracketRight).toCombined()), nullptr);
}
