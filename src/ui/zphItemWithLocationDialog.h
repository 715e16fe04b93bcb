#pragma once
// Asks for the name of a new item and the folder it goes into. The folder part of the location is
// created when the dialog closes, however it closes.

#include "ui/zphDialog.h"
#include "ui/zphSmartPath.h"
#include "ui/zphTranslate.h"

// The folder the folder browser opens at; kept from one browse to the next.
extern QString BrowseInitialFolder;

// Shows the folder browser; true and the chosen folder, or false when cancelled or without a display.
bool BrowseForFolder(QString &folder, const QString &title);

class TZephrinItemWithLocationDialog : public TZephrinDialog {
  Q_OBJECT
public:
  explicit TZephrinItemWithLocationDialog(QWidget *owner = nullptr, bool createLocationOnClose = true);

  void SetNameCaption(const QString &text);
  void SetLocationCaption(const QString &text);
  QString GetItemName() const;
  void SetItemName(const QString &text);
  QString GetLocation() const;
  void SetLocation(const QString &text);

  TSpTBXLabel *NameLabel = nullptr;
  TSpTBXEdit *NameEdit = nullptr;
  TSpTBXLabel *LocationLabel = nullptr;
  TSpTBXPanel *LocationPanel = nullptr;
  TzphSmartPath *LocationPath = nullptr;
  TSpTBXButton *OkButton = nullptr;
  TSpTBXButton *CancelButton = nullptr;
  bool CreateLocationOnClose = true;

  void done(int result) override;

private:
  void Browse();
  void CreateLocation() const;
};
