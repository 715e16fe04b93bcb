/*
 * Frames one text file in TorlSynEdit views. It loads the file (encoding, line ending, overlong
 * lines, undo and save point) and saves it back in the same encoding. It can split into two views
 * that share one document, matches Pascal block words and brackets, trims blanks, and runs find
 * and replace. Editor always points at the view that last took the focus. FPrimaryView is set only
 * while the frame is split, and Views lists the views in use. Loading decides whether the content
 * is locked, and Save refuses locked text, text that failed to load and text with cut lines.
 * Searches run on the UTF-16 text, and their matches are turned into the editor's byte positions.
 */
#include "editing/orlSynCodeEditorFrame.h"

#include "editing/orlCodeInsight.h"

#include "core/orlException.h"
#include "core/orlFiles.h"
#include "editing/orlTextSearch.h"
#include "editing/zphFindDialog.h"
#include "editing/zphReplaceDialog.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QStringDecoder>
#include <QLabel>
#include <QTabBar>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cstring>

namespace {
// Highlights the partner words of a block; the lexer's indicators are below 8.
constexpr long BlockMatchIndicator = 9;
} // namespace

TorlSynCodeEditorFrame::TorlSynCodeEditorFrame(QWidget *parent) : TorlEditorFrame(parent) {
  SetKind(0);

  BottomTabs = new QTabWidget(ClientPanel);
  BottomTabs->setObjectName(QStringLiteral("BottomTabs"));
  BottomTabs->setTabPosition(QTabWidget::South);
  BottomTabs->setDocumentMode(true);
  ClientLayout()->addWidget(BottomTabs);

  CodeTab = new QWidget(BottomTabs);
  auto *codeLayout = new QVBoxLayout(CodeTab);
  codeLayout->setContentsMargins(0, 0, 0, 0);
  codeLayout->setSpacing(0);
  // The Code tab's layout holds the editor. Split and Unsplit swap a splitter in and out of this
  // same layout.
  BottomTabs->addTab(CodeTab, tr("Code"));

  Editor = new TorlSynEdit(CodeTab);
  Editor->setObjectName(QStringLiteral("Editor"));
  codeLayout->addWidget(Editor);
  Editor->setTabWidth(2);
  Editor->setIndentationsUseTabs(false);
  Editor->setTabIndents(true);
  Editor->setBackspaceUnindents(false);
  Editor->setAutoIndent(true);
  Editor->setEolVisibility(false);
  Editor->setWhitespaceVisibility(QsciScintilla::WsInvisible);
  Editor->setCaretLineVisible(false);
  // The current line stays highlighted while the editor does not have the focus.
  Editor->SendScintilla(QsciScintilla::SCI_SETCARETLINEVISIBLEALWAYS, 1);
  // Alt+drag makes a column selection.
  Editor->SendScintilla(QsciScintilla::SCI_SETMOUSESELECTIONRECTANGULARSWITCH, 1);
  // The horizontal scroll width starts at 1 pixel and grows with the widest line drawn, instead of
  // keeping a fixed width.
  Editor->SendScintilla(QsciScintilla::SCI_SETSCROLLWIDTHTRACKING, 1);
  Editor->SendScintilla(QsciScintilla::SCI_SETSCROLLWIDTH, 1);
  Editor->SendScintilla(QsciScintilla::SCI_SETENDATLASTLINE, 1);
  // New line ends follow FLineEnding. LoadFromFile sets the mode again from the file it reads.
  Editor->SendScintilla(QsciScintilla::SCI_SETEOLMODE,
                        long(FLineEnding == TorlLineEnding::CrLf ? QsciScintilla::SC_EOL_CRLF
                             : FLineEnding == TorlLineEnding::Cr ? QsciScintilla::SC_EOL_CR
                                                                 : QsciScintilla::SC_EOL_LF));
  Editor->SetGutterColors(QColor(), QColor(), QColor());
  // The filter sees key presses for EditorKeyPress and, once the frame is split, focus changes.
  Editor->installEventFilter(this);
  // The editor's save point decides: undoing back to the text last loaded or saved is no change.
  connect(Editor, &QsciScintilla::modificationChanged, this,
          &TorlSynCodeEditorFrame::EditorModificationChanged);
  connect(Editor, &QsciScintilla::textChanged, this, &TorlSynCodeEditorFrame::EditorTextChanged);
  connect(Editor, &QsciScintilla::cursorPositionChanged, this, &TorlSynCodeEditorFrame::UpdateBlockMatch);
  // This comes after the signal connections because ApplyPreferences ends with UpdateBlockMatch,
  // which uses Editor.
  ApplyPreferences(FPreferences);

  StatusLabel = new QLabel(QStringLiteral(" "), BottomTabs);
  StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
  QFont bold = StatusLabel->font();
  bold.setBold(true);
  StatusLabel->setFont(bold);
  StatusLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  StatusLabel->setContentsMargins(0, 0, 6, 0);
  // The status text sits in the corner of the bottom tab bar.
  BottomTabs->setCornerWidget(StatusLabel, Qt::BottomRightCorner);
}

void TorlSynCodeEditorFrame::EditorModificationChanged(bool modified) {
  // Loading clears the text, appends text and sets a save point, and each of these can fire the
  // signal. Those changes are ignored here, and LoadFromFile calls SetModified(false) itself.
  if (FLoading) return;
  // A file not yet written stays unsaved whatever its text.
  if (modified || !IsNew()) SetModified(modified);
}

void TorlSynCodeEditorFrame::EditorTextChanged() {
  // The cached block pairs describe the old text. BlockPairAtCaret rebuilds them when it next
  // needs them.
  FBlockPairsValid = false;
  UpdateBlockMatch();
}

void TorlSynCodeEditorFrame::ApplyPreferences(const TorlEditorPreferences &p) {
  // Stored first so that a second view created later by Split gets the same settings through
  // ApplyPreferencesTo.
  FPreferences = p;
  for (TorlSynEdit *view : Views())
    ApplyPreferencesTo(view);
  UpdateBlockMatch();
}

QList<TorlSynEdit *> TorlSynCodeEditorFrame::Views() const {
  // Unsplit, FPrimaryView is null and Editor is the only view. Split, the primary view comes first
  // and the second view follows.
  QList<TorlSynEdit *> views{FPrimaryView ? FPrimaryView.data() : Editor};
  if (FSecondView) views.append(FSecondView);
  return views;
}

void TorlSynCodeEditorFrame::ApplyPreferencesTo(TorlSynEdit *view) {
  const TorlEditorPreferences &p = FPreferences;
  if (TorlCodeInsight *insight = TorlCodeInsight::Of(view))
    insight->SetAutoCompletion(p.AutoCompletion, p.CompletionDelayMs);
  // The block-match indicator is set up in every view, because Split calls this for the second
  // view.
  view->SendScintilla(QsciScintilla::SCI_INDICSETSTYLE, BlockMatchIndicator,
                      long(QsciScintilla::INDIC_STRAIGHTBOX));
  view->SendScintilla(QsciScintilla::SCI_INDICSETALPHA, BlockMatchIndicator, 70L);
  view->SendScintilla(QsciScintilla::SCI_INDICSETOUTLINEALPHA, BlockMatchIndicator, 200L);
  view->SendScintilla(QsciScintilla::SCI_INDICSETUNDER, BlockMatchIndicator, 1L);
  view->setTabWidth(p.TabWidth);
  view->setIndentationsUseTabs(!p.InsertSpaces);
  view->setAutoIndent(p.AutoIndent);
  view->setWhitespaceVisibility(p.ShowBlanks ? QsciScintilla::WsVisible : QsciScintilla::WsInvisible);
  view->setEolVisibility(p.ShowLineEnds);
  view->ShowLineNumbers = p.LineNumbers;
  view->UpdateGutterWidth();
  // A margin column of 0 or less turns the edge line off.
  view->setEdgeMode(p.RightMarginColumn > 0 ? QsciScintilla::EdgeLine : QsciScintilla::EdgeNone);
  if (p.RightMarginColumn > 0) view->setEdgeColumn(p.RightMarginColumn);
  view->setWrapMode(p.WordWrap ? QsciScintilla::WrapWord : QsciScintilla::WrapNone);
  view->setCaretLineVisible(p.HighlightCurrentLine);
  // A shade of the paper, so that it suits light and dark styles alike.
  const QColor paper = view->lexer() ? view->lexer()->defaultPaper() : view->paper();
  // On dark paper (lightness under 128) the caret line is 40% lighter; on light paper it is 8%
  // darker. White paper, at lightness 255, gets darker(108).
  view->setCaretLineBackgroundColor(paper.lightness() < 128 ? paper.lighter(140) : paper.darker(108));
  const QColor ink = view->lexer() ? view->lexer()->defaultColor() : view->color();
  // Block matches are boxed in the text colour.
  view->SendScintilla(QsciScintilla::SCI_INDICSETFORE, BlockMatchIndicator, ink);
  view->setEdgeColor(paper.lightness() < 128 ? paper.lighter(200) : paper.darker(125));
  // Half the system flash time, at least 100 ms: a flash time of 1000 ms gives 500 ms. A period of
  // 0 stops the blinking.
  view->SendScintilla(QsciScintilla::SCI_SETCARETPERIOD,
                      p.CaretBlink ? long(std::max(QApplication::cursorFlashTime() / 2, 100)) : 0L);
  view->setBraceMatching(p.MatchBrackets ? QsciScintilla::SloppyBraceMatch : QsciScintilla::NoBraceMatch);
}

void TorlSynCodeEditorFrame::Split(Qt::Orientation orientation) {
  // Already split: only the direction of the split changes.
  if (FSecondView) {
    FSplitter->setOrientation(orientation);
    return;
  }
  // A non-null FPrimaryView is what marks the frame as split.
  FPrimaryView = Editor;
  // The second view's highlighter restyles the shared text from scratch, which drops its fold levels
  // for a moment; the first view's collapsed folds are put back afterwards.
  const QList<int> collapsed = FPrimaryView->CollapsedFolds();
  auto *layout = CodeTab->layout();
  FSplitter = new QSplitter(orientation, CodeTab);
  FSplitter->setObjectName(QStringLiteral("SplitView"));
  FSplitter->setChildrenCollapsible(false);
  // The splitter takes the editor's place in the layout, and the editor then moves into it.
  layout->replaceWidget(FPrimaryView, FSplitter);
  FSplitter->addWidget(FPrimaryView);
  // The second view shows the same document: one text, one undo history, its own caret and scroll.
  FSecondView = new TorlSynEdit(FSplitter);
  FSecondView->setObjectName(QStringLiteral("SecondView"));
  FSecondView->setDocument(FPrimaryView->document());
  FSecondView->TrimTrailingBlanks = FPrimaryView->TrimTrailingBlanks;
  FSecondView->setReadOnly(FPrimaryView->isReadOnly());
  FSplitter->addWidget(FSecondView);
  // Equal shares for both views.
  FSplitter->setSizes({1, 1});
  FSecondView->installEventFilter(this);
  // Both views are watched so that a focus change can move Editor.
  FPrimaryView->installEventFilter(this);
  connect(FSecondView, &QsciScintilla::cursorPositionChanged, this,
          &TorlSynCodeEditorFrame::UpdateBlockMatch);
  Q_EMIT SecondViewCreated(FSecondView);
  // The first view's folds are put back only after the signal's receivers have handled the new
  // view.
  FPrimaryView->CollapseFolds(collapsed);
  ApplyPreferencesTo(FSecondView);
  // The second view starts where the first one is.
  FSecondView->SendScintilla(QsciScintilla::SCI_SETFIRSTVISIBLELINE,
                             FPrimaryView->SendScintilla(QsciScintilla::SCI_GETFIRSTVISIBLELINE));
  FSecondView->SendScintilla(QsciScintilla::SCI_SETEMPTYSELECTION,
                             FPrimaryView->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS));
  FSecondView->setFocus();
  // Commands go to the new view, which has just taken the focus.
  Editor = FSecondView;
}

void TorlSynCodeEditorFrame::Unsplit() {
  if (!FSecondView) return;
  // Kept before Editor is moved off the second view.
  TorlSynEdit *primary = FPrimaryView;
  // The view that had the focus gives its place in the text to the one that stays.
  if (Editor == FSecondView) {
    // The anchor and the caret are copied as they are, so the selection keeps its direction.
    primary->SendScintilla(QsciScintilla::SCI_SETSEL,
                           FSecondView->SendScintilla(QsciScintilla::SCI_GETANCHOR),
                           FSecondView->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS));
    primary->SendScintilla(QsciScintilla::SCI_SETFIRSTVISIBLELINE,
                           FSecondView->SendScintilla(QsciScintilla::SCI_GETFIRSTVISIBLELINE));
  }
  Editor = primary;
  // replaceWidget moves the primary view out of the splitter into the tab's layout, so deleting
  // the splitter afterwards does not take the primary view along.
  delete FSecondView;
  CodeTab->layout()->replaceWidget(FSplitter, primary);
  delete FSplitter;
  // A null FPrimaryView marks the frame as unsplit again.
  FPrimaryView = nullptr;
  primary->setFocus();
}

Qt::Orientation TorlSynCodeEditorFrame::SplitOrientation() const {
  // An unsplit frame answers Horizontal.
  return FSplitter ? FSplitter->orientation() : Qt::Horizontal;
}

std::optional<TorlBlockPair> TorlSynCodeEditorFrame::BlockPairAtCaret() {
  const long caret = Editor->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
  // Start and end of the word around the caret, counting only word characters.
  const long start = Editor->SendScintilla(QsciScintilla::SCI_WORDSTARTPOSITION, caret, 1L);
  const long end = Editor->SendScintilla(QsciScintilla::SCI_WORDENDPOSITION, caret, 1L);
  // Only a block word sends the text through the tokenizer, and only once per change.
  static const QStringList blockWords = {
      QStringLiteral("begin"),  QStringLiteral("end"),    QStringLiteral("case"),
      QStringLiteral("try"),    QStringLiteral("asm"),    QStringLiteral("record"),
      QStringLiteral("class"),  QStringLiteral("object"), QStringLiteral("interface"),
      QStringLiteral("repeat"), QStringLiteral("until")};
  // Block words run from 3 letters (end, try, asm) to 9 (interface), so any other length returns
  // before any text is read.
  if (end - start < 3 || end - start > 9) return std::nullopt;
  // Block words are ASCII, so reading the bytes as Latin-1 is enough to compare them.
  QByteArray word(int(end - start), '\0');
  Editor->SendScintilla(QsciScintilla::SCI_GETTEXTRANGE, int(start), int(end), word.data());
  if (!blockWords.contains(QString::fromLatin1(word.constData(), int(end - start)).toLower()))
    return std::nullopt;
  // The whole text is scanned at most once between two edits; EditorTextChanged clears the flag.
  if (!FBlockPairsValid) {
    FBlockPairs = TorlBlockMatcher::Pairs(Editor->FullTextBytes());
    FBlockPairsValid = true;
  }
  // PartnerAt decides whether the caret stands on one word of a pair and which pair that is.
  return TorlBlockMatcher::PartnerAt(FBlockPairs, int(caret));
}

void TorlSynCodeEditorFrame::UpdateBlockMatch() {
  const long length = Editor->SendScintilla(QsciScintilla::SCI_GETLENGTH);
  // Clearing and filling act on the current indicator, so it is chosen first.
  Editor->SendScintilla(QsciScintilla::SCI_SETINDICATORCURRENT, BlockMatchIndicator);
  // The whole text is cleared only when a pair was highlighted before.
  if (FHighlightedPair) Editor->SendScintilla(QsciScintilla::SCI_INDICATORCLEARRANGE, 0L, length);
  // With MatchBrackets off, nothing is highlighted.
  FHighlightedPair = FPreferences.MatchBrackets ? BlockPairAtCaret() : std::nullopt;
  if (!FHighlightedPair) return;
  for (const TorlBlockWord &w : {FHighlightedPair->Open, FHighlightedPair->Close})
    Editor->SendScintilla(QsciScintilla::SCI_INDICATORFILLRANGE, long(w.Start), long(w.Length));
}

bool TorlSynCodeEditorFrame::GotoMatchingBracket() {
  const long caret = Editor->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
  // A bracket right after the caret, then right before it.
  for (const long at : {caret, caret - 1}) {
    if (at < 0) continue;
    // SCI_BRACEMATCH answers -1 when there is no brace at that position or it has no partner.
    const long partner = Editor->SendScintilla(QsciScintilla::SCI_BRACEMATCH, at, 0L);
    if (partner >= 0) {
      // The caret goes just before the partner brace, with no selection.
      Editor->SetSelectionPositions(int(partner), int(partner));
      return true;
    }
  }
  // With no bracket there, a block word sends the caret to the start of its pair's closing word.
  if (const auto pair = BlockPairAtCaret()) {
    Editor->SetSelectionPositions(pair->Close.Start, pair->Close.Start);
    return true;
  }
  return false;
}

void TorlSynCodeEditorFrame::TrimTrailingBlanks() {
  const int lines = Editor->lines();
  bool begun = false;
  // Lines are handled from the last to the first, so an edit never moves the positions of the
  // lines still to come.
  for (int line = lines - 1; line >= 0; --line) {
    const long start = Editor->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line);
    const long end = Editor->SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, line);
    long trimmed = end;
    while (trimmed > start) {
      const int c = int(Editor->SendScintilla(QsciScintilla::SCI_GETCHARAT, trimmed - 1));
      // Only spaces and tabs count as trailing blanks.
      if (c != ' ' && c != '\t') break;
      --trimmed;
    }
    if (trimmed == end) continue;
    // The undo group is opened at the first change only, so a text with no trailing blanks leaves
    // no empty undo step.
    if (!begun) Editor->beginUndoAction();
    begun = true;
    Editor->SendScintilla(QsciScintilla::SCI_SETTARGETRANGE, trimmed, end);
    // The target is replaced with nothing, which deletes the blanks.
    Editor->SendScintilla(QsciScintilla::SCI_REPLACETARGET, 0UL, "");
  }
  if (begun) Editor->endUndoAction();
}

void TorlSynCodeEditorFrame::SetReadOnly(bool value) {
  // The frame's flag is stored by the base class first.
  TorlEditorFrame::SetReadOnly(value);
  // The editor follows the flag, so an unlocked file can be edited at once.
  if (Editor) Editor->setReadOnly(value);
}

namespace {

// Each line longer than MaxEditorLineLength bytes cut there (at a character's start) with a note of
// what was left out; false when no line is that long. Measuring and drawing a line takes the editor
// time in proportion to its length, so a line of megabytes would freeze the window.
bool CutLongLines(QByteArray &bytes) {
  const char *s = bytes.constData();
  const qsizetype n = bytes.size();
  qsizetype lineStart = 0;
  bool cut = false;
  QByteArray result;
  qsizetype copied = 0;
  // The next CR and LF at or after lineStart, each found once: a file of short lines stays one pass.
  qsizetype nextLf = -1, nextCr = -1;
  const auto next = [s, n](char c, qsizetype from) {
    const void *p = std::memchr(s + from, c, std::size_t(n - from));
    // No such character left counts as the end of the text, so a last line without a line end ends
    // at n.
    return p ? static_cast<const char *>(p) - s : n;
  };
  while (lineStart < n) {
    if (nextLf < lineStart) nextLf = next('\n', lineStart);
    if (nextCr < lineStart) nextCr = next('\r', lineStart);
    // In a CR LF pair the line ends at the CR; the LF then starts an empty line of length 0.
    const qsizetype lineEnd = std::min(nextLf, nextCr);
    // Suppose the limit were 5 and a line held the bytes "abcd" C3 A9. keep lands on A9, a
    // continuation byte, and steps back to C3. The line keeps 4 bytes, and the note tells of 2
    // more.
    if (lineEnd - lineStart > MaxEditorLineLength) {
      // Space is reserved once, at the first cut, and never more than 64 MiB.
      if (!cut) result.reserve(std::min<qsizetype>(n, 64 * 1024 * 1024));
      cut = true;
      qsizetype keep = lineStart + MaxEditorLineLength;
      // keep stays below lineEnd, which is at most n, so s[keep] is in range. Bytes of the form
      // 10xxxxxx are skipped backwards.
      while (keep > lineStart && (static_cast<unsigned char>(s[keep]) & 0xC0) == 0x80)
        --keep;
      // Everything since the last cut goes along too, so untouched lines between cuts are kept.
      result.append(s + copied, keep - copied);
      result.append(
          QStringLiteral(" \u2026 [line cut here: %1 more bytes not shown]").arg(lineEnd - keep).toUtf8());
      // The rest of the cut line is dropped. Its line end is copied later, with the next piece.
      copied = lineEnd;
    }
    // Moves past the CR or LF.
    lineStart = lineEnd + 1;
  }
  if (!cut) return false;
  result.append(s + copied, n - copied);
  // The text is replaced only when something was cut.
  bytes = result;
  return true;
}

} // namespace

void TorlSynCodeEditorFrame::LoadFromFile(const QString &fileName) {
  // The new file's lock is decided again by LockForProblem.
  SetContentLock(QString()); // the lock of a file loaded before
  SetFileName(fileName);
  FLoadFailed = false;
  FTextCut = false;
  FEncoding = TorlTextEncoding::Utf8;
  // A name with no file behind it reads nothing. The editor keeps its text, and the frame takes
  // the name with UTF-8 and no load failure, so the next save creates the file.
  if (QFileInfo(fileName).isFile()) {
    FLoadFailed = true; // until the whole text is in
    // Refused whole when too large: a file shown in part would be cut short by the next save.
    QByteArray bytes = ReadFileBytes(fileName, MaxTextFileSize);
    // The editor holds UTF-8: text that already is UTF-8 goes in as it is, which spares decoding and
    // encoding a large file again.
    FEncoding = FileEncoding(bytes);
    // The problem is judged on the raw bytes, before a byte order mark is dropped or any text is
    // decoded.
    const TorlTextProblem problem = DetectTextProblem(bytes, FEncoding);
    // The 3-byte UTF-8 mark is dropped here and written back by Save.
    if (FEncoding == TorlTextEncoding::Utf8Bom)
      bytes.remove(0, 3);
    else if (FEncoding != TorlTextEncoding::Utf8)
      bytes = DecodeText(bytes, FEncoding).toUtf8();
    // The line ending is judged on the UTF-8 text that the editor will hold.
    FLineEnding = DominantLineEnding(bytes);
    // Cutting comes after decoding, so the limit counts UTF-8 bytes.
    FTextCut = CutLongLines(bytes);

    // Set while loading so that EditorModificationChanged ignores the changes below.
    FLoading = true;
    Editor->SendScintilla(QsciScintilla::SCI_SETREADONLY, 0L);
    // With undo collection off, the loaded text cannot be undone away; it is turned back on and
    // the undo buffer emptied afterwards.
    Editor->SendScintilla(QsciScintilla::SCI_SETUNDOCOLLECTION, 0L);
    Editor->SendScintilla(QsciScintilla::SCI_CLEARALL);
    // With its length, so that a NUL byte in the file does not cut the text short.
    Editor->SendScintilla(QsciScintilla::SCI_APPENDTEXT, static_cast<unsigned long>(bytes.size()),
                          bytes.constData());
    if (Editor->SendScintilla(QsciScintilla::SCI_GETSTATUS) != QsciScintilla::SC_STATUS_OK) {
      // Out of memory: whatever part got in is no copy of the file.
      Editor->SendScintilla(QsciScintilla::SCI_SETSTATUS, QsciScintilla::SC_STATUS_OK);
      Editor->SendScintilla(QsciScintilla::SCI_CLEARALL);
      Editor->SendScintilla(QsciScintilla::SCI_SETUNDOCOLLECTION, 1L);
      FLoading = false;
      // FLoadFailed is still true here, so a later Save refuses to overwrite the file with the
      // empty editor.
      throw EFileError(tr("Cannot open file \"%1\". Not enough memory to hold it.").arg(fileName));
    }
    Editor->SendScintilla(QsciScintilla::SCI_SETUNDOCOLLECTION, 1L);
    Editor->SendScintilla(QsciScintilla::SCI_EMPTYUNDOBUFFER);
    // The save point makes this text count as unmodified, so undoing back to it later reports no
    // change.
    Editor->SendScintilla(QsciScintilla::SCI_SETSAVEPOINT);
    FLoading = false;
    FLoadFailed = false;
    // Lines typed later use the file's own line ending.
    Editor->setEolMode(FLineEnding == TorlLineEnding::CrLf ? QsciScintilla::EolWindows
                       : FLineEnding == TorlLineEnding::Cr ? QsciScintilla::EolMac
                                                           : QsciScintilla::EolUnix);
    Editor->SendScintilla(QsciScintilla::SCI_GOTOPOS, 0L);
    SetModified(false);
    // This must follow CutLongLines, since FTextCut is the first thing LockForProblem checks.
    LockForProblem(problem);
  }
  // The editor follows the frame's read-only flag, also when no file was read.
  Editor->setReadOnly(ReadOnly());
}

void TorlSynCodeEditorFrame::LockForProblem(TorlTextProblem problem) {
  const QString encoding = EncodingName(FEncoding);
  // Cut lines win over any other problem. This lock is the only one passed without a second
  // message, while the other three pass a question as their second message.
  if (FTextCut) {
    SetContentLock(tr("This file has lines longer than %1 characters. They are shown cut, so the file "
                      "is opened read-only.")
                       .arg(MaxEditorLineLength));
  } else if (problem == TorlTextProblem::Binary) {
    SetContentLock(tr("This file holds NUL bytes: it looks like a binary file, so it is opened read-only."),
                   tr("This file looks like a binary file. Saving it writes every character shown back "
                      "as %1, which keeps the bytes you did not edit, but a binary file may no longer "
                      "work after any edit. Do you want to edit it?")
                       .arg(encoding));
  } else if (problem == TorlTextProblem::MixedEncoding) {
    SetContentLock(tr("This file mixes encodings: it is not valid UTF-8 but holds UTF-8 characters. It is "
                      "shown as %1 and opened read-only.")
                       .arg(encoding),
                   tr("This file mixes encodings. Saving it writes it as %1: the bytes you did not edit "
                      "stay as they are, its UTF-8 characters show as two or three characters each, and "
                      "characters that %1 cannot hold cannot be saved. Do you want to edit it?")
                       .arg(encoding));
  } else if (problem == TorlTextProblem::InvalidUnicode) {
    SetContentLock(tr("This file holds bytes that are not valid %1. They are shown as \uFFFD and the file is "
                      "opened read-only.")
                       .arg(encoding),
                   tr("This file holds bytes that are not valid %1. Saving it writes each of them as the "
                      "replacement character \uFFFD. Do you want to edit it?")
                       .arg(encoding));
  } else {
    // A text with no problem is unlocked.
    SetContentLock(QString());
  }
}

void TorlSynCodeEditorFrame::Save() {
  // A file shown read-only is never written, whoever asks (a save before a compile, Save All, ...).
  if (ContentLocked())
    throw EFileError(tr("Cannot save file \"%1\". %2").arg(FileName(), ContentLockReason()));
  if (FLoadFailed)
    throw EFileError(tr("Cannot save file \"%1\". It could not be opened, and saving would replace it "
                        "with the text shown here.")
                         .arg(FileName()));
  // Blanks are trimmed only in an editable view.
  if (FPreferences.TrimTrailingBlanksOnSave && !Editor->isReadOnly()) TrimTrailingBlanks();
  if (FTextCut)
    throw EFileError(tr("Cannot save file \"%1\". Its long lines are shown cut, and saving would cut them "
                        "in the file.")
                         .arg(FileName()));
  // UTF-8 goes out as the editor holds it; the other encodings are written from the text, and a
  // character they cannot hold stops the save before anything is written.
  const QByteArray bytes = Editor->FullTextBytes();
  // UTF-8 is written byte for byte as the editor holds it.
  if (FEncoding == TorlTextEncoding::Utf8) {
    SaveFileBytes(FileName(), bytes); // throws EFileError, the old file stays
  } else if (FEncoding == TorlTextEncoding::Utf8Bom) {
    // The mark dropped when the file was read is put back in front.
    SaveFileBytes(FileName(), QByteArray("\xEF\xBB\xBF") + bytes);
  } else {
    // A mark at the start is text here (the file's own mark was dropped when it was read).
    QStringDecoder utf8(QStringConverter::Utf8,
                        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    // SaveTextFile encodes the text into the file's own encoding.
    SaveTextFile(FileName(), utf8.decode(bytes), FEncoding);
  }
  // The save point moves only after the write succeeded. A throw above leaves the text marked as
  // modified.
  Editor->SendScintilla(QsciScintilla::SCI_SETSAVEPOINT);
  SetModified(false);
}

void TorlSynCodeEditorFrame::SaveAs(const QString &fileName) {
  // A name chosen for saving is written whatever happened to the file loaded before.
  const QString previous = FileName();
  // Both the name and the failure flag are kept so that a failed save can put them back.
  const bool loadFailed = FLoadFailed;
  SetFileName(fileName);
  // Cleared so that Save writes to the new name even if loading the old one failed.
  FLoadFailed = false;
  try {
    Save();
  } catch (...) {
    // The tab keeps the name it had: the new one holds nothing of this text.
    SetFileName(previous);
    FLoadFailed = loadFailed;
    throw;
  }
}

void TorlSynCodeEditorFrame::Activate() {
  ClickTab();
  BottomTabs->setCurrentWidget(CodeTab);
  Editor->setFocus();
}

void TorlSynCodeEditorFrame::GotoLine(int line) {
  const int target = qBound(0, line - 1, std::max(0, Editor->lines() - 1));
  Editor->SendScintilla(QsciScintilla::SCI_GOTOLINE, target);
  const int visible = int(Editor->SendScintilla(QsciScintilla::SCI_VISIBLEFROMDOCLINE, target));
  const int onScreen = int(Editor->SendScintilla(QsciScintilla::SCI_LINESONSCREEN));
  Editor->SendScintilla(QsciScintilla::SCI_SETFIRSTVISIBLELINE, std::max(0, visible - onScreen / 2));
}

void TorlSynCodeEditorFrame::Undo() {
  Editor->undo();
}
void TorlSynCodeEditorFrame::Redo() {
  Editor->redo();
}
void TorlSynCodeEditorFrame::CutToClipboard() {
  Editor->cut();
}
void TorlSynCodeEditorFrame::CopyToClipboard() {
  Editor->copy();
}
void TorlSynCodeEditorFrame::PasteFromClipboard() {
  Editor->paste();
}
void TorlSynCodeEditorFrame::DeleteSelection() {
  // Deletes the selection, or the character after the caret when nothing is selected.
  Editor->SendScintilla(QsciScintilla::SCI_CLEAR);
}
void TorlSynCodeEditorFrame::SelectAll() {
  Editor->selectAll(true);
}

void TorlSynCodeEditorFrame::SetContent(const QString &text) {
  Editor->SetFullText(text);
  // Text put in this way counts as a change to be saved.
  SetModified(true);
}

QString TorlSynCodeEditorFrame::GetWordAtCursor() const {
  // The caret's line is enough: words never span lines.
  qsizetype index = 0;
  const QString text = Editor->CaretLineText(index);
  return TorlTextSearch::WordAt(text, index);
}

void TorlSynCodeEditorFrame::GetCaretPosition(int &column, int &line) const {
  if (!Editor) {
    column = line = 0;
    return;
  }
  const long pos = Editor->CaretPosition();
  // Line and column count from 1. SCI_GETCOLUMN counts a tab as the columns it spans.
  line = int(Editor->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, pos)) + 1;
  column = int(Editor->SendScintilla(QsciScintilla::SCI_GETCOLUMN, pos)) + 1;
}

void TorlSynCodeEditorFrame::SetStatusText(const QString &text) {
  StatusLabel->setText(text);
}
QString TorlSynCodeEditorFrame::StatusText() const {
  return StatusLabel->text();
}

bool TorlSynCodeEditorFrame::eventFilter(QObject *watched, QEvent *event) {
  // Commands act on the view that has the focus.
  if (event->type() == QEvent::FocusIn && FSecondView &&
      (watched == FSecondView || watched == FPrimaryView) && Editor != watched) {
    Editor = static_cast<TorlSynEdit *>(watched);
    UpdateBlockMatch();
    Q_EMIT ActiveViewChanged(Editor);
  }
  // Only the active view's key presses are looked at here.
  if (watched == Editor && event->type() == QEvent::KeyPress)
    return EditorKeyPress(static_cast<QKeyEvent *>(event));
  return TorlEditorFrame::eventFilter(watched, event);
}

bool TorlSynCodeEditorFrame::EditorKeyPress(QKeyEvent *event) {
  // Always answers false, so the key is never swallowed.
  if (!(event->modifiers() & Qt::ControlModifier)) return false;
  // The key still reaches the editor afterwards.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
    Q_EMIT OnOpenFileAtCursor(this);
  else if (event->key() == Qt::Key_F1)
    Q_EMIT OnSearchWordAtCursor(this);
  return false;
}

// Search ---------------------------------------------------------------------------------------

QString TorlSynCodeEditorFrame::GetSearchDefault() const {
  // The default search text is the selection, else the word at the caret, else the last search
  // text.
  const QString selected = Editor->selectedText();
  if (!selected.isEmpty()) return selected;
  const QString word = GetWordAtCursor();
  return word.isEmpty() ? SearchText : word;
}

bool TorlSynCodeEditorFrame::FindNext() {
  return DoSearch(false, false);
}
bool TorlSynCodeEditorFrame::FindPrevious() {
  return DoSearch(true, false);
}

bool TorlSynCodeEditorFrame::ReplaceInRange(bool all) {
  const QString text = Editor->FullText();
  // The search runs on the UTF-16 text. Replace All searches from the selection's start to the end
  // of the text, while a single replace takes the first match inside the selection.
  const TorlTextSearch search(SearchText, {SearchMatchCase, SearchWholeWord, FRegexSearch});
  const qsizetype selStart = Editor->Utf16Index(Editor->SelectionStartPosition());
  const qsizetype selEnd = all ? text.size() : Editor->Utf16Index(Editor->SelectionEndPosition());
  QList<TorlTextMatch> matches;
  if (all) {
    matches = search.FindAll(text, selStart, selEnd);
  } else if (const TorlTextMatch m = search.FindForward(text, selStart, selEnd); m.IsValid()) {
    matches.append(m);
  }
  if (matches.isEmpty()) return false;

  // Byte positions of every match in one pass over the text, then the edits from the last one
  // back, so that the positions still to be used stay valid.
  QList<QPair<int, int>> bytes;
  int byte = 0;
  qsizetype at = 0;
  // Advances through the text one match at a time, adding each piece's UTF-8 length. "é" is 1
  // UTF-16 unit but 2 bytes. The matches have to come in ascending order for this to work.
  const auto advance = [&text, &byte, &at](qsizetype to) {
    byte += int(QStringView(text).mid(at, to - at).toUtf8().size());
    at = to;
  };
  for (const TorlTextMatch &m : matches) {
    advance(m.Start);
    const int start = byte;
    advance(m.End());
    bytes.append({start, byte});
  }
  const QByteArray replacement = ReplaceText.toUtf8();
  // All the replacements form one undo step.
  Editor->beginUndoAction();
  for (auto it = bytes.crbegin(); it != bytes.crend(); ++it) {
    Editor->SendScintilla(QsciScintilla::SCI_SETTARGETRANGE, it->first, it->second);
    Editor->SendScintilla(QsciScintilla::SCI_REPLACETARGET, replacement.size(), replacement.constData());
  }
  Editor->endUndoAction();
  // The caret goes behind the last replacement, where the next search continues.
  int caret = 0;
  int delta = 0;
  for (const QPair<int, int> &b : bytes) {
    caret = b.first + delta + int(replacement.size());
    delta += int(replacement.size()) - (b.second - b.first);
  }
  Editor->SetSelectionPositions(caret, caret);
  return true;
}

bool TorlSynCodeEditorFrame::DoSearch(bool backwards, bool replace) {
  bool found = false;
  if (replace) {
    if (ReplaceAll) {
      // Replace All collapses the selection to its start, so the replacement runs from there to
      // the end of the text.
      const int start = Editor->SelectionStartPosition();
      Editor->SetSelectionPositions(start, start);
    }
    // A read-only editor replaces nothing, and the method beeps below.
    found = !Editor->isReadOnly() && ReplaceInRange(ReplaceAll);
  } else {
    const QString text = Editor->FullText();
    const TorlTextSearch search(SearchText, {SearchMatchCase, SearchWholeWord, FRegexSearch});
    // Forward searches start at the caret, and backward ones end there. A forward match leaves the
    // caret at its end and a backward match at its start, so repeated searches never find the same
    // match again.
    const qsizetype caret = Editor->Utf16Index(Editor->CaretPosition());
    TorlTextMatch m =
        backwards ? search.FindBackward(text, 0, caret) : search.FindForward(text, caret, text.size());
    // Past the last match the search goes on from the other end, and says so.
    bool wrapped = false;
    if (!m.IsValid()) {
      m = backwards ? search.FindBackward(text, 0, text.size()) : search.FindForward(text, 0, text.size());
      wrapped = m.IsValid();
    }
    // An ordinary find clears the status text.
    SetStatusText(!m.IsValid() ? tr("\"%1\" was not found.").arg(SearchText)
                  : !wrapped   ? QString()
                  : backwards  ? tr("Passed the start of the file; continued from the end.")
                               : tr("Passed the end of the file; continued from the start."));
    if (m.IsValid()) {
      const int start = Editor->BytePosition(m.Start);
      const int end = Editor->BytePosition(m.End());
      if (backwards)
        Editor->SetSelectionPositions(end, start);
      else
        Editor->SetSelectionPositions(start, end);
      found = true;
    }
  }
  if (found) return true;
  QApplication::beep();
  // A failed search collapses the selection to the end it was moving toward.
  const int collapseTo = backwards ? Editor->SelectionStartPosition() : Editor->SelectionEndPosition();
  Editor->SetSelectionPositions(collapseTo, collapseTo);
  return false;
}

void TorlSynCodeEditorFrame::ShowFindDialog() {
  TZephrinFindDialog dialog(this);
  dialog.SetFindText(GetSearchDefault());
  dialog.SetWholeWords(SearchWholeWord);
  dialog.SetMatchCase(SearchMatchCase);
  dialog.SetRegularExpressions(FRegexSearch);
  // The options are taken back only when the dialog is confirmed.
  if (dialog.ShowModal() != mrOk) return;
  FRegexSearch = dialog.RegularExpressions();
  SearchWholeWord = dialog.WholeWords();
  SearchMatchCase = dialog.MatchCase();
  SearchText = dialog.FindText();
  FindNext();
}

void TorlSynCodeEditorFrame::ShowReplaceDialog() {
  TZephrinReplaceDialog dialog(this);
  dialog.SetFindText(GetSearchDefault());
  dialog.SetReplaceText(QString());
  dialog.SetWholeWords(SearchWholeWord);
  dialog.SetMatchCase(SearchMatchCase);
  // The dialog comes back after each round until it is closed with anything but OK. Regular
  // expressions are always off for replacing.
  while (dialog.ShowModal() == mrOk) {
    FRegexSearch = false;
    SearchMatchCase = dialog.MatchCase();
    SearchText = dialog.FindText();
    ReplaceText = dialog.ReplaceText();
    ReplaceAll = dialog.ReplaceAllChosen();
    SearchWholeWord = dialog.WholeWords();
    // Only a selection, which is usually the match found in the round before, is replaced.
    // FindNext then selects the next match for the following round.
    if (Editor->HasSelection()) DoSearch(false, true);
    FindNext();
    Editor->setFocus();
  }
}
