#pragma once
// Edits a list of rows kept as one ";"-separated text (the search path): add, edit, delete and move
// rows, then read the text back on OK.

#include "ui/zphDialog.h"

class TorlCSVEditDialog : public TZephrinDialog {
  Q_OBJECT
public:
  explicit TorlCSVEditDialog(QWidget *owner = nullptr);

  // The title bar's caption.
  void SetTitleText(const QString &text);
  // Replaces the rows by the parts of text (see SplitDelimitedText).
  void SetDelimitedText(const QString &text);
  // The rows joined again (see JoinDelimitedText).
  QString GetDelimitedText() const;
  QStringList RowTexts() const;

  // The row commands; those that need a row do nothing without a selected one. The selection
  // follows a moved row.
  void AddRow();
  void EditRow();
  void DeleteRow();
  void MoveRowUp();
  void MoveRowDown();

  TSpTBXLabel *ItemsLabel = nullptr;
  TSpTBXListBox *Rows = nullptr;
  TSpTBXButton *AddButton = nullptr;
  TSpTBXButton *EditButton = nullptr;
  TSpTBXButton *DeleteButton = nullptr;
  TSpTBXButton *UpButton = nullptr;
  TSpTBXButton *DownButton = nullptr;
  TSpTBXButton *OkButton = nullptr;
  TSpTBXButton *CancelButton = nullptr;

private:
  void ExchangeRows(int a, int b);
};
