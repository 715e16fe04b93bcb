#pragma once
// The program's core: its title, the files it keeps, the main window and the command line.

#include "core/orlAdvancedCore.h"

#include <QStringList>
#include <memory>

class TorlInstanceChannel;
class TqvMainForm;
class TorlSynCodeEditorStylesPas;

class TqvCore : public TorlAdvancedCore {
public:
  TqvCore(int &argc, char **argv);
  ~TqvCore() override;

  static inline const QString ApplicationTitle = QStringLiteral("Quorvel 3.1 ");
  static inline const QString SettingsRootName = QStringLiteral("Quorvel");
  // The names the toolkit uses for the program's folders and files.
  static TorlProgramIdentity Identity();
  // The program's icon, every window's icon.
  static inline const QString ApplicationIcon = QStringLiteral(":/app/quorvel.svg");

  // Acts on the first two arguments (the program name not counted); further ones are ignored.
  void ProcessCommandLine(const QStringList &arguments);

  TqvMainForm *MainForm() const { return FMainForm; }
  TorlSynCodeEditorStylesPas *CodeEditorStyles() const { return FCodeEditorStyles.get(); }
  QString SettingsFileName() const;
  QString RecentsFileName() const;
  QString StylesFolder() const;
  void InstallShippedStyles();

  static inline const QString StyleFileExtension = QStringLiteral(".ces");

  // The file a start hands to a running window: the first argument when it is no switch and names
  // an existing regular file; empty for every other start.
  static QString FileToHandOver(const QStringList &arguments);

private:
  std::unique_ptr<TorlInstanceChannel> FInstance;
  std::unique_ptr<TorlSynCodeEditorStylesPas> FCodeEditorStyles;
  TqvMainForm *FMainForm = nullptr;
};

// The single application core; set by the first constructor call.
extern TqvCore *Core;
