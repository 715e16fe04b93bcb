#pragma once
// A modal dialog: centred on its owner's window when shown, fixed size, only a close button.

#include "ui/zphForm.h"

class TZephrinDialog : public TZephrinForm {
  Q_OBJECT
public:
  explicit TZephrinDialog(QWidget *owner = nullptr);
  // The caption shown in the title bar.
  void SetTitle(const QString &text);

  // The dialog's OK button (the default, answering mrOk) and Cancel button (answering mrCancel and
  // Escape), side by side at top, both with the hand cursor.
  struct TOkCancel {
    TSpTBXButton *Ok;
    TSpTBXButton *Cancel;
  };
  TOkCancel AddOkCancelButtons(const QString &okCaption, const QString &cancelCaption, int okLeft,
                               int cancelLeft, int top);

protected:
  void showEvent(QShowEvent *event) override;
};
