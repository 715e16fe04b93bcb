// Format Source Code: the formatter over the active editor's selection, or its whole text.

#include "mainwindow/qvMain.h"

#include "formatter/orlDelforObjectPascalFormatter.h"
#include "editing/orlSynEdit.h"
#include "editing/qvCodeEditorFrame.h"
#include "ui/zphMessages.h"

namespace {
// The mode the compiler is told with -M among the switches (fpc's own default without one).
TorlPascalMode SwitchesMode(const QStringList &switches) {
  TorlPascalMode mode = TorlPascalMode::Fpc;
  for (const QString &word : switches)
    if (word.startsWith(QLatin1String("-M")))
      TorlPascalFormatLexer::ParseMode(QStringView(word).mid(2), mode);
  return mode;
}
} // namespace

void TqvMainForm::actFormatSourceCodeExecute() {
  TqvCodeEditorFrame *editor = ActiveCodeEditor();
  if (!editor || !Confirm(tr("Are you sure you want to format it?"))) return;
  TorlSynEdit *text = editor->Editor;
  if (!text->hasSelectedText()) text->selectAll();
  TorlDelforObjectPascalFormatter formatter;
  formatter.SetDefaultMode(SwitchesMode(CompileModeArguments()));
  const QString result = formatter.Format(text->selectedText());
  if (result.isEmpty()) {
    // Nothing is changed when the formatter cannot be sure to keep the program's meaning.
    editor->SetStatusText(tr("Not formatted: %1").arg(formatter.LastError()));
    return;
  }
  if (result == text->selectedText()) return;
  text->beginUndoAction();
  text->replaceSelectedText(result);
  text->endUndoAction();
}
