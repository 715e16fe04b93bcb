#pragma once
// A title line, a list in a tree view and OK/Cancel. Derived dialogs fill the tree.

#include "ui/zphDialog.h"

#include <QTreeWidget>

class TZephrinVirtualTreeviewDialog : public TZephrinDialog {
  Q_OBJECT
public:
  explicit TZephrinVirtualTreeviewDialog(QWidget *owner = nullptr);

  TSpTBXLabel *TitleLabel = nullptr;
  TSpTBXButton *OkButton = nullptr;
  TSpTBXButton *CancelButton = nullptr;
  QTreeWidget *Tree = nullptr;

protected:
  void showEvent(QShowEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;
};
