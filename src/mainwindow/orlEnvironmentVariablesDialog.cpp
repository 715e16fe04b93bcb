/*
 * Keeps the editable environment in Variables, a list of NAME=VALUE lines filled by LoadVariables,
 * while the list box shows only the names. EditVariable finds a line by name through IndexOfName,
 * using the host's case rule, and then replaces, adds or removes that line. Nothing reaches the
 * process until ApplyVariables, which the caller runs after OK, so LoadVariables must come before
 * any editing. The list box is filled only on load, and edits do not change it.
 */
#include "mainwindow/orlEnvironmentVariablesDialog.h"

#include "mainwindow/orlEnvironment.h"
#include "ui/SpTBXInputBox.h"
#include "ui/zphTranslate.h"

namespace {
// The longest text the input box holds, used to tell a cut answer from a real edit.
constexpr int KInputBoxLimit = 255;
}

TorlEnvironmentVariablesDialog::TorlEnvironmentVariablesDialog(QWidget *owner) : TZephrinDialog(owner) {
  setObjectName(QStringLiteral("EnvironmentVariablesDialog"));
  TitleBar()->SetCaptionButtons(false, false, false);
  SetTitle(TranslateString("Set Environment Variables..."));
  SetSize(400, 360);
  TSpTBXPanel *client = Factory()->Panel()->Borders(false)->Align(TzphAlign::alClient)->Control();
  auto f = Factory()->WithParent(client);
  TSpTBXPanel *upper = f->Panel()->Borders(false)->Height(280)->Align(TzphAlign::alTop)->Control();
  auto u = f->WithParent(upper);

  VariablesLabel = u->Label()->Caption(TranslateString("Variables"))->Left(20)->Top(16)->Control();
  VariablesLabel->adjustSize();
  Rows = u->ListBox()
             ->Cursor(Qt::PointingHandCursor)
             ->Bounds(20, 40, 360, 192)
             ->OnDblClick([this](QObject *) { EditVariable(); })
             ->Control();
  EditButton = u->Button()
                   ->Caption(TranslateString("Edit"))
                   ->Cursor(Qt::PointingHandCursor)
                   ->Left(20)
                   ->Top(244)
                   ->OnClick([this](QObject *) { EditVariable(); })
                   ->Control();

  const int buttonTop = upper->y() + upper->height() + 12;
  const TOkCancel buttons =
      AddOkCancelButtons(TranslateString("OK"), TranslateString("Cancel"), 220, 304, buttonTop);
  OkButton = buttons.Ok;
  CancelButton = buttons.Cancel;
}

void TorlEnvironmentVariablesDialog::LoadVariables() {
  Variables.clear();
  const QStringList lines = ProcessEnvironmentLines();
  for (const QString &line : lines) {
    const QString name = EnvironmentLineName(line);
    // Lines without a name (Windows keeps per-drive folders as "=C:=C:\...") are not variables to edit.
    if (name.isEmpty()) continue;
    // Values are stored expanded: a value "$HOME/bin" is kept with HOME's value put in, so
    // applying writes the expanded form back.
    Variables.append(name + u'=' + ExpandEnvironmentReferences(EnvironmentLineValue(line)));
  }
  // The names are taken from Variables after the nameless lines are filtered out, so at load, row
  // i of the list matches Variables[i].
  QStringList names;
  for (const QString &line : std::as_const(Variables))
    names.append(EnvironmentLineName(line));
  Rows->SetItems(names);
}

void TorlEnvironmentVariablesDialog::ApplyVariables() const {
  // Each result is ignored, so every line is tried.
  for (const QString &line : Variables)
    SetProcessEnvironmentVariable(EnvironmentLineName(line), EnvironmentLineValue(line));
}

int TorlEnvironmentVariablesDialog::IndexOfName(const QString &name) const {
  for (int i = 0; i < Variables.size(); ++i)
    if (SameEnvironmentName(EnvironmentLineName(Variables[i]), name)) return i;
  return -1;
}

QString TorlEnvironmentVariablesDialog::ValueOf(const QString &name) const {
  const int i = IndexOfName(name);
  return i < 0 ? QString() : EnvironmentLineValue(Variables[i]);
}

void TorlEnvironmentVariablesDialog::EditVariable() {
  QListWidgetItem *item = Rows->currentItem();
  if (!item || !item->isSelected()) return;
  const QString name = item->text();
  // A name that was removed from Variables shows an empty value.
  const QString value = ValueOf(name);
  const QString answer = InputBox(TranslateString("Edit Environment Variable"),
                                  TranslateString("Please, enter the new value:"), value);
  // The input box holds at most 255 characters: a longer value that comes back cut only because it
  // was shown is left as it was.
  if (answer == value || (value.size() > KInputBoxLimit && answer == value.left(KInputBoxLimit))) return;
  const int i = IndexOfName(name);
  // Removing the line leaves the name in the list box; editing it again shows an empty value, and
  // a new value then adds the line back at the end.
  if (answer.isEmpty()) {
    if (i >= 0) Variables.removeAt(i);
  } else if (i >= 0) {
    Variables[i] = name + u'=' + answer;
  } else {
    Variables.append(name + u'=' + answer);
  }
}
