/*
 * Wires the generic item-management dialog's add, delete and edit callbacks to the style
 * collection. After every action the list is reloaded from the folder, so the names shown follow
 * the files. Each handler does nothing without a collection, and edit and delete act only on the
 * selected row.
 */
#include "editing/qvCodeEditorStylesDialog.h"
#include "core/qvSettingKeys.h"

#include "core/orlException.h"
#include "core/orlSettings.h"
#include "editing/orlCodeEditorStyles.h"
#include "editing/orlSynCodeEditorStyle.h"
#include "ui/SpTBXInputBox.h"
#include "ui/zphMessages.h"
#include "ui/zphTranslate.h"

#include <QDir>

namespace {} // namespace

TqvCodeEditorStylesDialog::TqvCodeEditorStylesDialog(TorlCodeEditorStyles *styles, TorlSettings *settings,
                                                     QWidget *owner)
    : TorlBaseItemsManagementDialog(owner), FStyles(styles), FSettings(settings) {
  setObjectName(QStringLiteral("CodeEditorStylesDialog"));
  SetTitle(TranslateString("Code Editor Styles Management"));
  SetOnAdd([this](QObject *) { AddStyle(); });
  SetOnDelete([this](QObject *) { DeleteStyleItem(); });
  SetOnEdit([this](QObject *) { EditStyleItem(); });
  RefreshStyles();
}

void TqvCodeEditorStylesDialog::RefreshStyles() {
  ClearItems();
  // The list is cleared first, so a missing collection shows an empty list; Refresh rereads the
  // folder before the names are set.
  if (!FStyles) return;
  FStyles->Refresh();
  SetItems(FStyles->Names);
}

void TqvCodeEditorStylesDialog::AddStyle() {
  if (!FStyles) return;
  const QString name = InputBox(TranslateString("Add Style"), TranslateString("Enter the name:"), QString());
  // An empty name or one already used (compared case-insensitively) adds nothing, but the list
  // still reloads. The folder is created first, since it may not exist yet.
  if (!name.isEmpty() && !FStyles->Names.contains(name, Qt::CaseInsensitive)) {
    QDir().mkpath(FStyles->Folder);
    FStyles->CreateStyle(name);
  }
  RefreshStyles();
}

void TqvCodeEditorStylesDialog::EditStyleItem() {
  const int index = SelectedIndex();
  if (!FStyles || index < 0) return;
  const QString name = GetItem(index);
  // The chosen style's name is read before editing. When that style is the one edited, the name is
  // written back unchanged, even if the edit failed.
  const QString chosen = FSettings ? FSettings->Read(QvSetting::CodeEditorStyle) : QString();
  try {
    FStyles->EditStyle(name);
  } catch (const Exception &e) {
    // The file went away or could not be written: say so here, a click handler cannot pass it on.
    ShowError(e.Message());
  }
  if (FSettings && name == chosen) FSettings->Write(QvSetting::CodeEditorStyle, name);
  RefreshStyles();
}

void TqvCodeEditorStylesDialog::DeleteStyleItem() {
  const int index = SelectedIndex();
  if (!FStyles || index < 0) return;
  if (!Confirm(TranslateString("Are you sure you want to delete it?"))) return;
  FStyles->DeleteStyle(GetItem(index));
  RefreshStyles();
}
