#pragma once
// Adds, edits and deletes the compile modes of the open project, in place in its mode list; the
// caller saves the project when the dialog ends with OK.

#include "mainwindow/orlBaseItemsManagementDialog.h"

class TqvFreePascalCompileModes;

class TqvCompileModesManagementDialog : public TorlBaseItemsManagementDialog {
  Q_OBJECT
public:
  explicit TqvCompileModesManagementDialog(QWidget *owner = nullptr);

  // The project's modes, not owned.
  TqvFreePascalCompileModes *CompileModes = nullptr;

  void SetCompileModes(TqvFreePascalCompileModes *modes);
  // Selects the first item of that name, without case; nothing when there is none.
  void SelectMode(const QString &name);
  void RefreshList();

  // Asks for a name and appends a mode of that name (it becomes the current one).
  void AddMode();
  // Edits the selected mode's switch lines in a memo.
  void EditMode();
  // Removes the selected mode, without a question.
  void DeleteMode();
};
