#pragma once
// Set Run Parameters: the parameters and the folder the built program is run with.

#include "ui/zphDialog.h"

class TqvFreePascalProject;

class TqvRunParametersDialog : public TZephrinDialog {
  Q_OBJECT
public:
  explicit TqvRunParametersDialog(QWidget *owner = nullptr);

  // Shows the project's run parameters, folder and where the program's output goes; on OK stores
  // them in its options and saves the
  // project (fp.cfg and fp.ini) at once. Answers whether OK was pressed; a failed save propagates.
  static bool Execute(QWidget *owner, TqvFreePascalProject &project);

  TSpTBXEdit *ParametersEdit = nullptr;
  TSpTBXEdit *DirectoryEdit = nullptr;
  TSpTBXCheckBox *OutputPanelBox = nullptr;
  TSpTBXButton *OkButton = nullptr;
  TSpTBXButton *CancelButton = nullptr;
};
