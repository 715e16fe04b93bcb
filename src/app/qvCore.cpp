#include "app/qvCore.h"
#include "core/qvSettingKeys.h"

#include "app/qvCommandLine.h"
#include "ui/zphControls.h"
#include "core/orlInstanceChannel.h"
#include "core/orlJclXmlSettings.h"
#include "core/orlPaths.h"
#include "core/orlException.h"
#include "core/orlSettings.h"
#include "editing/orlSynCodeEditorStyle.h"
#include "editing/orlSynCodeEditorStylesPas.h"
#include "mainwindow/qvMain.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QPointer>
#include <QTimer>

TqvCore *Core = nullptr;

TorlProgramIdentity TqvCore::Identity() {
  TorlProgramIdentity identity;
  identity.FolderName = QStringLiteral("quorvel");
  identity.RuntimePrefix = QStringLiteral("quorvel-runtime-");
  identity.MetainfoFile = QStringLiteral("org.quorvel.Quorvel.metainfo.xml");
  identity.RunScriptName = QStringLiteral("quorvel-run");
  return identity;
}

TqvCore::TqvCore(int &argc, char **argv) : TorlAdvancedCore(argc, argv, Identity()) {
  if (Core) return;
  Core = this;
  try {
    // The title is the main window's caption; the application name stays a plain word, since Qt
    // derives folder names from it.
    QApplication::setApplicationName(SettingsRootName);
    if (QApplication::windowIcon().isNull()) QApplication::setWindowIcon(QIcon(ApplicationIcon));
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    // A file opened while a window runs goes to that window; this start ends there.
    FInstance = std::make_unique<TorlInstanceChannel>(SettingsFileName());
    if (const QString file = FileToHandOver(arguments); !file.isEmpty() && FInstance->HandOver(file)) {
      SkipMessageLoop = true;
      return;
    }
    OpenSettings(SettingsFileName(), SettingsRootName);
    OpenRecents(RecentsFileName());
    FCodeEditorStyles = std::make_unique<TorlSynCodeEditorStylesPas>(StylesFolder(), StyleFileExtension);
    InstallShippedStyles();
    TqvMainFormContext context;
    context.Settings = Settings();
    context.Recents = Recents();
    context.Core = this;
    context.CodeEditorStyles = FCodeEditorStyles.get();
    context.DataFolder = DataFolder;
    context.Title = ApplicationTitle;
    context.SkinsFolder = IncludeTrailingPathDelimiter(ApplicationFolder + QStringLiteral("Skins"));
    FMainForm = new TqvMainForm(context);
    SetMainForm(FMainForm);
    if (auto *settings = dynamic_cast<TorlJclXmlSettings *>(Settings())) {
      // A save that waits for another program's lock says so in the window, painted at once since
      // the wait holds the event loop.
      settings->OnWait = [form = QPointer<TqvMainForm>(FMainForm)](const QString &text) {
        if (!form) return;
        form->SetStatusText(text);
        form->StatusText()->repaint();
      };
    }
    ProcessCommandLine(arguments);
    if (!SkipMessageLoop && FInstance->Listen())
      QObject::connect(FInstance.get(), &TorlInstanceChannel::FileHandedOver, FMainForm,
                       [this](const QString &fileName) { FMainForm->OpenHandedOverFile(fileName); });
  } catch (...) {
    Core = nullptr;
    throw;
  }
}

TqvCore::~TqvCore() {
  FInstance.reset();
  FCodeEditorStyles.reset();
  if (Core == this) Core = nullptr;
}

// The files live beside the executable (a portable copy); an installed copy whose folder cannot
// be written keeps the same names in the user's configuration folder.
QString TqvCore::SettingsFileName() const {
  return DataFolder + QFileInfo(ChangeFileExt(ExecutablePath(), QStringLiteral(".config.xml"))).fileName();
}

QString TqvCore::RecentsFileName() const {
  return DataFolder + QFileInfo(ChangeFileExt(ExecutablePath(), QStringLiteral(".recents.ini"))).fileName();
}

// The styles that come with the program are written into the styles folder once: a style the user
// deleted stays deleted, and one the user changed keeps the changes.
void TqvCore::InstallShippedStyles() {
  QStringList installed =
      Settings()->Read(QvSetting::InstalledStyles).split(QLatin1Char(','), Qt::SkipEmptyParts);
  bool changed = false;
  for (auto &[name, style] : ShippedStyles()) {
    if (installed.contains(name)) continue;
    const QString file = FCodeEditorStyles->FileNameOf(name);
    try {
      QDir().mkpath(FCodeEditorStyles->Folder);
      if (!QFileInfo::exists(file)) style.SaveToFile(file);
    } catch (const Exception &) {
      continue; // tried again at the next start
    }
    installed.append(name);
    changed = true;
  }
  if (changed) Settings()->Write(QvSetting::InstalledStyles, installed.join(QLatin1Char(',')));
}

QString TqvCore::StylesFolder() const {
  return IncludeTrailingPathDelimiter(DataFolder + QStringLiteral("Styles"));
}

QString TqvCore::FileToHandOver(const QStringList &arguments) {
  const QString p1 = arguments.value(0);
  if (p1.isEmpty()) return QString();
  for (const TqvSwitch &s : CommandLineSwitches())
    if (p1.compare(s.Name, Qt::CaseInsensitive) == 0) return QString();
  const QFileInfo info(p1);
  return info.isFile() ? info.absoluteFilePath() : QString();
}

void TqvCore::ProcessCommandLine(const QStringList &arguments) {
  const QString p1 = arguments.value(0);
  const QString p2 = arguments.value(1);
  auto is = [&p1](const char *name) { return p1.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };

  if (is("-build")) {
    SkipMessageLoop = true;
    if (!FMainForm->BuildProject(p2)) ExitCode = 1;
  } else if (is("-associate")) {
    Associate(p2);
    SkipMessageLoop = true;
  } else if (is("-unassociate")) {
    Unassociate(p2);
    SkipMessageLoop = true;
  } else if (is("-new")) {
    // The dialog comes before the window; the window opens afterwards whatever the answer.
    SkipMessageLoop = !FMainForm->NewFileAt(p2);
  } else if (!p1.isEmpty() && QFileInfo(p1).isFile()) {
    FMainForm->Guarded([this, &p1]() { FMainForm->OpenFile(QFileInfo(p1).absoluteFilePath()); });
  } else if (p1.isEmpty()) {
    FMainForm->ReopenLastProject();
  }
  // Copies left by a run that was killed are offered once the window is up.
  if (!SkipMessageLoop)
    QTimer::singleShot(0, FMainForm,
                       [this]() { FMainForm->Guarded([this]() { FMainForm->OfferRecovery(); }); });
}
