#pragma once
// The program's Pascal code editor: FreePascal highlighting, code templates on Ctrl+J, a column
// ruler, colour styles with the configured font, line and text commenting, GUID insertion, and
// the "Preprocess" and "History" pages beside "Code".

#include "editing/orlCodeTemplates.h"
#include "editing/orlSynCodeEditorFrame.h"

class QComboBox;
class QToolBar;
class TorlCodeEditorStyles;
class TorlDiffView;
class TorlFreePascalLexer;
class TorlSettings;
class TorlSynRsRuler;

class TqvCodeEditorFrame : public TorlSynCodeEditorFrame {
  Q_OBJECT
public:
  // What changed when the caret moved.
  enum TStatusChange { scCaretX = 1, scCaretY = 2 };

  explicit TqvCodeEditorFrame(QWidget *parent = nullptr);

  QWidget *PreprocessTab = nullptr; // page of the "Preprocess" tab
  QWidget *HistoryTab = nullptr;    // page of the "History" tab
  TorlSynEdit *PreprocessView = nullptr;
  TorlSynEdit *HistoryView = nullptr;
  QComboBox *HistoryFileBox = nullptr;
  QTabWidget *HistoryTabs = nullptr;
  QToolBar *HistoryToolbar = nullptr;
  TorlDiffView *Diff = nullptr; // the "Difference" page
  TorlSynRsRuler *Ruler = nullptr;
  TorlFreePascalLexer *Highlighter = nullptr;
  TorlCodeTemplates Templates;

  // Where ApplyStyle reads the font settings and finds style files; not owned, may be unset (then
  // the defaults and the built-in style apply).
  const TorlSettings *Settings = nullptr;
  const TorlCodeEditorStyles *Styles = nullptr;

  void ApplyStyle(const QString &styleName);
  // Pascal colouring on or off (a file that is no Pascal source is shown in plain text).
  void SetPascalHighlighting(bool on);
  bool PascalHighlighting() const { return FPascalHighlighting; }
  void CommentSelectedLines();
  void CommentSelectedText();
  void InsertGUID();
  // Expands the template named before the caret; false when nothing was expanded.
  bool ExpandTemplate();

  void SetPreprocessTabVisible(bool value);
  void SetHistoryTabVisible(bool value);

Q_SIGNALS:
  void OnCaretMove(TqvCodeEditorFrame *sender, int changes);
  void OnPreprocessTabClick(TqvCodeEditorFrame *sender);
  void OnHistoryTabClick(TqvCodeEditorFrame *sender);
  void OnRollback(TqvCodeEditorFrame *sender);
  void OnSendToBuffer(TqvCodeEditorFrame *sender);

protected:
  bool EditorKeyPress(QKeyEvent *event) override;

private:
  void CaretMoved(int line, int index);
  void HistoryFileChanged(const QString &text);
  void ReplaceLines(int first, int last, const std::function<QString(const QString &)> &change);

  bool FPascalHighlighting = true;
  QString FStyleName;
  int FCaretLine = 0;
  int FCaretIndex = 0;
};
