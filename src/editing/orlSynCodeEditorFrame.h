#pragma once
// The toolkit's code editor frame: a QScintilla editor on the "Code" page of bottom tabs, the
// editor frame's operations, loading with encoding detection and atomic UTF-8 saving, the search
// state with find and replace, and the Ctrl+Enter / Ctrl+F1 events.

#include "editing/orlEditorFrame.h"
#include "editing/orlSynEdit.h"
#include "editing/orlTextFileEncoding.h"

class QLabel;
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
  QString GetWordAtCursor() const;
  // 1-based; 0 and 0 without an editor.
  void GetCaretPosition(int &column, int &line) const;
  void SetStatusText(const QString &text);
  QString StatusText() const;

  // The line end the file had when loaded (new files: the host's); saving keeps it.
  TorlLineEnding LineEnding() const { return FLineEnding; }

  QString GetSearchDefault() const;
  void ShowFindDialog();
  void ShowReplaceDialog();
  bool FindNext();
  bool FindPrevious();
  // Searches (and replaces) with the frame's search state; true when anything was found.
  bool DoSearch(bool backwards, bool replace);

Q_SIGNALS:
  void OnOpenFileAtCursor(TorlSynCodeEditorFrame *sender);
  void OnSearchWordAtCursor(TorlSynCodeEditorFrame *sender);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  // Key presses reach the frame first; true consumes the key.
  virtual bool EditorKeyPress(QKeyEvent *event);

private:
  void EditorTextChanged();
  bool ReplaceInRange(bool all);

  bool FRegexSearch = false;
  bool FLoading = false;
  // The file of FileName exists but could not be loaded: Save would put other text in its place.
  bool FLoadFailed = false;
  TorlLineEnding FLineEnding = NativeLineEnding();
};
