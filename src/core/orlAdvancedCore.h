#pragma once
// The IDE toolkit's core: the settings store and the recent-files list on top of the application
// object.

#include "core/orlCore.h"

#include <memory>

class TorlSettings;
class TorlMRUIni;

class TorlAdvancedCore : public TorlCore {
public:
  TorlAdvancedCore(int &argc, char **argv);
  // Saves the settings file unless Close already did: every run writes it, also one that only built
  // from the command line.
  ~TorlAdvancedCore() override;

  // The end of a run: frees the recent-files list and saves the settings file. A save that fails
  // raises here, where the entry point can still show it; the destructor can only report it.
  void Close();

  void OpenSettings(const QString &fileName, const QString &rootName);
  void OpenRecents(const QString &fileName);

  TorlSettings *Settings() const { return FSettings.get(); }
  TorlMRUIni *Recents() const { return FRecents.get(); }

  bool MinimizeToTray = false;

private:
  std::unique_ptr<TorlSettings> FSettings;
  std::unique_ptr<TorlMRUIni> FRecents;
  bool FClosed = false;
};
