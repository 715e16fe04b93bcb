#pragma once
// A list of named items with Add, Edit and Delete buttons; what the items are is left to a subclass,
// which connects the buttons. Close ends the dialog with OK, Escape in the list with Cancel.

#include "ui/zphDialog.h"

class TorlBaseItemsManagementDialog : public TZephrinDialog {
  Q_OBJECT
public:
  explicit TorlBaseItemsManagementDialog(QWidget *owner = nullptr);

  // Each button is enabled exactly when it has a handler. Enter and a double click in the list run
  // the edit handler.
  void SetOnAdd(TzphNotifyEvent handler);
  void SetOnEdit(TzphNotifyEvent handler);
  void SetOnDelete(TzphNotifyEvent handler);

  int ItemCount() const;
  // -1 when no item is selected.
  int SelectedIndex() const;
  void SelectItem(int index);
  void SetItems(const QStringList &items);
  void ClearItems();
  // The item's text; empty outside the list.
  QString GetItem(int index) const;

  TSpTBXLabel *ItemsLabel = nullptr;
  TSpTBXListBox *ItemsList = nullptr;
  TSpTBXButton *AddButton = nullptr;
  TSpTBXButton *EditButton = nullptr;
  TSpTBXButton *DeleteButton = nullptr;
  TSpTBXButton *CloseButton = nullptr;

private:
  void SetHandler(TSpTBXButton *button, TzphNotifyEvent handler);
  void ListKeyPress(QChar &key);
};
