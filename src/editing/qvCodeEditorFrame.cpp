/*
 * Builds the Pascal code editor on top of TorlSynCodeEditorFrame. The constructor adds the
 * FreePascal lexer, the templates and the ruler to the editor, builds the read-only Preprocess and
 * History pages in BottomTabs, and ends by applying "Classic". ApplyStyle styles the first view
 * from a style file or the built-in style, sets the configured font, and copies the result to the
 * preprocess and history views, to a split's second view and to the diff grid.
 * SetPascalHighlighting calls ApplyStyle again because swapping the lexer drops the styles. The
 * comment and template commands edit Editor through Scintilla byte positions, so QString offsets
 * are first turned into UTF-8 byte counts.
 */
#include "editing/qvCodeEditorFrame.h"
#include "core/qvSettingKeys.h"

#include "core/orlException.h"
#include "core/orlSettings.h"
#include "editing/orlCodeEditorStyles.h"
#include "editing/orlDiffView.h"
#include "editing/orlFreePascalLexer.h"
#include "editing/orlPascalComments.h"
#include "editing/orlCodeEditorStyleApply.h"
#include "editing/orlSynRsRuler.h"
#include "ui/zphColors.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFontInfo>
#include <QKeyEvent>
#include <QTabBar>
#include <QTableView>
#include <QToolBar>
#include <QUuid>
#include <QVBoxLayout>

namespace {

// Makes a read-only editor for the bottom pages; it gets its colours and margins later, when
// ApplyStyle calls CopyEditorStyle on it.
TorlSynEdit *NewReadOnlyView(QWidget *parent, const QString &name) {
  auto *view = new TorlSynEdit(parent);
  view->setObjectName(name);
  view->setReadOnly(true);
  view->TrimTrailingBlanks = false;
  // A sideways scroll bar only for lines wider than the view, as in the code editor itself.
  view->SendScintilla(QsciScintilla::SCI_SETSCROLLWIDTHTRACKING, 1);
  // Starting the scroll width at 1 lets tracking widen it to the longest line drawn, instead of
  // keeping Scintilla's wider initial width.
  view->SendScintilla(QsciScintilla::SCI_SETSCROLLWIDTH, 1);
  return view;
}

// Zero margins and spacing let each page's children fill the tab edge to edge; widgets stack top
// to bottom in the order they are added.
QVBoxLayout *NewPageLayout(QWidget *page) {
  auto *layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  return layout;
}

} // namespace

TqvCodeEditorFrame::TqvCodeEditorFrame(QWidget *parent) : TorlSynCodeEditorFrame(parent) {
  Highlighter = new TorlFreePascalLexer(this);
  // The lexer goes on before folding is switched on, since the folds come from the highlighter.
  Editor->setLexer(Highlighter);
  Editor->SetCodeFolding(true);
  Templates.SetText(PascalCodeTemplatesText());
  Ruler = CreateSynRuler(Editor, 21, -1);
  Editor->SetGutterColors(UIColor(TzphColorRole::PanelGradientStart),
                          UIColor(TzphColorRole::PanelGradientEnd), QColor());

  // The Preprocess page is one read-only view filling the tab; the frame only fills its style, and
  // a click on the tab is passed on as OnPreprocessTabClick.
  PreprocessTab = new QWidget(BottomTabs);
  PreprocessView = NewReadOnlyView(PreprocessTab, QStringLiteral("PreprocessView"));
  NewPageLayout(PreprocessTab)->addWidget(PreprocessView);
  BottomTabs->addTab(PreprocessTab, tr("Preprocess"));

  // The History page holds its own tab widget, with the tabs at the bottom: a Contents page
  // (toolbar, file box, view) and the Difference page.
  HistoryTab = new QWidget(BottomTabs);
  HistoryTabs = new QTabWidget(HistoryTab);
  HistoryTabs->setObjectName(QStringLiteral("HistoryTabs"));
  HistoryTabs->setTabPosition(QTabWidget::South);
  HistoryTabs->setDocumentMode(true);
  NewPageLayout(HistoryTab)->addWidget(HistoryTabs);
  BottomTabs->addTab(HistoryTab, tr("History"));

  auto *contents = new QWidget(HistoryTabs);
  QVBoxLayout *contentsLayout = NewPageLayout(contents);
  HistoryToolbar = new QToolBar(contents);
  HistoryToolbar->setObjectName(QStringLiteral("HistoryToolbar"));
  HistoryToolbar->setMovable(false);
  HistoryToolbar->setIconSize(QSize(16, 16));
  HistoryToolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // The toolbar actions only emit signals that carry this frame; connected listeners do the
  // rollback and send-to-buffer work.
  connect(HistoryToolbar->addAction(tr("Rollback to this version")), &QAction::triggered, this,
          [this]() { Q_EMIT OnRollback(this); });
  HistoryToolbar->addSeparator();
  connect(HistoryToolbar->addAction(tr("Send to buffer")), &QAction::triggered, this,
          [this]() { Q_EMIT OnSendToBuffer(this); });
  // The box is editable so a path can be typed. Each text change goes to HistoryFileChanged, which
  // ignores text that is not an existing file.
  HistoryFileBox = new QComboBox(contents);
  HistoryFileBox->setObjectName(QStringLiteral("HistoryFileBox"));
  HistoryFileBox->setEditable(true);
  HistoryView = NewReadOnlyView(contents, QStringLiteral("HistoryView"));
  contentsLayout->addWidget(HistoryToolbar);
  contentsLayout->addWidget(HistoryFileBox);
  // Stretch 1 gives the view all spare height, while the toolbar and box keep their natural size.
  contentsLayout->addWidget(HistoryView, 1);
  HistoryTabs->addTab(contents, tr("Contents"));
  connect(HistoryFileBox, &QComboBox::currentTextChanged, this, &TqvCodeEditorFrame::HistoryFileChanged);

  Diff = new TorlDiffView(HistoryTabs);
  Diff->setObjectName(QStringLiteral("Difference"));
  HistoryTabs->addTab(Diff, tr("Difference"));

  // tabBarClicked also fires for the tab that is already current, so listeners hear of every click
  // and can refresh the page each time.
  connect(BottomTabs->tabBar(), &QTabBar::tabBarClicked, this, [this](int index) {
    if (BottomTabs->widget(index) == PreprocessTab)
      Q_EMIT OnPreprocessTabClick(this);
    else if (BottomTabs->widget(index) == HistoryTab)
      Q_EMIT OnHistoryTabClick(this);
  });
  connect(Editor, &QsciScintilla::cursorPositionChanged, this, &TqvCodeEditorFrame::CaretMoved);
  // A split's second view is styled here because ApplyStyle reaches it only while IsSplit() holds.
  // It copies the primary's style, folding state, margin font and gutter colours.
  connect(this, &TorlSynCodeEditorFrame::SecondViewCreated, this, [this](TorlSynEdit *view) {
    CopyEditorStyle(Editor, view);
    view->SetCodeFolding(FPascalHighlighting);
    const TorlEditorGutter gutter = EditorGutter(Editor);
    view->setMarginsFont(Editor->font());
    view->UpdateGutterWidth();
    view->SetGutterColors(gutter.GradientStartColor, gutter.GradientEndColor, gutter.TextColor);
    // Only caret moves in the view that is currently Editor are reported; the other view stays
    // silent until it becomes active.
    connect(view, &QsciScintilla::cursorPositionChanged, this, [this, view](int line, int index) {
      if (view == Editor) CaretMoved(line, index);
    });
  });
  // Switching views reports the new view's caret, so OnCaretMove fires when its line or column
  // differs from the stored one.
  connect(this, &TorlSynCodeEditorFrame::ActiveViewChanged, this, [this](TorlSynEdit *view) {
    int line = 0, index = 0;
    view->getCursorPosition(&line, &index);
    CaretMoved(line, index);
  });

  // Settings and Styles are still null here, so this applies the default font and the built-in
  // classic style.
  ApplyStyle(QStringLiteral("Classic"));
  BottomTabs->setCurrentWidget(CodeTab);
}

void TqvCodeEditorFrame::CaretMoved(int line, int index) {
  int changes = 0;
  if (index != FCaretIndex) changes |= scCaretX;
  if (line != FCaretLine) changes |= scCaretY;
  FCaretLine = line;
  FCaretIndex = index;
  if (changes) Q_EMIT OnCaretMove(this, changes);
}

void TqvCodeEditorFrame::HistoryFileChanged(const QString &text) {
  // This runs on every change of the box, so a partial path does nothing and the view keeps its
  // last contents.
  if (text.isEmpty() || !QFileInfo(text).isFile()) return;
  // Each file is decoded with the encoding detected for it. A file that cannot be read is passed
  // over like a name that is no file: the user is still typing into the box.
  try {
    HistoryView->SetFullText(LoadTextFile(text).Text);
  } catch (const Exception &) {
  }
}

void TqvCodeEditorFrame::SetPascalHighlighting(bool on) {
  if (on == FPascalHighlighting) return;
  FPascalHighlighting = on;
  // Only Editor gets the new lexer; the loop below sets folding on every view.
  Editor->setLexer(on ? Highlighter : nullptr);
  // The folds come from the highlighter: without it there are none.
  for (TorlSynEdit *view : Views())
    view->SetCodeFolding(on);
  // Setting the lexer resets the editor's styles: the colours and font go on again.
  ApplyStyle(FStyleName);
}

void TqvCodeEditorFrame::ApplyStyle(const QString &styleName) {
  // The name is kept so that SetPascalHighlighting can reapply the same style after a lexer swap.
  FStyleName = styleName;
  // The first view holds the highlighter; a second view of a split copies from it.
  TorlSynEdit *primary = Views().constFirst();
  // If Styles is unset or the name has no file, the empty path selects the built-in classic style.
  const QString file = Styles ? Styles->StyleFileFor(styleName) : QString();
  if (!file.isEmpty())
    ApplyStyleFile(primary, file);
  else
    ApplyClassicStyle(primary);

  // Without Settings, the setting keys' own defaults apply. A size of 0 or less becomes 10 points.
  const QString fontName = Settings ? Settings->Read(QvSetting::EditorFontName)
                                    : QString::fromUtf8(QvSetting::EditorFontName.Default);
  const int fontSize =
      Settings ? Settings->Read(QvSetting::EditorFontSize) : QvSetting::EditorFontSize.Default;
  QFont wanted(fontName);
  wanted.setStyleHint(QFont::Monospace);
  wanted.setFixedPitch(true);
  // Scintilla takes the family by name only, so hand it the face the hint resolved to: a host
  // without the configured font then falls back to a monospaced one, not to the default sans.
  QFont font(QFontInfo(wanted).family());
  font.setStyleHint(QFont::Monospace);
  font.setPointSize(fontSize > 0 ? fontSize : 10);
  // The lexer draws the text with its own fonts, so it gets the font as well. The margins follow
  // so line numbers use the same face, and the gutter width is then recomputed for it.
  Highlighter->SetBaseFont(font);
  primary->setFont(font);
  primary->setMarginsFont(font);
  primary->UpdateGutterWidth();

  // The gutter colours are read back from the styled primary, so whatever the style chose carries
  // over to every copy and to the diff grid.
  const TorlEditorGutter gutter = EditorGutter(primary);
  primary->SetGutterColors(gutter.GradientStartColor, gutter.GradientEndColor, gutter.TextColor);

  Diff->LineNumberColor = gutter.GradientStartColor;
  QList<TorlSynEdit *> copies{PreprocessView, HistoryView};
  // The second view of a split is the last of Views() and is included only while the frame is
  // split.
  if (IsSplit()) copies.append(Views().constLast());
  for (TorlSynEdit *view : copies) {
    CopyEditorStyle(primary, view);
    view->setMarginsFont(font);
    view->UpdateGutterWidth();
    view->SetGutterColors(gutter.GradientStartColor, gutter.GradientEndColor, gutter.TextColor);
  }
  Diff->SetGridFont(font);
  // The diff grid's number column matches the width of margin 0, and its colours come from the
  // lexer's Space paper and Identifier ink.
  Diff->SetLineNumberWidth(primary->marginWidth(0));
  Diff->SetGridColor(Highlighter->paper(int(TorlPascalTokenKind::Space)));
  Diff->SetTextColor(Highlighter->color(int(TorlPascalTokenKind::Identifier)));
  // The current line's and the matches' colours follow the style's paper and ink.
  ApplyPreferences(Preferences());
  // The ruler is updated last so it measures the editor with its final font.
  Ruler->UpdateFromEditor();
}

// Replaces each line from its start up to its end position, so the line break itself is never
// touched and change receives the line without it. Positions are read inside the loop because a
// replacement shifts every later line. The result is sent as UTF-8 because Scintilla counts in
// bytes.
void TqvCodeEditorFrame::ReplaceLines(int first, int last,
                                      const std::function<QString(const QString &)> &change) {
  // One undoable edit; line ends stay, and Scintilla moves the selection along with the text.
  Editor->beginUndoAction();
  for (int line = first; line <= last; ++line) {
    const long start = Editor->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line);
    const long end = Editor->SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, line);
    const QString text = Editor->LineText(line);
    const QByteArray replacement = change(text).toUtf8();
    Editor->SendScintilla(QsciScintilla::SCI_SETTARGETRANGE, start, end);
    Editor->SendScintilla(QsciScintilla::SCI_REPLACETARGET, replacement.size(), replacement.constData());
  }
  Editor->endUndoAction();
}

void TqvCodeEditorFrame::CommentSelectedLines() {
  if (Editor->isReadOnly()) return;
  const auto lineOf = [this](long pos) {
    return int(Editor->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, pos));
  };
  const int selStart = Editor->SelectionStartPosition();
  const int selEnd = Editor->SelectionEndPosition();
  const int endLine = lineOf(selEnd);
  // The end column is a byte offset from the start of the selection's last line.
  // CommentedLineRange uses it, the selection state and the caret's line to pick the lines to
  // toggle.
  const int endColumn = selEnd - int(Editor->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, endLine));
  const TorlLineRange range = CommentedLineRange(selStart != selEnd, lineOf(selStart), endLine, endColumn,
                                                 lineOf(Editor->CaretPosition()));
  ReplaceLines(range.First, range.Last, TogglePascalLineComment);
}

// Without a selection, falls back to line comments. A rectangular selection or a read-only editor
// does nothing. Afterwards the selection covers the replacement, measured in UTF-8 bytes, so a
// second call acts on exactly the new text.
void TqvCodeEditorFrame::CommentSelectedText() {
  if (!Editor->HasSelection()) {
    CommentSelectedLines();
    return;
  }
  if (Editor->IsRectangularSelection() || Editor->isReadOnly()) return;
  const int start = Editor->SelectionStartPosition();
  const QByteArray replacement = TogglePascalBraceComment(Editor->selectedText()).toUtf8();
  Editor->SendScintilla(QsciScintilla::SCI_REPLACESEL, replacement.constData());
  Editor->SetSelectionPositions(start, start + int(replacement.size()));
}

void TqvCodeEditorFrame::InsertGUID() {
  const QUuid guid = QUuid::createUuid();
  if (guid.isNull() || Editor->isReadOnly()) return;
  // The GUID is inserted upper case as a bracketed Pascal string,
  // ['{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}'], replacing any selection.
  const QString text =
      QStringLiteral("['") + guid.toString(QUuid::WithBraces).toUpper() + QStringLiteral("']");
  Editor->SendScintilla(QsciScintilla::SCI_REPLACESEL, text.toUtf8().constData());
}

bool TqvCodeEditorFrame::ExpandTemplate() {
  if (Editor->isReadOnly()) return false;
  int lineStart = 0;
  qsizetype caretIndex = 0;
  const QString text = Editor->CaretLineText(caretIndex, &lineStart);
  // The line break follows the editor's EOL mode, so a multi-line template body keeps the
  // document's line ends.
  const QString lineBreak =
      QString::fromLatin1(LineEndingText(Editor->eolMode() == QsciScintilla::EolWindows ? TorlLineEnding::CrLf
                                         : Editor->eolMode() == QsciScintilla::EolMac   ? TorlLineEnding::Cr
                                                                                      : TorlLineEnding::Lf));
  const auto expansion = Templates.Expand(text, caretIndex, lineBreak);
  if (!expansion) return false;
  // TokenStart, TokenLength and CaretOffset are QString indexes. Each becomes a byte position by
  // encoding the text before it: a token at index 3 after "é" and two spaces starts at byte
  // lineStart+4, because é is 2 bytes.
  const int tokenStart = lineStart + int(text.left(expansion->TokenStart).toUtf8().size());
  const int tokenEnd =
      tokenStart + int(text.mid(expansion->TokenStart, expansion->TokenLength).toUtf8().size());
  const QByteArray body = expansion->Text.toUtf8();
  Editor->beginUndoAction();
  Editor->SendScintilla(QsciScintilla::SCI_SETTARGETRANGE, tokenStart, tokenEnd);
  Editor->SendScintilla(QsciScintilla::SCI_REPLACETARGET, body.size(), body.constData());
  Editor->endUndoAction();
  const int newCaret = tokenStart + int(expansion->Text.left(expansion->CaretOffset).toUtf8().size());
  Editor->SetSelectionPositions(newCaret, newCaret);
  return true;
}

bool TqvCodeEditorFrame::EditorKeyPress(QKeyEvent *event) {
  // Meta and keypad flags are masked out. Ctrl+J with Shift or Alt held goes to the base frame.
  // Ctrl+J is consumed even when no template expands.
  const Qt::KeyboardModifiers mods =
      event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  if (mods == Qt::ControlModifier && event->key() == Qt::Key_J) {
    ExpandTemplate();
    return true;
  }
  return TorlSynCodeEditorFrame::EditorKeyPress(event);
}

void TqvCodeEditorFrame::SetPreprocessTabVisible(bool value) {
  // The tab is hidden but its page is kept; indexOf finds the page wherever the tab now sits.
  BottomTabs->setTabVisible(BottomTabs->indexOf(PreprocessTab), value);
}

void TqvCodeEditorFrame::SetHistoryTabVisible(bool value) {
  BottomTabs->setTabVisible(BottomTabs->indexOf(HistoryTab), value);
}
