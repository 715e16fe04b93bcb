#pragma once
// The program's editors area: the tabbed container with the welcome page as its first tab, files
// opened in Pascal code editors with the current style, and the code editors' events relayed.

#include "editing/orlEditorPreferences.h"
#include "editing/orlEditorsFrame.h"

class TorlCodeEditorStyles;
class TorlSettings;
class TqvCodeEditorFrame;
class TqvWelcomePageFrame;

class TqvMainFrame : public TorlEditorsFrame {
  Q_OBJECT
public:
  // settings and styles are where the editors read their style and font; neither is owned.
  TqvMainFrame(const TorlSettings *settings, const TorlCodeEditorStyles *styles, QWidget *parent = nullptr);

  TqvWelcomePageFrame *WelcomePage = nullptr;

  void ShowWelcomePage();
  // Opens path in a code editor tab, or activates the code editor already open on it (same full
  // path or same bare file name). A file that cannot be loaded raises its error and leaves no tab.
  // Only Pascal sources are coloured as Pascal.
  TqvCodeEditorFrame *OpenInEditor(const QString &path, bool showPreprocessPage, bool showHistoryPage);
  // An empty editor without a file, shown as "Untitled" and counted as modified.
  TqvCodeEditorFrame *NewUntitledEditor();
  // Opens path with its Preprocess and History pages and moves to line (and column, when above 0).
  void OpenAtLine(const QString &path, int line, int column = 0);
  // Applies the current style and font to every open code editor.
  void ApplyCodeEditorStyle();
  // Applies preferences to every open code editor and to those opened later.
  void SetEditorPreferences(const TorlEditorPreferences &preferences);
  const TorlEditorPreferences &EditorPreferences() const { return FPreferences; }
  // The style name stored under Editor/CodeEditorStyle ("Classic" when none).
  QString CodeEditorStyleName() const;
  TqvCodeEditorFrame *ActiveCodeEditor() const;

Q_SIGNALS:
  void OnCaretMove(TqvCodeEditorFrame *editor);
  void OnPreprocessTabClick(TqvCodeEditorFrame *editor);
  void OnHistoryTabClick(TqvCodeEditorFrame *editor);
  void OnOpenFileAtCursor(TqvCodeEditorFrame *editor);
  void OnSearchWordAtCursor(TqvCodeEditorFrame *editor);
  void OnRollback(TqvCodeEditorFrame *editor);
  void OnSendToBuffer(TqvCodeEditorFrame *editor);
  // A code editor was added (before its file is loaded).
  void EditorCreated(TqvCodeEditorFrame *editor);

private:
  TqvCodeEditorFrame *CreateCodeEditor(bool showPreprocessPage, bool showHistoryPage);
  const TorlSettings *FSettings;
  const TorlCodeEditorStyles *FStyles;
  TorlEditorPreferences FPreferences;
};
