#include "editing/qvCodeEditorFrame.h"
#include "editing/zphFindDialog.h"
#include "editing/zphReplaceDialog.h"
#include "ui/zphControls.h"
#include "ui/zphHeadless.h"

#include <QApplication>
#include <QTimer>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

namespace {

class FindReplace : public ::testing::Test {
protected:
  TqvCodeEditorFrame Frame;
  // The dialogs are really shown and answered by the test.
  bool WasHeadless = IsHeadless();
  void SetUp() override { SetHeadless(false); }
  void TearDown() override { SetHeadless(WasHeadless); }
  TorlSynEdit *Ed() const { return Frame.Editor; }
  QString Text() const { return Ed()->text(); }
  // Selection as (start, end) in characters of the text, and the caret.
  qsizetype SelStart() const { return Ed()->Utf16Index(Ed()->SelectionStartPosition()); }
  qsizetype SelEnd() const { return Ed()->Utf16Index(Ed()->SelectionEndPosition()); }
  qsizetype Caret() const { return Ed()->Utf16Index(Ed()->CaretPosition()); }
  void SetCaret(qsizetype at) {
    const int b = Ed()->BytePosition(at);
    Ed()->SetSelectionPositions(b, b);
  }
  void Select(qsizetype from, qsizetype to) {
    Ed()->SetSelectionPositions(Ed()->BytePosition(from), Ed()->BytePosition(to));
  }
  void Search(const char *text) { Frame.SearchText = QString::fromUtf8(text); }
};

TEST_F(FindReplace, ForwardAndBackwardWrapAroundAndSaySo) {
  Frame.SetContent(QStringLiteral("x ab ab x"));
  Search("ab");
  SetCaret(3);
  ASSERT_TRUE(Frame.FindNext());
  EXPECT_EQ(SelStart(), 5);
  EXPECT_EQ(Caret(), 7); // caret at the end going forwards
  EXPECT_EQ(Frame.StatusText(), QString());
  ASSERT_TRUE(Frame.FindNext()); // past the last match: from the start again
  EXPECT_EQ(SelStart(), 2);
  EXPECT_TRUE(Frame.StatusText().contains("continued from the start")) << Frame.StatusText().toStdString();

  ASSERT_TRUE(Frame.FindPrevious());
  EXPECT_EQ(Caret(), 2); // the same match, the caret at its start going backwards
  ASSERT_TRUE(Frame.FindPrevious());
  EXPECT_EQ(SelStart(), 5);
  EXPECT_TRUE(Frame.StatusText().contains("continued from the end")) << Frame.StatusText().toStdString();
  ASSERT_TRUE(Frame.FindPrevious());
  EXPECT_EQ(SelStart(), 2);
  EXPECT_EQ(Frame.StatusText(), QString());

  Search("zz");
  EXPECT_FALSE(Frame.FindNext()); // nowhere: the selection collapses where it ends
  EXPECT_EQ(Caret(), 4);
  EXPECT_EQ(SelStart(), SelEnd());
  EXPECT_EQ(Frame.StatusText(), QStringLiteral("\"zz\" was not found."));
}

TEST_F(FindReplace, OptionsAndMultiByteText) {
  Frame.SetContent(QStringLiteral("Grüße grüße_x GRÜSSE grüße"));
  Search("grüße");
  SetCaret(0);
  Frame.SearchMatchCase = true;
  ASSERT_TRUE(Frame.FindNext());
  EXPECT_EQ(SelStart(), 6);
  EXPECT_EQ(Ed()->selectedText(), QStringLiteral("grüße"));
  Frame.SearchWholeWord = true;
  ASSERT_TRUE(Frame.FindNext()); // skips grüße_x
  EXPECT_EQ(SelStart(), 21);
  Frame.SetRegexSearch(true);
  Frame.SearchMatchCase = false;
  Frame.SearchWholeWord = false;
  Search("gr.(ss|ß)e");
  SetCaret(8);
  ASSERT_TRUE(Frame.FindNext());
  EXPECT_EQ(Ed()->selectedText(), QStringLiteral("GRÜSSE"));
  Search("");
  EXPECT_FALSE(Frame.FindNext()); // an empty text finds nothing
}

TEST_F(FindReplace, ReplaceAllRunsFromSelectionToEnd) {
  Frame.SetContent(QStringLiteral("a x\nb x\nc x\nd x"));
  Search("x");
  Frame.ReplaceText = QStringLiteral("yy");
  Frame.ReplaceAll = true;
  Select(4, 6); // "b " on the second line
  ASSERT_TRUE(Frame.DoSearch(false, true));
  EXPECT_EQ(Text(), QStringLiteral("a x\nb yy\nc yy\nd yy"));
  // The caret stands behind the last replacement: the next find wraps round to the one "x" left.
  ASSERT_TRUE(Frame.FindNext());
  int fromLine = -1, fromColumn = -1, toLine = -1, toColumn = -1;
  Ed()->getSelection(&fromLine, &fromColumn, &toLine, &toColumn);
  EXPECT_EQ(fromLine, 0);
  EXPECT_EQ(fromColumn, 2);
  Ed()->undo(); // all in one step
  EXPECT_EQ(Text(), QStringLiteral("a x\nb x\nc x\nd x"));
}

TEST_F(FindReplace, ReplaceInsideSelectionOnly) {
  Frame.SetContent(QStringLiteral("xx foo yy foo foo"));
  Search("foo");
  Frame.ReplaceText = QStringLiteral("bar");
  Select(0, 8); // holds the first foo
  ASSERT_TRUE(Frame.DoSearch(false, true));
  EXPECT_EQ(Text(), QStringLiteral("xx bar yy foo foo"));
  ASSERT_TRUE(Frame.FindNext());
  EXPECT_EQ(SelStart(), 10);
  Select(6, 9); // " yy": no match inside
  EXPECT_FALSE(Frame.DoSearch(false, true));
  EXPECT_EQ(Text(), QStringLiteral("xx bar yy foo foo"));
  ASSERT_TRUE(Frame.FindNext());
  EXPECT_EQ(SelStart(), 10);
}

// Answers the modal dialogs that the frame shows, one handler per showing.
class DialogScript : public QObject {
public:
  std::deque<std::function<void(QDialog *)>> Steps;
  void Start() { Poll(); }

private:
  void Poll() {
    QTimer::singleShot(10, this, [this]() {
      auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
      if (dialog && !Steps.empty() && dialog->isVisible()) {
        auto step = Steps.front();
        Steps.pop_front();
        step(dialog);
      }
      if (!Steps.empty()) Poll();
    });
  }
};

TEST_F(FindReplace, FindDialogProposalsAndRegexPersistence) {
  Frame.SetContent(QStringLiteral("uses SysUtils;\n\nabc a.c"));
  DialogScript script;
  QString proposed;
  // A word at the caret, then a selection, then an empty line with no earlier search.
  Ed()->setCursorPosition(0, 7);
  script.Steps.push_back([&proposed](QDialog *d) {
    proposed = static_cast<TZephrinFindDialog *>(d)->FindText();
    d->reject();
  });
  script.Start();
  Frame.ShowFindDialog();
  EXPECT_EQ(proposed, QStringLiteral("SysUtils"));
  EXPECT_TRUE(Frame.SearchText.isEmpty()); // cancelled: nothing kept

  Ed()->setSelection(0, 0, 0, 3);
  script.Steps.push_back([&proposed](QDialog *d) {
    proposed = static_cast<TZephrinFindDialog *>(d)->FindText();
    d->reject();
  });
  script.Start();
  Frame.ShowFindDialog();
  EXPECT_EQ(proposed, QStringLiteral("use"));

  Ed()->setCursorPosition(1, 0);
  script.Steps.push_back([&proposed](QDialog *d) {
    auto *find = static_cast<TZephrinFindDialog *>(d);
    proposed = find->FindText();
    find->FindTextEdit->setText(QStringLiteral("a.c"));
    find->RegularExpressionsBox->setChecked(true);
    find->FindNextButton->click();
  });
  script.Start();
  Frame.ShowFindDialog();
  EXPECT_EQ(proposed, QString());
  EXPECT_TRUE(Frame.UsesRegexSearch());
  EXPECT_EQ(Ed()->selectedText(), QStringLiteral("abc"));
  ASSERT_TRUE(Frame.FindNext()); // F3 keeps the regular expression
  EXPECT_EQ(Ed()->selectedText(), QStringLiteral("a.c"));
}

TEST_F(FindReplace, ReplaceDialogPasses) {
  Frame.SetContent(QStringLiteral("one two two two"));
  Frame.SetRegexSearch(true);
  Ed()->setCursorPosition(0, 0);
  DialogScript script;
  // Cancelled at once: nothing changes, not even the engine.
  script.Steps.push_back([](QDialog *d) { static_cast<TZephrinReplaceDialog *>(d)->CancelButton->click(); });
  script.Start();
  Frame.ShowReplaceDialog();
  EXPECT_TRUE(Frame.UsesRegexSearch());

  // First "Replace" with nothing selected only finds; the second replaces and finds the next;
  // then "Replace All" replaces the rest.
  QString afterFirst, afterSecond;
  script.Steps.push_back([](QDialog *d) {
    auto *r = static_cast<TZephrinReplaceDialog *>(d);
    EXPECT_TRUE(r->ReplaceText().isEmpty());
    r->FindTextEdit->setText(QStringLiteral("two"));
    r->ReplaceTextEdit->setText(QStringLiteral("2"));
    r->ReplaceButton->click();
  });
  script.Steps.push_back([this, &afterFirst](QDialog *d) {
    afterFirst = Text();
    static_cast<TZephrinReplaceDialog *>(d)->ReplaceButton->click();
  });
  script.Steps.push_back([this, &afterSecond](QDialog *d) {
    afterSecond = Text();
    auto *r = static_cast<TZephrinReplaceDialog *>(d);
    EXPECT_EQ(r->ReplaceText(), QStringLiteral("2")); // kept between passes
    r->ReplaceAllButton->click();
  });
  script.Steps.push_back([](QDialog *d) { d->reject(); });
  script.Start();
  Frame.ShowReplaceDialog();
  EXPECT_EQ(afterFirst, QStringLiteral("one two two two"));
  EXPECT_EQ(afterSecond, QStringLiteral("one 2 two two"));
  EXPECT_EQ(Text(), QStringLiteral("one 2 2 2"));
  EXPECT_FALSE(Frame.UsesRegexSearch()); // a replace pass searches plainly
  EXPECT_TRUE(Frame.ReplaceAll);
}

TEST(FindDialogs, Layout) {
  TZephrinFindDialog find(nullptr);
  EXPECT_EQ(find.windowTitle(), QStringLiteral("Find"));
  EXPECT_EQ(find.CancelButton->geometry(), QRect(305, 128, 96, 24));
  EXPECT_EQ(find.FindNextButton->geometry(), QRect(201, 128, 96, 24));
  EXPECT_EQ(find.height(), 128 + 24 + 48);
  EXPECT_EQ(find.width(), 425 + 12);
  TZephrinReplaceDialog replace(nullptr);
  EXPECT_EQ(replace.ReplaceAllButton->geometry(), QRect(201, 150, 96, 24));
  EXPECT_EQ(replace.ReplaceButton->geometry(), QRect(97, 150, 96, 24));
  EXPECT_FALSE(replace.ReplaceAllChosen());
}

} // namespace
