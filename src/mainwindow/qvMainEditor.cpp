// The main window's editor commands: the editor preferences, the jump to the matching bracket or
// block word, the split view and folding.

#include "mainwindow/qvMain.h"

#include "editing/qvCodeEditorFrame.h"
#include "mainwindow/qvEditorPreferencesDialog.h"
#include "mainwindow/qvMainFrame.h"
#include "ui/zphActionList.h"
#include "ui/zphActions.h"

#include <QApplication>

// Runs the editor commands against the active code editor when there is one, and does nothing to
// the editor when there is none. Preferences are copied from the main frame, edited in a dialog,
// and only on OK saved to the settings and applied. The split commands and the unsplit command
// refresh the action states afterwards, and UpdateEditorCommandStates decides which commands are
// enabled.
void TqvMainForm::EditEditorPreferences() {
  TorlEditorPreferences preferences = FMainFrame->EditorPreferences();
  if (!TqvEditorPreferencesDialog::Execute(this, preferences)) return;
  preferences.Save(Settings());
  FMainFrame->SetEditorPreferences(preferences);
}

void TqvMainForm::GotoMatchingBracket() {
  // Beeps only when an editor exists and no match was found; with no editor the command stays
  // silent.
  if (TqvCodeEditorFrame *editor = ActiveCodeEditor(); editor && !editor->GotoMatchingBracket())
    QApplication::beep();
}

void TqvMainForm::SplitActiveEditor(Qt::Orientation orientation) {
  // The action states are refreshed even when there is no editor to split.
  if (TqvCodeEditorFrame *editor = ActiveCodeEditor()) editor->Split(orientation);
  UpdateActionStates();
}

void TqvMainForm::UnsplitActiveEditor() {
  if (TqvCodeEditorFrame *editor = ActiveCodeEditor()) editor->Unsplit();
  UpdateActionStates();
}

void TqvMainForm::FoldAllInActiveEditor(bool collapse) {
  if (TqvCodeEditorFrame *editor = ActiveCodeEditor()) editor->Editor->FoldAll(collapse);
}

void TqvMainForm::UpdateEditorCommandStates() {
  TqvCodeEditorFrame *editor = ActiveCodeEditor();
  for (QAction *action : {actSplitSideBySide, actSplitAboveAndBelow, actGotoMatchingBracket, actUnsplit})
    if (action) action->setEnabled(editor != nullptr);
  // Folding commands also need code folding switched on in the editor.
  for (QAction *action : {actFoldAll, actUnfoldAll})
    if (action) action->setEnabled(editor && editor->Editor->CodeFolding());
  // Must come after the first loop, which enabled Unsplit for any editor; this narrows it to an
  // editor that is split.
  if (actUnsplit) actUnsplit->setEnabled(editor && editor->IsSplit());
}

void TqvMainForm::LoadEditorPreferences() {
  FMainFrame->SetEditorPreferences(TorlEditorPreferences::Load(Settings()));
}
