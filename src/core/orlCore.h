#pragma once
// The lowest layer of the application core: the application object, the executable's folder and
// the message loop.

#include "core/orlProgramIdentity.h"

#include <QString>
#include <memory>

class QApplication;
class QWidget;

class TorlCore {
public:
  // Creates the application object unless one exists already (the entry point makes it first, so
  // that an error in start-up can still be shown in a box). The identity names the program's folders.
  TorlCore(int &argc, char **argv, const TorlProgramIdentity &identity);

  // The application object, on the offscreen platform when there is no display.
  static std::unique_ptr<QApplication> CreateApplication(int &argc, char **argv,
                                                         const TorlProgramIdentity &identity);
  virtual ~TorlCore();
  TorlCore(const TorlCore &) = delete;
  TorlCore &operator=(const TorlCore &) = delete;

  // Runs the message loop until the main window closes, unless a command-line action has
  // already done the run's work.
  void Run();

  const TorlProgramIdentity Identity;
  bool SkipMessageLoop = false;
  // The running executable's folder, with a trailing separator.
  QString ApplicationFolder;
  // Where the program keeps its files: ApplicationFolder when writable, else the user's
  // configuration folder.
  QString DataFolder;
  // The process's exit code; a failed command-line action sets it non-zero.
  int ExitCode = 0;

  // The full path of the running executable.
  QString ExecutablePath() const;

protected:
  // The application object owns the main window; it is destroyed after the core's own parts.
  virtual void SetMainForm(QWidget *window);
  QWidget *MainWindow() const { return FMainWindow.get(); }

private:
  std::unique_ptr<QApplication> FApplication;
  std::unique_ptr<QWidget> FMainWindow;
};
