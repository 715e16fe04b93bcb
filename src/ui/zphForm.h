#pragma once
// The base of the library's windows: a title bar fills the form and carries every control; the
// form's factory places new controls on it.

#include "ui/zphControlFactory.h"

#include <QDialog>

// Modal results as the program's questions answer them.
enum : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

class TZephrinForm : public QDialog {
  Q_OBJECT
public:
  explicit TZephrinForm(QWidget *owner = nullptr);

  // Builds the title bar and the factory once; a second call changes nothing.
  virtual void BuildInterface();
  // Sets the form's size (width first, then height).
  void SetSize(int width, int height);
  TzphTitleBar *TitleBar() const { return FTitleBar; }
  IzphControlFactory Factory() const { return FFactory; }
  bool Built() const { return FBuilt; }
  // Shows the form modally and answers its modal result. Without a display it only names itself on
  // standard error and answers mrCancel, the answer that changes nothing.
  int ShowModal();

  // Closing by the window's close button answers mrCancel.
  void reject() override;
  // Widens every label, check box and button too narrow for its text and grows the form to hold
  // them; done each time the form is shown.
  void FitToTexts();

protected:
  void resizeEvent(QResizeEvent *event) override;
  void showEvent(QShowEvent *event) override;
  // Escape clicks the visible cancel button, if there is one; otherwise it does nothing.
  void keyPressEvent(QKeyEvent *event) override;
  // Fits the title bar to the form and lays out its children, also while hidden.
  void FitTitleBar();

private:
  bool FBuilt = false;
  TzphTitleBar *FTitleBar = nullptr;
  IzphControlFactory FFactory;
};
