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
}

QKeySequence TqvMainForm::GotoMatchingBracketKey() { return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B); }

void TqvMainForm::LoadEditorPreferences() {
  FMainFrame->SetEditorPreferences(TorlEditorPreferences::Load(Settings()));
}
