#pragma once
// A modal dialog: centred on its owner's window when shown, fixed size, only a close button.

#include "ui/zphForm.h"

class TZephrinDialog : public TZephrinForm {
  Q_OBJECT
public:
  explicit TZephrinDialog(QWidget *owner = nullptr);
  // The caption shown in the title bar.
  void SetTitle(const QString &text);

protected:
  void showEvent(QShowEvent *event) override;
};
