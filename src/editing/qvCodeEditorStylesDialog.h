#pragma once
// Lists the code editor style files and adds (as copies of "Classic"), edits and deletes them; every
// action acts on the files at once. The built-in "Classic" is not listed.

#include "mainwindow/orlBaseItemsManagementDialog.h"

class TorlCodeEditorStyles;
class TorlSettings;

class TqvCodeEditorStylesDialog : public TorlBaseItemsManagementDialog {
  Q_OBJECT
public:
  // Works on the styles collection and reads the chosen style's name from settings; neither is owned.
  TqvCodeEditorStylesDialog(TorlCodeEditorStyles *styles, TorlSettings *settings, QWidget *owner = nullptr);

  void RefreshStyles();
  // Asks for a name; a new one (compared without case) becomes a copy of "Classic".
  void AddStyle();
  // Opens the selected style's file in the style edit dialog.
  void EditStyleItem();
  // Deletes the selected style's file after a Yes.
  void DeleteStyleItem();

private:
  TorlCodeEditorStyles *FStyles;
  TorlSettings *FSettings;
};
