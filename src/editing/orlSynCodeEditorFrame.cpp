#include "editing/orlSynCodeEditorFrame.h"

#include "core/orlException.h"
#include "core/orlFiles.h"
#include "editing/orlTextSearch.h"
#include "editing/zphFindDialog.h"
#include "editing/zphReplaceDialog.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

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
  Editor->SendScintilla(QsciScintilla::SCI_SETCARETLINEVISIBLEALWAYS, 1);
  // Alt+drag makes a column selection.
  Editor->SendScintilla(QsciScintilla::SCI_SETMOUSESELECTIONRECTANGULARSWITCH, 1);
  Editor->SendScintilla(QsciScintilla::SCI_SETSCROLLWIDTHTRACKING, 1);
  Editor->SendScintilla(QsciScintilla::SCI_SETSCROLLWIDTH, 1);
  Editor->SendScintilla(QsciScintilla::SCI_SETENDATLASTLINE, 1);
  Editor->SendScintilla(QsciScintilla::SCI_SETEOLMODE,
                        long(FLineEnding == TorlLineEnding::CrLf ? QsciScintilla::SC_EOL_CRLF
                             : FLineEnding == TorlLineEnding::Cr ? QsciScintilla::SC_EOL_CR
                                                                 : QsciScintilla::SC_EOL_LF));
  Editor->SetGutterColors(QColor(), QColor(), QColor());
  Editor->installEventFilter(this);
  connect(Editor, &QsciScintilla::textChanged, this, &TorlSynCodeEditorFrame::EditorTextChanged);

  StatusLabel = new QLabel(QStringLiteral(" "), BottomTabs);
  StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
  QFont bold = StatusLabel->font();
  bold.setBold(true);
  StatusLabel->setFont(bold);
  StatusLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  StatusLabel->setContentsMargins(0, 0, 6, 0);
  BottomTabs->setCornerWidget(StatusLabel, Qt::BottomRightCorner);
}

void TorlSynCodeEditorFrame::EditorTextChanged() {
  if (!FLoading) SetModified(true);
}

void TorlSynCodeEditorFrame::SetReadOnly(bool value) {
  TorlEditorFrame::SetReadOnly(value);
  // The editor follows the flag, so an unlocked file can be edited at once.
  if (Editor) Editor->setReadOnly(value);
}


void TorlSynCodeEditorFrame::LoadFromFile(const QString &fileName) {
  SetFileName(fileName);
  FLoadFailed = false;
  if (QFileInfo(fileName).isFile()) {
    FLoadFailed = true; // until the whole text is in
    // Refused whole when too large: a file shown in part would be cut short by the next save.
    QByteArray bytes = ReadFileBytes(fileName, MaxTextFileSize);
    // The editor holds UTF-8: text that already is UTF-8 (or plain ASCII) goes in as it is, which
    // spares decoding and encoding a large file again.
    const TorlTextEncoding encoding = DetectTextEncoding(bytes);
    if (encoding == TorlTextEncoding::Utf8Bom)
      bytes.remove(0, 3);
    else if (encoding != TorlTextEncoding::Utf8 && !(encoding == TorlTextEncoding::Ansi && IsAsciiText(bytes)))
      bytes = DecodeText(bytes, encoding).toUtf8();
    FLineEnding = DominantLineEnding(bytes);

    FLoading = true;
    Editor->SendScintilla(QsciScintilla::SCI_SETREADONLY, 0L);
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
      throw EFileError(tr("Cannot open file \"%1\". Not enough memory to hold it.").arg(fileName));
    }
    Editor->SendScintilla(QsciScintilla::SCI_SETUNDOCOLLECTION, 1L);
    Editor->SendScintilla(QsciScintilla::SCI_EMPTYUNDOBUFFER);
    Editor->SendScintilla(QsciScintilla::SCI_SETSAVEPOINT);
    FLoading = false;
    FLoadFailed = false;
    Editor->setEolMode(FLineEnding == TorlLineEnding::CrLf ? QsciScintilla::EolWindows
                       : FLineEnding == TorlLineEnding::Cr ? QsciScintilla::EolMac
                                                           : QsciScintilla::EolUnix);
    Editor->SendScintilla(QsciScintilla::SCI_GOTOPOS, 0L);
    SetModified(false);
  }
  Editor->setReadOnly(ReadOnly());
}

void TorlSynCodeEditorFrame::Save() {
  if (FLoadFailed)
    throw EFileError(tr("Cannot save file \"%1\". It could not be opened, and saving would replace it "
                        "with the text shown here.")
                         .arg(FileName()));
  SaveTextFile(FileName(), Editor->FullText(), FLineEnding); // throws EFileError, the old file stays
  Editor->SendScintilla(QsciScintilla::SCI_SETSAVEPOINT);
  SetModified(false);
}

void TorlSynCodeEditorFrame::SaveAs(const QString &fileName) {
  // A name chosen for saving is written whatever happened to the file loaded before.
  SetFileName(fileName);
  FLoadFailed = false;
  Save();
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
  Editor->SendScintilla(QsciScintilla::SCI_CLEAR);
}
void TorlSynCodeEditorFrame::SelectAll() {
  Editor->selectAll(true);
}

void TorlSynCodeEditorFrame::SetContent(const QString &text) {
  Editor->SetFullText(text);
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
  if (watched == Editor && event->type() == QEvent::KeyPress)
    return EditorKeyPress(static_cast<QKeyEvent *>(event));
  return TorlEditorFrame::eventFilter(watched, event);
}

bool TorlSynCodeEditorFrame::EditorKeyPress(QKeyEvent *event) {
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
      const int start = Editor->SelectionStartPosition();
      Editor->SetSelectionPositions(start, start);
    }
    found = !Editor->isReadOnly() && ReplaceInRange(ReplaceAll);
  } else {
    const QString text = Editor->FullText();
    const TorlTextSearch search(SearchText, {SearchMatchCase, SearchWholeWord, FRegexSearch});
    const qsizetype caret = Editor->Utf16Index(Editor->CaretPosition());
    TorlTextMatch m =
        backwards ? search.FindBackward(text, 0, caret) : search.FindForward(text, caret, text.size());
    // Past the last match the search goes on from the other end, and says so.
    bool wrapped = false;
    if (!m.IsValid()) {
      m = backwards ? search.FindBackward(text, 0, text.size()) : search.FindForward(text, 0, text.size());
      wrapped = m.IsValid();
    }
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
  while (dialog.ShowModal() == mrOk) {
    FRegexSearch = false;
    SearchMatchCase = dialog.MatchCase();
    SearchText = dialog.FindText();
    ReplaceText = dialog.ReplaceText();
    ReplaceAll = dialog.ReplaceAllChosen();
    SearchWholeWord = dialog.WholeWords();
    if (Editor->HasSelection()) DoSearch(false, true);
    FindNext();
    Editor->setFocus();
  }
}
