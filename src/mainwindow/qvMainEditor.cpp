// The main window's editor commands: the editor preferences and the jump to the matching bracket
// or block word.

#include "mainwindow/qvMain.h"

#include "editing/qvCodeEditorFrame.h"
#include "mainwindow/qvEditorPreferencesDialog.h"
#include "mainwindow/qvMainFrame.h"
#include "ui/zphActionList.h"
#include "ui/zphActions.h"

#include <QApplication>

void TqvMainForm::CreateEditorCommands() {
  actEditorPreferences = AddAction(al_actOptions, tr("&Editor..."), true, -1, nullptr);
  actEditorPreferences->setObjectName(QStringLiteral("actEditorPreferences"));
  Bind(actEditorPreferences, [this]() {
    TorlEditorPreferences preferences = FMainFrame->EditorPreferences();
    if (!TqvEditorPreferencesDialog::Execute(this, preferences)) return;
    preferences.Save(Settings());
    FMainFrame->SetEditorPreferences(preferences);
  });

  actGotoMatchingBracket = AddAction(al_actSearch, tr("Go to &Matching Bracket"), true, -1, nullptr);
  actGotoMatchingBracket->setObjectName(QStringLiteral("actGotoMatchingBracket"));
  // Neither the editor control's key map nor another command uses this key.
  actGotoMatchingBracket->setShortcut(GotoMatchingBracketKey());
  Bind(actGotoMatchingBracket, [this]() {
    if (TqvCodeEditorFrame *editor = ActiveCodeEditor(); editor && !editor->GotoMatchingBracket())
      QApplication::beep();
  });

  // Split view: the active file in two views of one text.
  actSplitSideBySide = AddAction(al_actView, tr("Split Editor Side by Si&de"), true, -1, nullptr);
  actSplitSideBySide->setObjectName(QStringLiteral("actSplitSideBySide"));
  actSplitAboveAndBelow = AddAction(al_actView, tr("Split Editor &Above and Below"), true, -1, nullptr);
  actSplitAboveAndBelow->setObjectName(QStringLiteral("actSplitAboveAndBelow"));
  actUnsplit = AddAction(al_actView, tr("&Unsplit Editor"), true, -1, nullptr);
  actUnsplit->setObjectName(QStringLiteral("actUnsplit"));
  Bind(actSplitSideBySide, [this]() {
    if (TqvCodeEditorFrame *editor = ActiveCodeEditor()) editor->Split(Qt::Horizontal);
    UpdateActionStates();
  });
  Bind(actSplitAboveAndBelow, [this]() {
    if (TqvCodeEditorFrame *editor = ActiveCodeEditor()) editor->Split(Qt::Vertical);
    UpdateActionStates();
  });
  Bind(actUnsplit, [this]() {
    if (TqvCodeEditorFrame *editor = ActiveCodeEditor()) editor->Unsplit();
    UpdateActionStates();
  });
}

void TqvMainForm::UpdateEditorCommandStates() {
  TqvCodeEditorFrame *editor = ActiveCodeEditor();
  for (QAction *action : {actSplitSideBySide, actSplitAboveAndBelow, actGotoMatchingBracket, actUnsplit})
    if (action) action->setEnabled(editor != nullptr);
  if (actUnsplit) actUnsplit->setEnabled(editor && editor->IsSplit());
}

QKeySequence TqvMainForm::GotoMatchingBracketKey() { return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B); }

void TqvMainForm::LoadEditorPreferences() {
  FMainFrame->SetEditorPreferences(TorlEditorPreferences::Load(Settings()));
}
