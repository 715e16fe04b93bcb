/*
 * Drives the shared items-management dialog over a compile-mode list. The add, delete and edit
 * callbacks set in the constructor change that list in place, and each ends by rebuilding the
 * shown names with RefreshList. SetCompileModes must come first: until then every action returns
 * at once and the list is empty. A row's index is also the mode's index, because RefreshList lists
 * the modes in their own order.
 */
#include "freepascal/qvCompileModesManagementDialog.h"

#include "freepascal/qvFreePascalCompileModes.h"
#include "ui/SpTBXInputBox.h"

TqvCompileModesManagementDialog::TqvCompileModesManagementDialog(QWidget *owner)
    : TorlBaseItemsManagementDialog(owner) {
  setObjectName(QStringLiteral("CompileModesManagementDialog"));
  SetTitle(QStringLiteral("Edit Compiler Modes"));
  // The callbacks ignore their sender argument and act on the current selection.
  SetOnAdd([this](QObject *) { AddMode(); });
  SetOnDelete([this](QObject *) { DeleteMode(); });
  SetOnEdit([this](QObject *) { EditMode(); });
}

void TqvCompileModesManagementDialog::SetCompileModes(TqvFreePascalCompileModes *modes) {
  CompileModes = modes;
  RefreshList();
}

void TqvCompileModesManagementDialog::SelectMode(const QString &name) {
  // When several modes share a name, the first row wins.
  for (int i = 0; i < ItemCount(); ++i)
    if (GetItem(i).compare(name, Qt::CaseInsensitive) == 0) {
      SelectItem(i);
      return;
    }
  SelectItem(-1);
}

void TqvCompileModesManagementDialog::RefreshList() {
  QStringList names;
  if (CompileModes)
    for (int i = 0; i < CompileModes->Count(); ++i)
      names.append(CompileModes->Items(i)->Name);
  // The selected row stays selected where it still exists, so Edit can follow Edit.
  const int selected = SelectedIndex();
  SetItems(names);
  // The bounds check matters after a delete. Removing the last of three rows leaves selected at 2
  // with ItemCount at 2, so nothing is reselected.
  if (selected >= 0 && selected < ItemCount()) SelectItem(selected);
}

void TqvCompileModesManagementDialog::AddMode() {
  if (!CompileModes) return;
  const QString name =
      InputBox(QStringLiteral("New Mode"), QStringLiteral("Please, enter a name:"), QString());
  // An empty answer, from Cancel or a blank entry, adds nothing, though the list is still
  // refreshed. Duplicate names are not checked.
  if (!name.isEmpty()) CompileModes->Add(name);
  RefreshList();
}

void TqvCompileModesManagementDialog::DeleteMode() {
  if (!CompileModes) return;
  // The list shows the modes in their order, so the selected row is the mode to remove even when
  // several modes share its name.
  if (CompileModes->RemoveAt(SelectedIndex())) RefreshList();
}

void TqvCompileModesManagementDialog::EditMode() {
  if (!CompileModes) return;
  const int index = SelectedIndex();
  // When Items gives no mode for the index, no editor opens, but the list is still refreshed.
  TqvFreePascalCompileMode *mode = CompileModes->Items(index);
  if (mode) {
    CompileModes->ItemIndex = index;
    auto *editor = new TZephrinDialog(this);
    // The editor must outlive its own closing so that the memo's lines can be read after
    // ShowModal; it is deleted below by hand.
    editor->setAttribute(Qt::WA_DeleteOnClose, false);
    editor->setObjectName(QStringLiteral("EditModeDialog"));
    editor->SetTitle(QStringLiteral("Editing Mode") + QStringLiteral(": ") + mode->Name);
    auto f = editor->Factory();
    TSpTBXPanel *bottom = f->Panel()->Borders(false)->Height(48)->Align(TzphAlign::alBottom)->Control();
    auto b = f->WithParent(bottom);
    // The buttons are placed from the title bar's width. With w = 400, Cancel sits at x 280 and Ok
    // at 176.
    const int w = editor->TitleBar()->width();
    TSpTBXButton *cancel = b->Button()
                               ->Caption(QStringLiteral("Cancel"))
                               ->Cursor(Qt::PointingHandCursor)
                               ->ModalResult(mrCancel)
                               ->Cancel(true)
                               ->Bounds(w - 120, 12, 96, 24)
                               ->Control();
    b->Button()
        ->Caption(QStringLiteral("Ok"))
        ->Cursor(Qt::PointingHandCursor)
        ->ModalResult(mrOk)
        ->Default(true)
        ->Bounds(cancel->x() - 104, 12, 96, 24);
    QStringList shown;
    // Stored lines carry a leading space, so they are shown trimmed; saving puts one space back in
    // front of each.
    for (const QString &line : std::as_const(*mode))
      shown.append(line.trimmed());
    TzphMemo *memo = f->Memo()->Align(TzphAlign::alClient)->FontSize(9)->Control();
    memo->setObjectName(QStringLiteral("ModeLines"));
    memo->SetText(shown.join(u'\n'));
    // Only OK replaces the mode's lines; Cancel leaves them as they were. Blank lines in the
    // middle are kept, each stored as a single space.
    if (editor->ShowModal() == mrOk) {
      QStringList lines = memo->Lines();
      // A line end after the last line starts no further line.
      if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
      mode->clear();
      for (const QString &line : std::as_const(lines))
        mode->append(u' ' + line);
    }
    delete editor;
  }
  RefreshList();
}
