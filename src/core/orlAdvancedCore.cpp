#include "core/orlAdvancedCore.h"

#include "associations/orlFileAssociations.h"
#include "core/orlException.h"
#include "core/orlFiles.h"
#include "core/orlJclXmlSettings.h"
#include "core/orlMRUIni.h"
#include "ui/SpTBXMessageDlg.h"
#include "ui/zphForm.h"
#include "ui/zphTrayIcon.h"
#include "ui/zphWindows.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {
// Qt has no application-wide minimise event; the main window's state change stands in for it.
class TMinimizeWatcher : public QObject {
public:
  TMinimizeWatcher(QObject *parent, TorlAdvancedCore *core) : QObject(parent), FCore(core) {}

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() == QEvent::WindowStateChange) {
      auto *window = qobject_cast<QWidget *>(watched);
      if (window && window->isMinimized()) FCore->ApplicationMinimize();
    }
    return QObject::eventFilter(watched, event);
  }

private:
  TorlAdvancedCore *FCore;
};
} // namespace

TorlAdvancedCore::TorlAdvancedCore(int &argc, char **argv, const TorlProgramIdentity &identity)
    : TorlCore(argc, argv, identity), FTrayIcon(std::make_unique<TzphTrayIcon>()) {
  FTrayIcon->SetOnDblClick([this] { TrayIconDblClick(); });
}

TorlAdvancedCore::~TorlAdvancedCore() {
  try {
    Close();
  } catch (const std::exception &e) {
    std::fprintf(stderr, "%s\n", e.what());
  }
}

void TorlAdvancedCore::Close() {
  if (FClosed) return;
  FClosed = true;
  // Hiding a visible icon brings the window back; a hidden one is left alone, so that a run that
  // never showed its window (a build from the command line) does not show it now.
  if (FTrayIcon->Visible()) FTrayIcon->SetVisible(false);
  FTrayIcon.reset();
  FRecents.reset();
  if (FSettings) FSettings->Save();
}

void TorlAdvancedCore::OpenSettings(const QString &fileName, const QString &rootName) {
  RemoveSaveLeftovers(fileName);
  auto settings = std::make_unique<TorlJclXmlSettings>(fileName, rootName);
  try {
    settings->Load();
  } catch (const EXmlError &e) {
    // A damaged file need not stop every start: it is kept aside for the user, never deleted.
    const QString aside = TorlJclXmlSettings::DamagedFileName(fileName);
    const QString question =
        QCoreApplication::translate("TorlAdvancedCore",
                                    "The settings file is damaged:\n%1\n\nStart with default settings? The "
                                    "damaged file is kept as \"%2\".")
            .arg(e.Message(), QDir::toNativeSeparators(aside));
    if (MessageDialog(question, mtWarning, mbYesNo) != mrYes) throw;
    TorlJclXmlSettings::MoveDamagedFileAside(fileName);
    settings = std::make_unique<TorlJclXmlSettings>(fileName, rootName);
  }
  // A changed setting is saved at once (on the next turn of the event loop, so that a dialog's many
  // changes make one save).
  settings->OnChanged = [this]() {
    if (FSavePending) return;
    FSavePending = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [this]() {
      FSavePending = false;
      if (FClosed || !FSettings) return;
      try {
        FSettings->Save();
      } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
      }
    });
  };
  FSettings = std::move(settings);
}

void TorlAdvancedCore::OpenRecents(const QString &fileName) {
  RemoveSaveLeftovers(fileName);
  FRecents = std::make_unique<TorlMRUIni>();
  FRecents->SetFileName(fileName);
}

void TorlAdvancedCore::Associate(const QString &extension) {
  RegisterFileAssociation(extension, ExecutablePath(), true, true);
}

void TorlAdvancedCore::Unassociate(const QString &extension) {
  UnregisterFileAssociation(extension, ExecutablePath(), true, true);
}

void TorlAdvancedCore::SetMainForm(QWidget *window) {
  TorlCore::SetMainForm(window);
  if (window) window->installEventFilter(new TMinimizeWatcher(window, this));
}

void TorlAdvancedCore::ApplicationMinimize() {
  if (FTrayIcon && MinimizeToTray != FTrayIcon->Visible()) FTrayIcon->SetVisible(MinimizeToTray);
}

void TorlAdvancedCore::TrayIconDblClick() {
  RestoreMainWindow();
  FTrayIcon->SetVisible(false);
}
