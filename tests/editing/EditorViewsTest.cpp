#include "editing/orlEditorMarkers.h"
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

namespace {
bool IsVisible(TorlSynEdit *view, int line) {
  return view->SendScintilla(QsciScintilla::SCI_GETLINEVISIBLE, long(line)) != 0;
}
} // namespace

// Folds come from the highlighter as the text is shown; a collapsed fold is the view's own, stays
// through a save (which may trim the text), and View > Fold All acts on the view given.
TEST(EditorViews, FoldsBelongToTheirViewAndSurviveASave) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("f.pas"));
  WriteTestFile(file, "program F;\n"
                      "procedure A;\n"
                      "begin\n"
                      "  if x then\n"
                      "  begin  \n"
                      "    y;\n"
                      "  end;\n"
                      "end;\n"
                      "begin\n"
                      "end.\n");
  TqvCodeEditorFrame frame;
  frame.resize(600, 400);
  frame.show();
  frame.LoadFromFile(file);
  TorlSynEdit *first = frame.Editor;
  ASSERT_TRUE(first->CodeFolding());
  EXPECT_GT(first->marginWidth(orlEditorMarkers::FoldMargin), 0);

  first->CollapseFolds({1, 6}); // 6 heads no fold: passed over
  EXPECT_EQ(first->CollapsedFolds(), QList<int>({1}));
  EXPECT_FALSE(IsVisible(first, 5));
  EXPECT_TRUE(IsVisible(first, 8));

  frame.Split(Qt::Vertical);
  TorlSynEdit *second = frame.Views().last();
  EXPECT_TRUE(second->CodeFolding());
  EXPECT_TRUE(IsVisible(second, 5));
  EXPECT_TRUE(second->CollapsedFolds().isEmpty());
  second->FoldAll(true);
  EXPECT_EQ(second->CollapsedFolds(), QList<int>({1, 8}));
  EXPECT_EQ(first->CollapsedFolds(), QList<int>({1}));
  second->FoldAll(false);
  EXPECT_TRUE(second->CollapsedFolds().isEmpty());
  frame.Unsplit();

  TorlEditorPreferences p;
  p.TrimTrailingBlanksOnSave = true;
  frame.ApplyPreferences(p);
  frame.Save();
  EXPECT_FALSE(ReadTestFile(file).contains("begin  \n"));
  EXPECT_EQ(first->CollapsedFolds(), QList<int>({1}));
  EXPECT_FALSE(IsVisible(first, 5));

  // Without the highlighter there is no fold margin, and nothing stays hidden.
  frame.SetPascalHighlighting(false);
  EXPECT_FALSE(first->CodeFolding());
  EXPECT_TRUE(IsVisible(first, 5));
}

// Each margin shows what the marker table gives it: numbers in the first, every mark once in the
// symbol margin, fold boxes only in the fold margin; also with a gradient gutter, which repaints the
// symbol margin in a colour of its own.
TEST(EditorViews, TheGutterShowsNumbersAndEachMarkOnce) {
  using namespace orlEditorMarkers;
  TorlSynEdit editor;
  editor.SetCodeFolding(true);
  for (const QColor &end : {QColor(Qt::white), QColor(Qt::darkBlue)}) {
    editor.SetGutterColors(Qt::white, end, Qt::black);
    auto margin = [&editor](int message, int m) { return editor.SendScintilla(message, m); };
    EXPECT_EQ(margin(QsciScintilla::SCI_GETMARGINTYPEN, LineNumberMargin), QsciScintilla::SC_MARGIN_NUMBER);
    EXPECT_EQ(margin(QsciScintilla::SCI_GETMARGINMASKN, LineNumberMargin), 0);
    EXPECT_EQ(margin(QsciScintilla::SCI_GETMARGINMASKN, SymbolMargin), long(SymbolMarginMask));
    EXPECT_EQ(margin(QsciScintilla::SCI_GETMARGINWIDTHN, SymbolMargin), 16);
    EXPECT_EQ(unsigned(margin(QsciScintilla::SCI_GETMARGINMASKN, FoldMargin)), FoldMarginMask);
    EXPECT_GT(margin(QsciScintilla::SCI_GETMARGINWIDTHN, FoldMargin), 0);
  }
}
