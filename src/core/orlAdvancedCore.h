#pragma once
// The IDE toolkit's core: the settings store, the recent-files list and minimise-to-tray on top of
// the application object.

#include "core/orlCore.h"

#include <memory>

class TorlSettings;
class TorlMRUIni;
class TzphTrayIcon;

class TorlAdvancedCore : public TorlCore {
public:
  TorlAdvancedCore(int &argc, char **argv, const TorlProgramIdentity &identity);
  // Saves the settings file unless Close already did: every run writes it, also one that only built
  // from the command line.
  ~TorlAdvancedCore() override;

  // The end of a run: hides the tray icon, frees the recent-files list and saves the settings
  // file. A save that fails raises here, where the entry point can still show it; the destructor
  // can only report it.
  void Close();

  void OpenSettings(const QString &fileName, const QString &rootName);
  void OpenRecents(const QString &fileName);

  // Makes the running executable the default handler of the extension and adds it to the
  // extension's "open with" list, or undoes both; failures are not reported.
  void Associate(const QString &extension);
  void Unassociate(const QString &extension);

  TorlSettings *Settings() const { return FSettings.get(); }
  TorlMRUIni *Recents() const { return FRecents.get(); }
  TzphTrayIcon *TrayIcon() const { return FTrayIcon.get(); }

  // Whether minimising the main window puts it in the notification area (set from the settings by
  // the main window).
  bool MinimizeToTray = false;

  // The main window was minimised: show or hide the tray icon to match MinimizeToTray.
  void ApplicationMinimize();
  // A double click on the tray icon brings the window back.
  void TrayIconDblClick();

protected:
  void SetMainForm(QWidget *window) override;

private:
  std::unique_ptr<TzphTrayIcon> FTrayIcon;
  std::unique_ptr<TorlSettings> FSettings;
  std::unique_ptr<TorlMRUIni> FRecents;
  bool FClosed = false;
  bool FSavePending = false;
};
