#pragma once
// The toolkit's code editor frame: a QScintilla editor on the "Code" page of bottom tabs, the
// editor frame's operations, loading with encoding detection and atomic saving in the file's own
// encoding, the search state with find and replace, and the Ctrl+Enter / Ctrl+F1 events.

#include "editing/orlBlockMatcher.h"
#include "editing/orlEditorFrame.h"
#include "editing/orlEditorPreferences.h"
#include "editing/orlSynEdit.h"
#include "editing/orlTextFileEncoding.h"

class QLabel;
class QSplitter;
class QTabWidget;

class TorlSynCodeEditorFrame : public TorlEditorFrame {
  Q_OBJECT
public:
  explicit TorlSynCodeEditorFrame(QWidget *parent = nullptr);

  QTabWidget *BottomTabs = nullptr;
  QWidget *CodeTab = nullptr; // the page of the "Code" tab
  TorlSynEdit *Editor = nullptr;
  QLabel *StatusLabel = nullptr;

  // Search state of this frame.
  bool SearchMatchCase = false;
  bool SearchWholeWord = false;
  QString SearchText;
  QString ReplaceText;
  bool ReplaceAll = false;
  bool UsesRegexSearch() const { return FRegexSearch; }
  void SetRegexSearch(bool value) { FRegexSearch = value; }

  void SetReadOnly(bool value) override;
  void LoadFromFile(const QString &fileName) override;
  void Save() override;
  void SaveAs(const QString &fileName) override;
  void Activate() override;
  void GotoLine(int line) override;
  void Undo() override;
  void Redo() override;
  void CutToClipboard() override;
  void CopyToClipboard() override;
  void PasteFromClipboard() override;
  void DeleteSelection() override;
  void SelectAll() override;

  void SetContent(const QString &text);

  // Tab width, blanks, margins, wrapping, caret and matching as the preferences say.
  void ApplyPreferences(const TorlEditorPreferences &preferences);
  const TorlEditorPreferences &Preferences() const { return FPreferences; }
  // Splits the Code page into two views of the one text, side by side (Qt::Horizontal) or one above
  // the other; with a split already there, only its orientation changes. Editor is the view that
  // last had the focus.
  void Split(Qt::Orientation orientation);
  void Unsplit();
  bool IsSplit() const { return FSecondView != nullptr; }
  Qt::Orientation SplitOrientation() const;
  // The views of the text: one, or two while split.
  QList<TorlSynEdit *> Views() const;

  // Moves the caret to the partner of the bracket or block word at it; false when there is none.
  bool GotoMatchingBracket();
  // The partner of the block word at the caret, as highlighted; none when nothing is highlighted.
  std::optional<TorlBlockPair> HighlightedBlockPair() const { return FHighlightedPair; }
  QString GetWordAtCursor() const;
  // 1-based; 0 and 0 without an editor.
  void GetCaretPosition(int &column, int &line) const;
  void SetStatusText(const QString &text);
  QString StatusText() const;

  // The file's most frequent line end when loaded (new files: the host's): new lines get it. Saving
  // writes every line end as it is.
  TorlLineEnding LineEnding() const { return FLineEnding; }
  // The encoding the file was read in (new files: UTF-8); saving writes it back in it.
  TorlTextEncoding Encoding() const { return FEncoding; }
  // The file's long lines are shown cut (and the editor is locked).
  bool TextCut() const { return FTextCut; }

  QString GetSearchDefault() const;
  void ShowFindDialog();
  void ShowReplaceDialog();
  bool FindNext();
  bool FindPrevious();
  // Searches (and replaces) with the frame's search state; true when anything was found.
  bool DoSearch(bool backwards, bool replace);

Q_SIGNALS:
  // A split made a second view: its caret moves are to be followed as the first view's are.
  void SecondViewCreated(TorlSynEdit *view);
  // The focus went to the other view of a split.
  void ActiveViewChanged(TorlSynEdit *view);
  void OnOpenFileAtCursor(TorlSynCodeEditorFrame *sender);
  void OnSearchWordAtCursor(TorlSynCodeEditorFrame *sender);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  // Key presses reach the frame first; true consumes the key.
  virtual bool EditorKeyPress(QKeyEvent *event);

private:
  void EditorModificationChanged(bool modified);
  void EditorTextChanged();
  void UpdateBlockMatch();
  std::optional<TorlBlockPair> BlockPairAtCaret();
  void ApplyPreferencesTo(TorlSynEdit *view);
  // Removes the blanks at the ends of all lines as one undo step.
  void TrimTrailingBlanks();

  TorlEditorPreferences FPreferences;
  QPointer<TorlSynEdit> FPrimaryView;
  QPointer<TorlSynEdit> FSecondView;
  QPointer<QSplitter> FSplitter;
  // The block pairs of the current text, found when first needed after a change.
  std::vector<TorlBlockPair> FBlockPairs;
  bool FBlockPairsValid = false;
  std::optional<TorlBlockPair> FHighlightedPair;
  bool ReplaceInRange(bool all);
  void LockForProblem(TorlTextProblem problem);

  bool FRegexSearch = false;
  bool FLoading = false;
  // The file of FileName exists but could not be loaded: Save would put other text in its place.
  bool FLoadFailed = false;
  TorlLineEnding FLineEnding = NativeLineEnding();
  TorlTextEncoding FEncoding = TorlTextEncoding::Utf8;
  bool FTextCut = false;
};
