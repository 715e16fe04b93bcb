/*
 * Builds and manages the main window's editor tabs. The welcome page is made once and kept in
 * WelcomePage. Each code editor comes from CreateCodeEditor, which relays its signals as the
 * frame's own and gives it the settings, styles, stored preferences and current style name.
 * OpenInEditor then loads a file into it, and NewUntitledEditor marks it as new instead.
 * Preferences are kept in FPreferences so that editors created later get the same ones as those
 * already open.
 */
#include "mainwindow/qvMainFrame.h"
#include "core/qvSettingKeys.h"

#include "core/orlSettings.h"
#include "editing/orlSynEdit.h"
#include "editing/qvCodeEditorFrame.h"
#include "freepascal/qvFreePascal.h"
#include "mainwindow/qvWelcomePageFrame.h"
#include "ui/zphIcons.h"

#include <QFileInfo>

TqvMainFrame::TqvMainFrame(const TorlSettings *settings, const TorlCodeEditorStyles *styles, QWidget *parent)
    : TorlEditorsFrame(parent), FSettings(settings), FStyles(styles) {
  setObjectName(QStringLiteral("MainFrame"));
  // Editors show image 1, and image 2 while they hold unsaved changes.
  SetTabImages({QIcon(), zphIcon(QStringLiteral("tab-file")), zphIcon(QStringLiteral("tab-file-modified"))});
  // Made in the constructor, so the welcome page is always the first tab.
  ShowWelcomePage();
}

void TqvMainFrame::ShowWelcomePage() {
  // Made only once; later calls just bring the existing page to the front.
  if (!WelcomePage) {
    WelcomePage = new TqvWelcomePageFrame(this);
    AddPage(WelcomePage);
    WelcomePage->SetTabCaption(tr("Welcome"));
  }
  WelcomePage->ClickTab();
}

QString TqvMainFrame::CodeEditorStyleName() const {
  // A null settings object and an empty stored name both fall back to "Classic".
  const QString name = FSettings ? FSettings->Read(QvSetting::CodeEditorStyle) : QString();
  return name.isEmpty() ? QStringLiteral("Classic") : name;
}

TqvCodeEditorFrame *TqvMainFrame::ActiveCodeEditor() const {
  auto *editor = qobject_cast<TqvCodeEditorFrame *>(ActiveEditor());
  // Returns null when there is no active editor, when it is not a TqvCodeEditorFrame, or when its
  // Kind() is not 0.
  return editor && editor->Kind() == 0 ? editor : nullptr;
}

TqvCodeEditorFrame *TqvMainFrame::OpenInEditor(const QString &path, bool showPreprocessPage,
                                               bool showHistoryPage) {
  if (ActivateEditor(path, 0)) return ActiveCodeEditor();

  TqvCodeEditorFrame *editor = CreateCodeEditor(showPreprocessPage, showHistoryPage);
  // Highlighting is chosen from the path before the text is loaded.
  editor->SetPascalHighlighting(IsPascalSourceFile(path));
  try {
    editor->LoadFromFile(QFileInfo(path).absoluteFilePath());
  } catch (...) {
    // A file that cannot be read gets its message, not an empty tab standing for it.
    CloseEditor(editor);
    throw;
  }
  try {
    editor->Activate();
  } catch (...) {
    // Focusing can fail while the window is hidden; the tab is active all the same.
  }
  return editor;
}

TqvCodeEditorFrame *TqvMainFrame::NewUntitledEditor() {
  TqvCodeEditorFrame *editor = CreateCodeEditor(false, false);
  editor->SetPascalHighlighting(false);
  editor->SetTabCaption(tr("Untitled"));
  editor->SetIsNew(true);
  editor->Activate();
  return editor;
}

TqvCodeEditorFrame *TqvMainFrame::CreateCodeEditor(bool showPreprocessPage, bool showHistoryPage) {
  auto *editor = new TqvCodeEditorFrame(this);
  connect(editor, &TqvCodeEditorFrame::OnCaretMove, this,
          [this](TqvCodeEditorFrame *sender, int) { Q_EMIT OnCaretMove(sender); });
  connect(editor, &TqvCodeEditorFrame::OnPreprocessTabClick, this, &TqvMainFrame::OnPreprocessTabClick);
  connect(editor, &TqvCodeEditorFrame::OnHistoryTabClick, this, &TqvMainFrame::OnHistoryTabClick);
  // The relayed signals carry the captured derived pointer rather than the base-typed sender, so
  // receivers get a TqvCodeEditorFrame.
  connect(editor, &TqvCodeEditorFrame::OnOpenFileAtCursor, this,
          [this, editor](TorlSynCodeEditorFrame *) { Q_EMIT OnOpenFileAtCursor(editor); });
  connect(editor, &TqvCodeEditorFrame::OnSearchWordAtCursor, this,
          [this, editor](TorlSynCodeEditorFrame *) { Q_EMIT OnSearchWordAtCursor(editor); });
  connect(editor, &TqvCodeEditorFrame::OnRollback, this, &TqvMainFrame::OnRollback);
  connect(editor, &TqvCodeEditorFrame::OnSendToBuffer, this, &TqvMainFrame::OnSendToBuffer);
  editor->SetPreprocessTabVisible(showPreprocessPage);
  editor->SetHistoryTabVisible(showHistoryPage);
  AddEditor(editor);
  editor->SetImageIndex(1);
  editor->Settings = FSettings;
  editor->Styles = FStyles;
  editor->ApplyPreferences(FPreferences);
  editor->ApplyStyle(CodeEditorStyleName());
  // Emitted before OpenInEditor loads the file, so a listener that connects to FileNameChanged
  // here (as AttachInsight does) sees that load.
  Q_EMIT EditorCreated(editor);
  return editor;
}

void TqvMainFrame::OpenAtLine(const QString &path, int line, int column) {
  // A load failure propagates from OpenInEditor; it is not caught here.
  TqvCodeEditorFrame *editor = OpenInEditor(path, true, true);
  if (!editor) return;
  // Activated again because OpenInEditor ignores a failure to activate, while a failure here
  // reaches the caller.
  editor->Activate();
  editor->GotoLine(line);
  if (column > 0 && line > 0) editor->Editor->setCursorPosition(line - 1, column - 1);
}

void TqvMainFrame::ApplyCodeEditorStyle() {
  const QString name = CodeEditorStyleName();
  // The name is read once for all editors, and only Kind 0 code editors are restyled.
  for (int i = 0; i < EditorCount(); ++i)
    if (auto *editor = qobject_cast<TqvCodeEditorFrame *>(EditorAt(i)); editor && editor->Kind() == 0)
      editor->ApplyStyle(name);
}

void TqvMainFrame::SetEditorPreferences(const TorlEditorPreferences &preferences) {
  FPreferences = preferences;
  // Stored first so that CreateCodeEditor applies it to later editors. The cast is to the base
  // frame, so every syntax editor gets the preferences, not only Kind 0 code editors.
  for (int i = 0; i < EditorCount(); ++i)
    if (auto *editor = qobject_cast<TorlSynCodeEditorFrame *>(EditorAt(i)))
      editor->ApplyPreferences(preferences);
}
