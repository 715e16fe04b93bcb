#pragma once
// "Available Updates": the entries of a release feed, two lines each, to choose one to download.

#include "webupdate/orlSFFeed.h"
#include "ui/zphVstDialog.h"

class TorlWebUpdateVstDialog : public TZephrinVirtualTreeviewDialog {
  Q_OBJECT
public:
  explicit TorlWebUpdateVstDialog(QWidget *owner = nullptr);

  // Lists the entries (not owned; they must outlive the dialog's showing).
  void SetDownloads(const TorlDownloads *downloads);
  // The row last chosen; the first row until another is chosen.
  int SelectedIndex() const { return FSelectedIndex; }

private:
  const TorlDownloads *FDownloads = nullptr;
  int FSelectedIndex = 0;
};
