#pragma once
// Shows the names of the process's environment variables and edits their values; on OK the caller
// applies the edited list to the process, which the compiler and started programs inherit.

#include "ui/zphDialog.h"

class TorlEnvironmentVariablesDialog : public TZephrinDialog {
  Q_OBJECT
public:
  explicit TorlEnvironmentVariablesDialog(QWidget *owner = nullptr);

  // Fills Variables from the process (references in the values expanded, lines without a name left
  // out) and the list from Variables.
  void LoadVariables();
  // Sets every line of Variables in the process environment; a variable the system refuses does not
  // stop the others.
  void ApplyVariables() const;
  // Edit of the selected variable: a new value replaces the old one; an empty value takes the
  // variable out of Variables, so applying leaves it as it is in the process.
  void EditVariable();

  // The working list of NAME=VALUE lines.
  QStringList Variables;
  // The value stored for name in Variables (empty when it has no line).
  QString ValueOf(const QString &name) const;

  TSpTBXLabel *VariablesLabel = nullptr;
  TSpTBXListBox *Rows = nullptr;
  TSpTBXButton *EditButton = nullptr;
  TSpTBXButton *OkButton = nullptr;
  TSpTBXButton *CancelButton = nullptr;

private:
  int IndexOfName(const QString &name) const;
};
