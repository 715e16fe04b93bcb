#pragma once
// A main window with its own settings file, recent-files list and styles folder in a temporary
// folder, as the core would give it.

#include "core/orlJclXmlSettings.h"
#include "core/orlMRUIni.h"
#include "editing/orlSynCodeEditorStylesPas.h"
#include "mainwindow/qvMain.h"

#include <QTemporaryDir>
#include <memory>

struct MainFormServices {
  MainFormServices() {
    settings = std::make_unique<TorlJclXmlSettings>(home.filePath(QStringLiteral("quorvel.config.xml")),
                                                    QStringLiteral("Quorvel"));
    settings->Load();
    recents = std::make_unique<TorlMRUIni>();
    recents->SetFileName(home.filePath(QStringLiteral("quorvel.recents.ini")));
    styles = std::make_unique<TorlSynCodeEditorStylesPas>(
        home.filePath(QStringLiteral("Styles")) + QLatin1Char('/'), QStringLiteral(".ces"));
  }
  TqvMainFormContext Context() const {
    TqvMainFormContext context;
    context.Settings = settings.get();
    context.Recents = recents.get();
    context.CodeEditorStyles = styles.get();
    context.Title = QStringLiteral("Quorvel 3.1 ");
    return context;
  }
  // Reopens the settings file as a new start would.
  void Reload() {
    settings->Save();
    settings = std::make_unique<TorlJclXmlSettings>(home.filePath(QStringLiteral("quorvel.config.xml")),
                                                    QStringLiteral("Quorvel"));
    settings->Load();
  }

  QTemporaryDir home;
  std::unique_ptr<TorlJclXmlSettings> settings;
  std::unique_ptr<TorlMRUIni> recents;
  std::unique_ptr<TorlSynCodeEditorStylesPas> styles;
};
