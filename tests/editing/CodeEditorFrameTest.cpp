/*
 * Tests the code editor frame inside an editors container. Files load and save in their own
 * encoding, and an unchanged save gives back the same bytes. A save that would lose data is
 * refused: an unencodable character, a locked or cut file, a file too large to load, or a failed
 * write. Read-only files open locked, with an information bar and an Unlock step. Further tests
 * cover comment toggling, GUID insertion, template expansion, key bindings that raise signals,
 * caret reports, styles with font and gutter sizing, the bottom tabs, the history box, undo
 * grouping and bookmarks. Each test gets a new frame added to the container; the helpers take
 * 1-based positions and pass Scintilla 0-based ones.
 */
#include "core/orlException.h"
#include "core/orlSettings.h"
#include "editing/orlDiffView.h"
#include "editing/orlEditorsFrame.h"
#include "editing/orlFreePascalLexer.h"
#include "editing/orlSynCodeEditorStylesPas.h"
#include "editing/qvCodeEditorFrame.h"
#include "dialogs/DialogTestSupport.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

// In-memory settings keyed "section/key"; ApplyStyle reads the editor font name and size from
// them.
class TMemorySettings : public TorlSettings {
public:
  QHash<QString, QString> Values;
  void Load() override {}
  void Save() override {}
  QString ReadString(const QString &section, const QString &key, const QString &def) const override {
    return Values.value(section + u'/' + key, def);
  }
  void WriteString(const QString &section, const QString &key, const QString &value) override {
    Values[section + u'/' + key] = value;
  }
};

// Creates a fresh frame for each test and registers it with the container.
class CodeEditorFrame : public ::testing::Test {
protected:
  QTemporaryDir Dir;
  TorlEditorsFrame Container;
  TqvCodeEditorFrame *Frame = nullptr;

  void SetUp() override {
    Frame = new TqvCodeEditorFrame(&Container);
    Container.AddEditor(Frame);
    // Image 1 is the tab image the tests expect while the file is unmodified; an edit switches it
    // to 2.
    Frame->SetImageIndex(1);
  }
  QString Path(const char *name) const { return Dir.filePath(QString::fromUtf8(name)); }
  TorlSynEdit *Ed() const { return Frame->Editor; }
  // Selects between two (1-based line, 1-based column) points.
  void Select(int line1, int col1, int line2, int col2) {
    // Subtracts one from each value, so Select(3, 5, 6, 1) becomes Scintilla's (2, 4, 5, 0).
    Ed()->setSelection(line1 - 1, col1 - 1, line2 - 1, col2 - 1);
  }
  QString Text() const { return Ed()->text(); }
};

TEST_F(CodeEditorFrame, LatinOneFileIsSavedInLatinOneOrNotAtAll) {
  // 0xE9 is é in a single-byte encoding, so the file is read as Ansi; the mixed CR LF and LF line
  // ends survive the save.
  WriteTestFile(Path("a.pas"), "x := 'caf\xe9';\r\ny;\n");
  Frame->LoadFromFile(Path("a.pas"));
  EXPECT_EQ(Text(), QStringLiteral("x := 'café';\r\ny;\n"));
  EXPECT_FALSE(Frame->Modified()); // loading is no edit
  EXPECT_EQ(Frame->TabImage(), 1);
  EXPECT_EQ(Frame->TabCaption(), QStringLiteral("a"));
  EXPECT_EQ(Frame->Encoding(), TorlTextEncoding::Ansi);
  Ed()->insertAt(QStringLiteral("\u00FC\u20AC"), 1, 0);
  Frame->Save();
  EXPECT_EQ(ReadTestFile(Path("a.pas")), QByteArray("x := 'caf\xe9';\r\n\xfc\x80y;\n"));

  // A character Windows-1252 cannot hold: refused with a message, nothing written, edits kept.
  Ed()->insertAt(QStringLiteral("\u0105"), 0, 0);
  // ą is refused, and the message quotes the character and its 1-based line.
  try {
    Frame->Save();
    ADD_FAILURE() << "no error";
  } catch (const EFileError &e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral("\"\u0105\" on line 1"))) << e.Message().toStdString();
  }
  EXPECT_EQ(ReadTestFile(Path("a.pas")), QByteArray("x := 'caf\xe9';\r\n\xfc\x80y;\n"));
  // The failed save keeps the frame marked modified, so the edit is not lost.
  EXPECT_TRUE(Frame->Modified());
}

TEST_F(CodeEditorFrame, Utf16FileKeepsItsEncodingAndEditsMarkModified) {
  // Puts the FF FE mark before the QString's own 16-bit code units.
  const auto utf16 = [](const QString &text) {
    return QByteArray("\xff\xfe") + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
  };
  WriteTestFile(Path("w.pas"), utf16(QStringLiteral("begin\nend.\n")));
  Frame->LoadFromFile(Path("w.pas"));
  EXPECT_EQ(Text(), QStringLiteral("begin\nend.\n"));
  Ed()->setCursorPosition(0, 0);
  // Typing marks the frame modified and switches the tab to image 2; SaveAs clears both and moves
  // the hint to the new path.
  QTest::keyClicks(Ed(), "x");
  EXPECT_TRUE(Frame->Modified());
  EXPECT_EQ(Frame->TabImage(), 2);
  Frame->SaveAs(Path("out.pas"));
  EXPECT_FALSE(Frame->Modified());
  EXPECT_EQ(Frame->TabImage(), 1);
  EXPECT_EQ(Frame->TabHint(), Path("out.pas"));
  EXPECT_EQ(ReadTestFile(Path("out.pas")), utf16(QStringLiteral("xbegin\nend.\n")));
}

TEST_F(CodeEditorFrame, UnchangedSaveWritesTheFileBackByteForByte) {
  // The cases are UTF-8 with a BOM, mixed line ends, big-endian UTF-16, a doubled FF FE where only
  // the first is a mark, a NUL byte and an empty file.
  const QByteArray cases[] = {
      QByteArray("\xef\xbb\xbfunit \xc3\xa4;\r\n"),
      QByteArray("a\nb\r\nc\rd\n"), // mixed line ends stay mixed
      QByteArray("\xfe\xff\x00\x61\x00\x0d\x00\x0a", 8),
      QByteArray("\xff\xfe\xff\xfe\x61\x00", 6), // a second mark is text
      QByteArray("x\0y\n", 4),                   // a NUL byte does not cut the text short
      QByteArray(),
  };
  for (const QByteArray &bytes : cases) {
    WriteTestFile(Path("r.pas"), bytes);
    Frame->LoadFromFile(Path("r.pas"));
    EXPECT_FALSE(Frame->Modified());
    // A file opened read-only (the NUL byte) is not written at all.
    if (Frame->ContentLocked())
      EXPECT_THROW(Frame->Save(), EFileError);
    else
      Frame->Save();
    // On failure, the message shows the case in hex.
    EXPECT_EQ(ReadTestFile(Path("r.pas")), bytes) << bytes.toHex().toStdString();
  }
}

// Turns headless mode off so confirmation boxes appear and AnswerConfirm can answer them; TearDown
// turns it back on for later tests.
class CodeEditorFrameBoxes : public CodeEditorFrame {
protected:
  void SetUp() override {
    CodeEditorFrame::SetUp();
    SetHeadless(false);
  }
  void TearDown() override { SetHeadless(true); }
};

// A mixed or binary file opens read-only with the reason in the bar; Unlock warns what saving does
// and unlocks the editor only (the file's permissions stay), and a save then keeps every byte not
// edited.
TEST_F(CodeEditorFrameBoxes, FilesThatCannotBeKeptOpenReadOnlyAndUnlockWarns) {
  const struct {
    const char *Name;
    QByteArray Bytes;
    const char *Reason;
  } cases[] = {
      {"mixed.txt", QByteArray("UTF-8: caf\xc3\xa9\nLatin-1: caf\xe9\n"), "mixes encodings"},
      {"binary.bin", QByteArray("MZ\x90\0\x03\xff\n", 7), "binary"},
  };
  for (const auto &c : cases) {
    const QString path = Path(c.Name);
    WriteTestFile(path, c.Bytes);
    // The permissions are taken before loading, so the test can prove that Unlock changes only the
    // editor.
    const QFileDevice::Permissions permissions = QFile::permissions(path);
    Frame->LoadFromFile(path);
    EXPECT_TRUE(Ed()->isReadOnly()) << c.Name;
    ASSERT_NE(Frame->InformationBar(), nullptr);
    EXPECT_TRUE(Frame->InformationBar()->TextLabel->text().contains(c.Reason))
        << Frame->InformationBar()->TextLabel->text().toStdString();

    QString warning;
    // Declining leaves the editor locked and captures the warning text.
    AnswerConfirm(false, &warning);
    Frame->Unlock();
    EXPECT_TRUE(Ed()->isReadOnly());
    EXPECT_TRUE(warning.contains("Saving")) << warning.toStdString();
    AnswerConfirm(true);
    Frame->Unlock();
    EXPECT_FALSE(Ed()->isReadOnly()) << c.Name;
    EXPECT_EQ(Frame->InformationBar(), nullptr);
    EXPECT_EQ(QFile::permissions(path), permissions);

    Ed()->insertAt(QStringLiteral("!"), 0, 0);
    Frame->Save();
    // The saved file is "!" followed by the original bytes, so the invalid or mixed bytes pass
    // through unchanged.
    EXPECT_EQ(ReadTestFile(path), "!" + c.Bytes) << c.Name;
  }
}

// A line past the limit is shown cut with a note and the file opens read-only for good: saving the
// cut text would cut the file.
TEST_F(CodeEditorFrame, VeryLongLineIsShownCutAndTheFileLocked) {
  // A single comment line of more than 3 MiB.
  QByteArray bytes = "program long;\n{" + QByteArray(3 * 1024 * 1024, 'x') + "}\nbegin end.\n";
  WriteTestFile(Path("long.pas"), bytes);
  Frame->LoadFromFile(Path("long.pas"));
  EXPECT_TRUE(Ed()->isReadOnly());
  EXPECT_LT(Ed()->SendScintilla(QsciScintilla::SCI_LINELENGTH, 1), 2 * MaxEditorLineLength);
  EXPECT_TRUE(Ed()->LineText(1).contains(QStringLiteral("line cut here")));
  // The line after the cut is intact.
  EXPECT_EQ(Ed()->LineText(2), QStringLiteral("begin end."));
  ASSERT_NE(Frame->InformationBar(), nullptr);
  EXPECT_TRUE(Frame->InformationBar()->Actions().isEmpty()); // no Unlock
  // The save is refused and the file keeps every byte.
  EXPECT_THROW(Frame->Save(), EFileError);
  EXPECT_EQ(ReadTestFile(Path("long.pas")), bytes);
}

TEST_F(CodeEditorFrame, MissingFileOnlyTakesTheName) {
  // The text here must survive loading a file that is missing or refused.
  Frame->SetContent(QStringLiteral("keep"));
  EXPECT_TRUE(Frame->Modified()); // SetContent counts as an edit
  Frame->LoadFromFile(Path("none.pas"));
  EXPECT_EQ(Frame->FileName(), Path("none.pas"));
  EXPECT_EQ(Text(), QStringLiteral("keep"));

  // A file too large to hold whole is refused with its name rather than shown in part.
  QFile huge(Path("huge.pas"));
  ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
  ASSERT_TRUE(huge.resize(qint64(600) * 1024 * 1024)); // sparse: no disk space taken
  huge.close();
  // A 600 MiB file is refused, and the message carries its path.
  try {
    Frame->LoadFromFile(Path("huge.pas"));
    ADD_FAILURE() << "no error";
  } catch (const EFileError &e) {
    EXPECT_TRUE(e.Message().contains(Path("huge.pas"))) << e.Message().toStdString();
  }
  EXPECT_EQ(Text(), QStringLiteral("keep"));
  // The tab keeps the name, but saving would put this text in place of the file: refused.
  EXPECT_THROW(Frame->Save(), EFileError);
  EXPECT_EQ(QFileInfo(Path("huge.pas")).size(), qint64(600) * 1024 * 1024);
  // SaveAs to another name is allowed and writes the kept text.
  Frame->SaveAs(Path("elsewhere.pas"));
  EXPECT_EQ(ReadTestFile(Path("elsewhere.pas")), QByteArray("keep"));
}

TEST_F(CodeEditorFrame, FailedSaveKeepsOldFileAndModifiedFlag) {
  const QByteArray old = "program old;\n";
  WriteTestFile(Path("big.pas"), old);
  Frame->LoadFromFile(Path("big.pas"));
  // 64 KiB of text, far past the 4096-byte limit set below.
  Frame->SetContent(QString(64 * 1024, u'x'));
  // Files may not grow past 4 KiB while saving: the write fails half way, also for root.
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  // Passing the size limit raises SIGXFSZ, which would otherwise end the process; with the signal
  // ignored, the write fails with an error instead.
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &small);
  EXPECT_THROW(Frame->Save(), EFileError);
  // The limit and the handler are restored right after the save, before the file is read back.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);
  // The old content is still whole.
  EXPECT_EQ(ReadTestFile(Path("big.pas")), old);
  EXPECT_TRUE(Frame->Modified());
}

TEST_F(CodeEditorFrame, ReadOnlyFileLocksEditorUntilUnlocked) {
  WriteTestFile(Path("ro.pas"), "begin end.");
  // Only the owner's read permission remains.
  QFile::setPermissions(Path("ro.pas"), QFileDevice::ReadOwner);
  Frame->LoadFromFile(Path("ro.pas"));
  EXPECT_EQ(Text(), QStringLiteral("begin end."));
  EXPECT_TRUE(Ed()->isReadOnly());
  ASSERT_NE(Frame->InformationBar(), nullptr);
  Frame->Unlock();
  EXPECT_FALSE(Ed()->isReadOnly());
  EXPECT_EQ(Frame->InformationBar(), nullptr);
}

TEST_F(CodeEditorFrame, CommentSelectedLines) {
  Frame->SetContent(QStringLiteral("l1\nl2\nline3\nl4\n  //l5\nl6\nl7"));
  Select(3, 5, 6, 1); // ends in column 1 of line 6: line 6 stays
  Frame->CommentSelectedLines();
  EXPECT_EQ(Text(), QStringLiteral("l1\nl2\n//line3\n//l4\n  l5\nl6\nl7"));
  // Undoing once restores every line, so the toggle is a single undo step.
  Ed()->undo(); // one step
  EXPECT_EQ(Text(), QStringLiteral("l1\nl2\nline3\nl4\n  //l5\nl6\nl7"));
  Ed()->setCursorPosition(6, 1); // no selection: the caret's line
  Frame->CommentSelectedLines();
  EXPECT_EQ(Text(), QStringLiteral("l1\nl2\nline3\nl4\n  //l5\nl6\n//l7"));
}

TEST_F(CodeEditorFrame, CommentSelectedTextTable) {
  // A selection wrapped in braces loses them; otherwise it gets wrapped, even when it already
  // holds an unmatched brace. The new selection covers the result.
  const struct {
    const char *Line, *Selected, *After, *NowSelected;
  } cases[] = {
      {"a {abc} b", "{abc}", "a abc b", "abc"},
      {"a {abc b", "{abc", "a {{abc} b", "{{abc}"},
      {"a abc} b", "abc}", "a {abc}} b", "{abc}}"},
      {"a \xc3\xa4\xc3\xb6 b", "\xc3\xa4\xc3\xb6", "a {\xc3\xa4\xc3\xb6} b", "{\xc3\xa4\xc3\xb6}"},
  };
  for (const auto &c : cases) {
    const QString line = QString::fromUtf8(c.Line);
    Frame->SetContent(line);
    const int col = int(line.indexOf(QString::fromUtf8(c.Selected)));
    Ed()->setSelection(0, col, 0, col + int(QString::fromUtf8(c.Selected).size()));
    Frame->CommentSelectedText();
    EXPECT_EQ(Text(), QString::fromUtf8(c.After)) << c.Line;
    EXPECT_EQ(Ed()->selectedText(), QString::fromUtf8(c.NowSelected)) << c.Line;
  }
}

TEST_F(CodeEditorFrame, CommentSelectedTextWithoutOrWithColumnSelection) {
  Frame->SetContent(QStringLiteral("ab\ncd"));
  Ed()->setCursorPosition(1, 1);
  // The 0-based caret (1, 1) sits on "cd".
  Frame->CommentSelectedText(); // no selection: toggles the caret's line
  EXPECT_EQ(Text(), QStringLiteral("ab\n//cd"));
  Ed()->SendScintilla(QsciScintilla::SCI_SETSELECTIONMODE, QsciScintilla::SC_SEL_RECTANGLE);
  // Anchor 0 and caret 5 give a rectangle that spans both lines; the command leaves the text as it
  // was.
  Ed()->SendScintilla(QsciScintilla::SCI_SETRECTANGULARSELECTIONANCHOR, 0L);
  Ed()->SendScintilla(QsciScintilla::SCI_SETRECTANGULARSELECTIONCARET, 5L);
  ASSERT_TRUE(Ed()->IsRectangularSelection());
  Frame->CommentSelectedText();
  EXPECT_EQ(Text(), QStringLiteral("ab\n//cd"));
}

TEST_F(CodeEditorFrame, InsertGuidReplacesSelection) {
  Frame->SetContent(QStringLiteral("IFoo = interface X end;"));
  // Positions 16 to 18 cover the blank and the X; the regex expects ['{...}'] with upper-case hex
  // in their place.
  Ed()->setSelection(0, 16, 0, 18); // " X"
  Frame->InsertGUID();
  static const QRegularExpression re(QStringLiteral(
      R"(^IFoo = interface\['\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\}'\] end;$)"));
  EXPECT_TRUE(re.match(Text()).hasMatch()) << Text().toStdString();
}

TEST_F(CodeEditorFrame, CtrlJExpandsTemplate) {
  Frame->SetContent(QStringLiteral("begin\n  ifb\nend."));
  // Column 5 is just past "ifb" in "  ifb".
  Ed()->setCursorPosition(1, 5);
  QTest::keyClick(Ed(), Qt::Key_J, Qt::ControlModifier);
  EXPECT_EQ(Text(), QStringLiteral("begin\n  if  then\n  begin\n\n  end;\nend."));
  int line = 0, index = 0;
  Ed()->getCursorPosition(&line, &index);
  // The caret lands between "if " and " then", where the condition goes.
  EXPECT_EQ(line, 1);
  EXPECT_EQ(index, 5);
  Ed()->undo(); // a single step back to the token
  EXPECT_EQ(Text(), QStringLiteral("begin\n  ifb\nend."));

  Ed()->setCursorPosition(1, 5);
  // A read-only editor expands nothing.
  Ed()->setReadOnly(true);
  QTest::keyClick(Ed(), Qt::Key_J, Qt::ControlModifier);
  EXPECT_EQ(Text(), QStringLiteral("begin\n  ifb\nend."));
}

TEST_F(CodeEditorFrame, CtrlEnterAndCtrlF1RaiseEvents) {
  QSignalSpy open(Frame, &TorlSynCodeEditorFrame::OnOpenFileAtCursor);
  QSignalSpy search(Frame, &TorlSynCodeEditorFrame::OnSearchWordAtCursor);
  // Ctrl+Return and Ctrl+Shift+Enter both ask to open the file at the cursor. Plain Return does
  // not, and Ctrl+F1 asks for a word search.
  QTest::keyClick(Ed(), Qt::Key_Return, Qt::ControlModifier);
  QTest::keyClick(Ed(), Qt::Key_Enter, Qt::ControlModifier | Qt::ShiftModifier);
  QTest::keyClick(Ed(), Qt::Key_Return);
  QTest::keyClick(Ed(), Qt::Key_F1, Qt::ControlModifier);
  EXPECT_EQ(open.count(), 2);
  EXPECT_EQ(search.count(), 1);
}

TEST_F(CodeEditorFrame, CaretPositionWordAndGotoLine) {
  Frame->SetContent(QStringLiteral("uses\n  SysUtils;\n") + QString(200, u'\n'));
  Ed()->setCursorPosition(1, 4);
  int column = 0, line = 0;
  Frame->GetCaretPosition(column, line);
  EXPECT_EQ(line, 2);
  EXPECT_EQ(column, 5);
  EXPECT_EQ(Frame->GetWordAtCursor(), QStringLiteral("SysUtils"));
  Ed()->setSelection(0, 0, 0, 2);
  Frame->GotoLine(150);
  Ed()->getCursorPosition(&line, &column);
  EXPECT_EQ(line, 149);
  EXPECT_EQ(column, 0);
  EXPECT_FALSE(Ed()->hasSelectedText());
}

TEST_F(CodeEditorFrame, CaretMoveReportsWhatChanged) {
  Frame->SetContent(QStringLiteral("abc\nabc"));
  Ed()->setCursorPosition(0, 0);
  Container.show(); // Scintilla reports caret moves as it updates the view
  QApplication::processEvents();
  QSignalSpy moves(Frame, &TqvCodeEditorFrame::OnCaretMove);
  Ed()->setCursorPosition(0, 2);
  QApplication::processEvents();
  Ed()->setCursorPosition(1, 2);
  QApplication::processEvents();
  // A move within the line reports scCaretX and a move to another line reports scCaretY, as the
  // signal's second argument.
  ASSERT_EQ(moves.count(), 2);
  EXPECT_EQ(moves.at(0).at(1).toInt(), int(TqvCodeEditorFrame::scCaretX));
  EXPECT_EQ(moves.at(1).at(1).toInt(), int(TqvCodeEditorFrame::scCaretY));
}

TEST_F(CodeEditorFrame, ApplyStyleFontAndFallback) {
  TMemorySettings settings;
  settings.WriteString(QStringLiteral("Editor"), QStringLiteral("FontName"),
                       QStringLiteral("DejaVu Sans Mono"));
  // "big" is no number, so the size falls back to 10.
  settings.WriteString(QStringLiteral("Editor"), QStringLiteral("FontSize"), QStringLiteral("big"));
  Frame->Settings = &settings;
  Frame->ApplyStyle(QStringLiteral("classic")); // no file classic.ces: the built-in style
  EXPECT_EQ(Frame->Highlighter->BaseFont().family(), QStringLiteral("DejaVu Sans Mono"));
  EXPECT_EQ(Frame->Highlighter->BaseFont().pointSize(), 10);
  const int narrowGutter = Ed()->marginWidth(0);
  settings.WriteString(QStringLiteral("Editor"), QStringLiteral("FontSize"), QStringLiteral("14"));
  Frame->ApplyStyle(QStringLiteral("Classic"));
  EXPECT_EQ(Frame->Highlighter->BaseFont().pointSize(), 14);
  EXPECT_EQ(qobject_cast<TorlFreePascalLexer *>(Frame->PreprocessView->lexer())->BaseFont().pointSize(), 14);
  // The gutter grows with the font so that the line numbers are not cut off.
  EXPECT_GT(Ed()->marginWidth(0), narrowGutter);
  // The gutter is at least as wide as "9999" in the line-number style.
  EXPECT_GE(Ed()->marginWidth(0),
            Ed()->SendScintilla(QsciScintilla::SCI_TEXTWIDTH, QsciScintilla::STYLE_LINENUMBER, "9999"));
  // The preprocess view and the comparison view take the same gutter width as the editor.
  EXPECT_EQ(Frame->PreprocessView->marginWidth(0), Ed()->marginWidth(0));
  // The comparison grids take the editor's background, the gutter's colour and the identifiers' colour.
  EXPECT_EQ(Frame->Diff->GridColor(), QColor(0, 0, 128));
  EXPECT_EQ(Frame->Diff->LineNumberColor, QColor(0, 0, 128));
  EXPECT_EQ(Frame->Diff->TextColor(), QColor(255, 255, 0));
  EXPECT_EQ(Frame->Diff->LineNumberWidth(), Ed()->marginWidth(0));
}

TEST_F(CodeEditorFrame, ApplyStyleReadsStyleFilesOfTheStylesFolderOnly) {
  QDir(Dir.path()).mkdir(QStringLiteral("Styles"));
  TorlSynCodeEditorStylesPas styles(Dir.filePath(QStringLiteral("Styles")), QStringLiteral(".ces"));
  Frame->Styles = &styles;
  // 255 has red in its low byte and shows as QColor(255, 0, 0).
  WriteTestFile(styles.FileNameOf(QStringLiteral("Red")), "[Editor]\nBackground=255\n");
  WriteTestFile(Path("outside.ces"), "[Editor]\nBackground=255\n");
  const auto background = [this]() { return Frame->Highlighter->paper(int(TorlPascalTokenKind::Space)); };
  Frame->ApplyStyle(QStringLiteral("Red"));
  EXPECT_EQ(background(), QColor(255, 0, 0));
  // A name that leads out of the folder falls back to the built-in style like a missing file.
  Frame->ApplyStyle(QStringLiteral("../outside"));
  EXPECT_EQ(background(), QColor(0, 0, 128));
}

} // namespace

namespace {

TEST_F(CodeEditorFrame, PagesRaiseTheirEvents) {
  QSignalSpy preprocess(Frame, &TqvCodeEditorFrame::OnPreprocessTabClick);
  QSignalSpy history(Frame, &TqvCodeEditorFrame::OnHistoryTabClick);
  QSignalSpy rollback(Frame, &TqvCodeEditorFrame::OnRollback);
  QSignalSpy send(Frame, &TqvCodeEditorFrame::OnSendToBuffer);
  QTabBar *bar = Frame->BottomTabs->tabBar();
  // The three bottom tabs are Code, preprocess and history.
  ASSERT_EQ(Frame->BottomTabs->count(), 3);
  EXPECT_EQ(Frame->BottomTabs->tabText(0), QStringLiteral("Code"));
  EXPECT_EQ(Frame->BottomTabs->currentWidget(), Frame->CodeTab);
  // The container must be shown before the tab rectangles have real positions to click.
  Container.show();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
  EXPECT_EQ(preprocess.count(), 1);
  EXPECT_EQ(history.count(), 1);
  const QList<QAction *> items = Frame->HistoryToolbar->actions();
  // The actions are taken by position, so their order is part of what is tested.
  ASSERT_EQ(items.size(), 3); // rollback, separator, send to buffer
  EXPECT_TRUE(items[1]->isSeparator());
  items[0]->trigger();
  items[2]->trigger();
  EXPECT_EQ(rollback.count(), 1);
  EXPECT_EQ(send.count(), 1);
  // Hiding the preprocess tab leaves the other tabs in place.
  Frame->SetPreprocessTabVisible(false);
  EXPECT_FALSE(Frame->BottomTabs->isTabVisible(1));
}

TEST_F(CodeEditorFrame, HistoryBoxLoadsExistingFilesOnly) {
  WriteTestFile(Path("old.pas"), "caf\xc3\xa9");
  // Typing a path loads that file as UTF-8; a missing path keeps the text already shown.
  Frame->HistoryFileBox->setEditText(Path("old.pas"));
  EXPECT_EQ(Frame->HistoryView->text(), QStringLiteral("café"));
  Frame->HistoryFileBox->setEditText(Path("missing.pas"));
  EXPECT_EQ(Frame->HistoryView->text(), QStringLiteral("café"));
  EXPECT_TRUE(Frame->HistoryView->isReadOnly());
}

TEST_F(CodeEditorFrame, EnterTrimsTheLineItLeaves) {
  // Return removes the trailing blanks of the line it leaves, and the new line follows.
  Frame->SetContent(QStringLiteral("begin   "));
  Ed()->setCursorPosition(0, 8);
  QTest::keyClick(Ed(), Qt::Key_Return);
  EXPECT_EQ(Ed()->LineText(0), QStringLiteral("begin"));
  EXPECT_EQ(Ed()->lines(), 2);
}

TEST_F(CodeEditorFrame, TypingIsUndoneAWordAtATime) {
  Frame->SetContent(QString());
  // Emptying the undo buffer keeps the SetContent call from adding an undo step.
  Ed()->SendScintilla(QsciScintilla::SCI_EMPTYUNDOBUFFER);
  QTest::keyClicks(Ed(), "x := caf");
  // QTest types ASCII only: the accented letter comes as the key event a keyboard layout sends.
  QKeyEvent accent(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, QStringLiteral("\u00e9"));
  // The é joins the current word run, as the undo steps below show.
  QApplication::sendEvent(Ed(), &accent);
  QTest::keyClicks(Ed(), "+1;");
  // A run ends after a blank or sign: "x ", ":", "=", " ", "café+", "1;".
  const char *const steps[] = {"x := caf\u00e9+", "x := ", "x :=", "x :", "x ", ""};
  for (const char *expected : steps) {
    Ed()->undo();
    EXPECT_EQ(Text(), QString::fromUtf8(expected));
  }
}

TEST_F(CodeEditorFrame, Bookmarks) {
  Frame->SetContent(QStringLiteral("a\nb\nc\nd"));
  Ed()->setCursorPosition(2, 0);
  QTest::keyClick(Ed(), Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier);
  Ed()->setCursorPosition(0, 0);
  QTest::keyClick(Ed(), Qt::Key_3, Qt::ControlModifier);
  int line = 0, index = 0;
  Ed()->getCursorPosition(&line, &index);
  EXPECT_EQ(line, 2);
  EXPECT_EQ(Text(), QStringLiteral("a\nb\nc\nd")); // the keys type nothing
}

TEST_F(CodeEditorFrame, BookmarkMarksTheGutterAndLeavesTheTextAlone) {
  Frame->SetContent(QStringLiteral("begin\nbegin\nbegin"));
  Container.resize(600, 300);
  Container.show();
  Ed()->setCursorPosition(0, 0);
  QTest::keyClick(Ed(), Qt::Key_1, Qt::ControlModifier | Qt::ShiftModifier);
  Ed()->setCursorPosition(2, 0); // away from the caret line's own colour
  const QImage shot = Ed()->viewport()->grab().toImage();
  // The screenshot is cut into bands one text line high.
  const int lineHeight = int(Ed()->SendScintilla(QsciScintilla::SCI_TEXTHEIGHT, 0));
  int gutter = 0;
  // The gutter's width is the sum of margins 0 to 4.
  for (int m = 0; m < 5; ++m)
    gutter += Ed()->marginWidth(m);
  // Margin 1 must have some width, or the mark could not show.
  ASSERT_GT(Ed()->marginWidth(1), 0);
  const auto area = [&](int line, int left, int width) {
    return shot.copy(left, line * lineHeight, width, lineHeight);
  };
  // The marked line's text looks as the unmarked one's; only its gutter differs.
  EXPECT_EQ(area(0, gutter, shot.width() - gutter), area(1, gutter, shot.width() - gutter));
  EXPECT_NE(area(0, 0, gutter), area(1, 0, gutter));
}

} // namespace
